#pragma once

#include <array>

#include "platform/geometry.h"
#include "platform/storage/archive.h"

namespace dravex {

// How large the page is shown, in percent. It is saved with the report.
class CZoom final : public Serializable {
 public:
  static constexpr double kActualSize = 100.0;
  static constexpr std::array kPresets = {200.0, 150.0, kActualSize, 75.0, 50.0};

  void Serialize(Archive& archive) override;

  // Always finite and positive: a factor that is not counts as the actual size.
  double factor() const { return factor_; }
  void SetFactor(double percent);

 private:
  double factor_ = kActualSize;
};

}  // namespace dravex
