/*
 * Computes the points and angles that CRegion needs to lay out, grip and turn its polygon. Results
 * are truncated to whole page units, so repeated turning would drift unless each turn starts from
 * the same points.
 */
#include "report/gates/region_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

// Vertices are truncated, so more digits here would move some of them.
constexpr double kHalfTurn = 3.14159;
constexpr int kPresetVertices = 8;

// Starts at the right end and goes clockwise on the page, since y grows downwards. In bounds of 0
// to 800, k = 6 gives an x of 399.998, which becomes 399.
std::vector<Point> EllipseIn(const Rect& bounds) {
  const Point center = CenterOf(bounds);
  const Size radius{bounds.Width() / 2, bounds.Height() / 2};
  std::vector<Point> vertices;
  for (int k = 0; k < kPresetVertices; ++k) {
    const double angle = k * 2.0 * kHalfTurn / kPresetVertices;
    vertices.push_back({TruncateToInt(center.x + radius.width * std::cos(angle)),
                        TruncateToInt(center.y + radius.height * std::sin(angle))});
  }
  return vertices;
}

}  // namespace

std::vector<Point> PresetVertices(RegionShape shape, const Rect& bounds) {
  const auto at = [&](int x_quarters, int y_quarters) {
    return Point{bounds.left + x_quarters * bounds.Width() / 4,
                 bounds.top + y_quarters * bounds.Height() / 4};
  };
  std::vector<Point> vertices;
  if (shape == RegionShape::kEllipse) {
    vertices = EllipseIn(bounds);
  } else if (shape == RegionShape::kTriangle) {
    // The right angle is at the top left; the other five points halve the edges or the halves'
    // ends meet there.
    vertices = {at(0, 0), at(2, 0), at(4, 0), at(3, 1), at(2, 2), at(1, 3), at(0, 4), at(0, 2)};
  } else {
    vertices = {at(0, 0), at(2, 0), at(4, 0), at(4, 2), at(4, 4), at(2, 4), at(0, 4), at(0, 2)};
  }
  vertices.push_back(vertices.front());
  return vertices;
}

// A tie goes to the earlier point. An empty span gives 0, which is then no valid index.
std::size_t NearestPoint(std::span<const Point> points, Point target) {
  const auto distance = [&](Point p) {
    return std::abs(p.x - target.x) + std::abs(p.y - target.y);
  };
  return static_cast<std::size_t>(std::ranges::min_element(points, {}, distance) - points.begin());
}

double AngleAround(Point center, Point point) {
  const double dx = point.x - center.x;
  const double dy = center.y - point.y;
  if (dx == 0.0) return (dy >= 0.0 ? 0.5 : 1.5) * kHalfTurn;
  // atan covers only the right half, so the left half adds a half turn: dx = -10, dy = -10 gives
  // 0.785 + 3.14159 = 3.927.
  const double angle = std::atan(dy / dx);
  if (dx < 0.0) return angle + kHalfTurn;
  return dy < 0.0 ? angle + 2.0 * kHalfTurn : angle;
}

Point RotateAround(Point center, Point point, double angle) {
  const double dx = point.x - center.x;
  const double dy = point.y - center.y;
  // The signs of the sines suit a y that grows downwards: a quarter turn takes (110, 100) around
  // (100, 100) to (100, 90).
  return {TruncateToInt(center.x + std::cos(angle) * dx + std::sin(angle) * dy),
          TruncateToInt(center.y + std::cos(angle) * dy - std::sin(angle) * dx)};
}

}  // namespace dravex
