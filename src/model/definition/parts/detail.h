#pragma once

#include <string>

#include "platform/storage/archive.h"

namespace dravex {

// How a parameter gets its value.
enum class DependCode {
  kUnset = -1,       // A detail that the model editor added and nobody filled in.
  kFloating = 0,     // Fitted.
  kDependent = 1,    // The controlling detail's value times `multiply`, plus `add`.
  kFixed = 2,        // Stays at its starting estimate.
  kInterpolate = 3,  // An SD on the line between the controlling component's two SDs.
};

enum class EstimateSource { kOutsideIn = 0, kInsideOut = 1, kRange = 2, kUserEntered = 3 };

// Positions of the details within a component. A peak has the first two only.
inline constexpr int kMeanDetail = 0;
inline constexpr int kSdDetail = 1;
inline constexpr int kLowerBoundDetail = 0;
inline constexpr int kLowerSdDetail = 1;
inline constexpr int kUpperBoundDetail = 2;
inline constexpr int kUpperSdDetail = 3;
inline constexpr int kRateDetail = 1;        // Exponential and AutoDebris.
inline constexpr int kStickinessDetail = 1;  // AutoAggregate.
inline constexpr int kLinearityDetail = 3;   // AutoAggregate.
inline constexpr int kCenterDetail = 0;      // Weibull, like the next two.
inline constexpr int kWidthDetail = 1;
inline constexpr int kShapeDetail = 3;

struct DetailFields {
  int id = 0;
  std::string name;
  DependCode depend_code = DependCode::kFloating;
  int depend_component_id = 0;
  int depend_detail_id = 0;
  std::string note;
  double multiply = 1.0;
  double add = 0.0;
  EstimateSource estimate_source = EstimateSource::kOutsideIn;
  double estimated_value = 0.0;
  double final_value = 0.0;  // Current during a fit, fitted after it.

  // Its value comes from the controlling component.
  bool IsTied() const {
    return depend_code == DependCode::kDependent || depend_code == DependCode::kInterpolate;
  }
  // For peaks and S-phase shapes, whose details are pairs of a position and an SD.
  bool IsSd() const { return id == kLowerSdDetail || id == kUpperSdDetail; }
  bool operator==(const DetailFields&) const = default;
};

// One parameter of a component: a mean, a standard deviation, a bound, a rate or a shape factor.
class CDetail : public DetailFields, public Serializable {
 public:
  CDetail() = default;
  explicit CDetail(const DetailFields& fields) : DetailFields(fields) {}

  void Serialize(Archive& archive) override;
};

}  // namespace dravex
