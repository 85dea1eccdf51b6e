#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/geometry.h"

namespace dravex {

// Answers whether a point lies in a polygon, fast enough to ask for every event of a file.
//
// The polygon is scaled to a grid of about 256 by 256 and rastered once. The region is its
// interior by the even-odd rule together with its outline; a sliver with no room inside the
// outline is taken by the even-odd rule alone.
class CAnalysisRegion {
 public:
  // The ranges are the numbers of values that x and y can take.
  CAnalysisRegion(std::span<const Point> vertices, int x_range, int y_range);

  bool Contains(std::uint32_t x, std::uint32_t y) const {
    // A point left of or above the box wraps to a large number.
    const auto column = static_cast<std::uint64_t>(Scale(x, x_shift_) - left_);
    const auto row = static_cast<std::uint64_t>(Scale(y, y_shift_) - top_);
    return column < columns_ && row < rows_ && mask_[row * columns_ + column] != 0;
  }

 private:
  // A negative shift enlarges.
  static std::int64_t Scale(std::int64_t value, int shift) {
    return shift >= 0 ? value >> shift : value << -shift;
  }

  void DrawEdge(Point from, Point to);
  void FillInterior(std::span<const Point> polygon);
  std::uint8_t& MaskAt(int x, int y);

  int x_shift_;
  int y_shift_;
  int left_ = 0;
  int top_ = 0;
  std::size_t columns_ = 0;
  std::size_t rows_ = 0;
  std::vector<std::uint8_t> mask_;  // The bounding box, row by row.
};

}  // namespace dravex
