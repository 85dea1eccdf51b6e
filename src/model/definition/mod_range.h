#pragma once

#include <memory>
#include <string>
#include <utility>

#include "model/definition/range_marker.h"
#include "platform/archive.h"
#include "platform/geometry.h"

namespace dravex {

enum class TypeOfEstimate { kGaussian = 0, kDebris = 1, kAggregate = 2 };

// Files with channels, positions or widths beyond this, either way, are refused, so that sums and
// differences of them fit an int.
inline constexpr int kMaxRangeExtent = 1 << 24;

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
  CModRange(const RangeFields& fields, std::unique_ptr<RangeMarker> marker)
      : RangeFields(fields), marker_(std::move(marker)) {}

  // Null in a definition that has no RangeMarkerFactory.
  RangeMarker* marker() const { return marker_.get(); }

  void Serialize(Archive& archive) override;

 private:
  std::unique_ptr<RangeMarker> marker_;
};

}  // namespace dravex
