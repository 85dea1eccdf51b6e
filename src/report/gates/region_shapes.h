#pragma once

#include <span>
#include <vector>

#include "platform/geometry.h"

// The geometry of gate regions, in page units.
namespace dravex {

// The values are stored.
enum class RegionShape { kEllipse, kRectangle, kTriangle, kNone };

// Eight vertices within `bounds`, and a ninth that closes the polygon.
std::vector<Point> PresetVertices(RegionShape shape, const Rect& bounds);

constexpr Point CenterOf(const Rect& rect) {
  return {rect.left + rect.Width() / 2, rect.top + rect.Height() / 2};
}

// The first of `points` with the least |dx| + |dy| from `target`.
std::size_t NearestPoint(std::span<const Point> points, Point target);

// Angles are in radians, counter-clockwise as seen on the page, from the direction to the right.
double AngleAround(Point center, Point point);
Point RotateAround(Point center, Point point, double angle);

}  // namespace dravex
