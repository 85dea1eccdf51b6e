/*
 * Keeps the page's zoom factor within limits, also when it comes from an archive, because
 * Serialize passes the value through SetFactor.
 */
#include "report/graph/zoom.h"

#include <algorithm>
#include <cmath>

namespace dravex {
namespace {

const ClassRegistration<CZoom> kRegistration("CZoom");

constexpr double kSmallest = 10.0;
constexpr double kLargest = 1000.0;

}  // namespace

void CZoom::Serialize(Archive& archive) {
  archive.Version(1);
  double stored = factor_;
  archive.Double(stored);
  SetFactor(stored);
}

void CZoom::SetFactor(double percent) {
  // NaN would pass through clamp unchanged, so it is sorted out first. A percent of 5 becomes 10,
  // while -5 becomes 100.
  const bool usable = std::isfinite(percent) && percent > 0.0;
  factor_ = usable ? std::clamp(percent, kSmallest, kLargest) : kActualSize;
}

}  // namespace dravex
