#pragma once

#include <memory>
#include <string>

#include "model/definition/range_marker.h"
#include "platform/geometry.h"
#include "platform/storage/archive.h"

namespace dravex {

enum class TypeOfEstimate { kGaussian = 0, kDebris = 1, kAggregate = 2 };

struct RangeFields {
  int id = 0;
  bool used = false;  // Supplies estimates, and its marker is shown.
  std::string name;
  int x_pos = 0;  // Channel of the left edge.
  int y_pos = 0;  // Height of the marker.
  int size = 0;   // Width in channels.
  TypeOfEstimate type_of_estimate = TypeOfEstimate::kGaussian;
  Color color = kBlack;

  bool operator==(const RangeFields&) const = default;
};

// A window of channels that supplies the starting estimates of the components tied to it.
class CModRange : public RangeFields, public Serializable {
 public:
  CModRange() = default;
  CModRange(const RangeFields& fields, std::unique_ptr<RangeMarker> marker);

  // Null in a definition that has no RangeMarkerFactory.
  RangeMarker* marker() const { return marker_.get(); }

  // Reading takes the marker from the RangeMarkerFactory* in the archive's context.
  void Serialize(Archive& archive) override;

 private:
  void LimitPosition();

  std::unique_ptr<RangeMarker> marker_;
};

}  // namespace dravex
