#include <algorithm>
#include <span>

#include "objectmodel/utilities/numerics.h"
#include "platform/text/numbers.h"
#include "report/graph/graph.h"

namespace dravex {
namespace {

// Smooths the `length` cells that lie `stride` apart from `first` on. It works in place, so each
// sum already sees the new values of the cells before it.
void SmoothLine(CData& data, int first, int stride, int length, std::span<const double> weights) {
  for (int i = 0; i < length; ++i) {
    double sum = 0.0;
    int neighbour = i - SizeOf(weights) / 2;
    for (const double weight : weights) {
      sum += weight * data.GetAt(first + std::clamp(neighbour++, 0, length - 1) * stride);
    }
    data.SetAt(first + i * stride, static_cast<CData::Count>(TruncateToInt(std::max(sum, 0.0))));
  }
}

}  // namespace

void CGraph::Smooth() {
  smoothed_.reset();
  if (smoothing_.passes == 0 || !HasValidData()) return;
  if (!IsOneParameter() && !IsTwoParameter()) return;
  const int half = TruncateToInt(smoothing_.half_width);
  const auto weights = CNumerics::SavitzkyGolay(half, half, 0, smoothing_.order);
  if (!weights) return;

  CData& data = smoothed_.emplace(*data_);
  const int columns = data.channels(Axis::kX);
  const int rows = IsTwoParameter() ? data.channels(Axis::kY) : 1;
  for (int pass = 0; pass < smoothing_.passes; ++pass) {
    for (int y = 0; y < rows; ++y) SmoothLine(data, y * columns, 1, columns, *weights);
    if (!IsTwoParameter()) continue;
    for (int x = 0; x < columns; ++x) SmoothLine(data, x, columns, rows, *weights);
  }
}

}  // namespace dravex
