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
    return ContainsCell(static_cast<std::uint64_t>(Scale(x, x_shift_) - left_),
                        static_cast<std::uint64_t>(Scale(y, y_shift_) - top_));
  }

  // Contains() for each point (xs[i] >> x_shift, ys[i] >> y_shift) of a block of events: clears
  // the entries of `inside` whose point lies outside, and returns how many stay set.
  std::int64_t KeepInside(const std::uint32_t* xs, const std::uint32_t* ys, int x_shift,
                          int y_shift, std::span<std::uint16_t> inside) const;

 private:
  // A negative shift enlarges.
  static std::int64_t Scale(std::int64_t value, int shift) {
    return shift >= 0 ? value >> shift : value << -shift;
  }

  // A point left of or above the box wraps to a large number.
  bool ContainsCell(std::uint64_t column, std::uint64_t row) const {
    // Without branches: for the events of a file, whether one lies inside is as good as random.
    // Outside the box the first cell is read, and does not count.
    const auto in_box = static_cast<std::size_t>((column < columns_) & (row < rows_));
    const std::uint8_t cell = mask_[(row * columns_ + column) & (0 - in_box)];
    return (in_box & static_cast<std::size_t>(cell != 0)) != 0;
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
  std::vector<std::uint8_t> mask_ = std::vector<std::uint8_t>(1);  // The box, row by row.
};

}  // namespace dravex
