/*
 * Rasters a polygon once into a mask with one byte a cell, so that a point is tested by a lookup.
 * The constructor picks a shift for each axis, moves the scaled corners to the origin of their
 * box, fills the interior and draws the edges over it. KeepInside then only shifts, subtracts the
 * box's corner and reads the mask.
 */
#include "datafiles/gates/analysis_region.h"

#include <algorithm>
#include <cstdlib>

namespace dravex {
namespace {

constexpr int kGridSize = 256;
// A rotated region may reach beyond its plot, but nowhere near this far.
constexpr std::int64_t kGridLimit = std::int64_t{4} * kGridSize;

// Has to be 0, since ContainsCell takes a cell of any other value as inside.
constexpr std::uint8_t kOutside = 0;
constexpr std::uint8_t kOutline = 1;
constexpr std::uint8_t kInterior = 2;

// The second loop steps back where the first went below the grid size: 1000 halves to 250, doubles
// to 500, and the shift is 1. Without the floor of 1, a range of 0 would double forever.
int ShiftToGrid(int range) {
  int shift = 0;
  range = std::max(range, 1);
  for (; range > kGridSize; range /= 2) ++shift;
  for (; range < kGridSize; range *= 2) --shift;
  return shift;
}

// Where the edges cross row `y`, from left to right.
std::vector<int> Crossings(std::span<const Point> polygon, int y) {
  std::vector<int> crossings;
  Point from = polygon.back();
  for (const Point to : polygon) {
    // An edge counts for the row of its upper end but not of its lower one. Level edges thus never
    // reach the division, and the crossings of a row stay even in number.
    if ((y < to.y) != (y < from.y)) {
      crossings.push_back(from.x + (y - from.y) * (to.x - from.x) / (to.y - from.y));
    }
    from = to;
  }
  std::ranges::sort(crossings);
  return crossings;
}

}  // namespace

CAnalysisRegion::CAnalysisRegion(std::span<const Point> vertices, int x_range, int y_range)
    : x_shift_(ShiftToGrid(x_range)), y_shift_(ShiftToGrid(y_range)) {
  if (vertices.size() < 3) return;
  const auto on_grid = [](int value, int shift) {
    return static_cast<int>(std::clamp(Scale(value, shift), -kGridLimit, kGridLimit));
  };
  std::vector<Point> polygon(vertices.size());
  std::ranges::transform(vertices, polygon.begin(), [&](Point vertex) {
    return Point{on_grid(vertex.x, x_shift_), on_grid(vertex.y, y_shift_)};
  });

  const Rect box = BoundsOf(polygon);
  // With no columns or rows set, every lookup reads the single cell of the default mask and
  // answers false.
  if (box.IsEmpty()) return;
  left_ = box.left;
  top_ = box.top;
  columns_ = static_cast<std::size_t>(box.Width()) + 1;
  rows_ = static_cast<std::size_t>(box.Height()) + 1;
  for (Point& vertex : polygon) vertex = {vertex.x - left_, vertex.y - top_};

  mask_.assign(columns_ * rows_, kOutside);
  FillInterior(polygon);
  // The outline overwrites interior cells, so the plain fill is kept for a region left without two
  // adjoining ones.
  std::vector<std::uint8_t> interior_alone = mask_;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    DrawEdge(polygon[i], polygon[(i + 1) % polygon.size()]);
  }
  const bool has_room = std::search_n(mask_.begin(), mask_.end(), 2, kInterior) != mask_.end();
  if (!has_room) mask_ = std::move(interior_alone);
}

std::int64_t CAnalysisRegion::KeepInside(const std::uint32_t* xs, const std::uint32_t* ys,
                                         int x_shift, int y_shift,
                                         std::span<std::uint16_t> inside) const {
  // Both shifts at once: down by the caller's and a shrinking grid's, then up by an enlarging one.
  const int x_down = x_shift + std::max(x_shift_, 0);
  const int x_up = std::max(-x_shift_, 0);
  const int y_down = y_shift + std::max(y_shift_, 0);
  const int y_up = std::max(-y_shift_, 0);
  const auto left = static_cast<std::uint64_t>(std::int64_t{left_});
  const auto top = static_cast<std::uint64_t>(std::int64_t{top_});
  std::int64_t kept = 0;
  for (std::size_t i = 0; i < inside.size(); ++i) {
    // The low bits must go before enlarging: with x_shift 3 and x_shift_ -1, a value of 1000
    // becomes 125, then 250.
    const std::uint64_t column = ((std::uint64_t{xs[i]} >> x_down) << x_up) - left;
    const std::uint64_t row = ((std::uint64_t{ys[i]} >> y_down) << y_up) - top;
    inside[i] &= static_cast<std::uint16_t>(ContainsCell(column, row));
    kept += inside[i];
  }
  return kept;
}

std::uint8_t& CAnalysisRegion::MaskAt(int x, int y) {
  return mask_[static_cast<std::size_t>(y) * columns_ + static_cast<std::size_t>(x)];
}

void CAnalysisRegion::FillInterior(std::span<const Point> polygon) {
  for (int y = 0; y < static_cast<int>(rows_); ++y) {
    const std::vector<int> crossings = Crossings(polygon, y);
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      for (int x = crossings[i]; x < crossings[i + 1]; ++x) MaskAt(x, y) = kInterior;
    }
  }
}

// Bresenham's line, with both ends.
void CAnalysisRegion::DrawEdge(Point from, Point to) {
  const int run = std::abs(to.x - from.x);
  const int rise = std::abs(to.y - from.y);
  const int step_x = from.x < to.x ? 1 : -1;
  const int step_y = from.y < to.y ? 1 : -1;
  int error = run - rise;
  for (Point at = from;;) {
    MaskAt(at.x, at.y) = kOutline;
    if (at == to) return;
    // Both tests use the same value, so one step can be diagonal: (0,0) to (4,2) marks (0,0),
    // (1,1), (2,1), (3,2) and (4,2).
    const int doubled = 2 * error;
    if (doubled >= -rise) {
      error -= rise;
      at.x += step_x;
    }
    if (doubled <= run) {
      error += run;
      at.y += step_y;
    }
  }
}

}  // namespace dravex
