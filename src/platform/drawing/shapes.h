#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/drawing/surface.h"

// Geometry that all surfaces share, so that it looks the same on each of them.
namespace dravex {

using Segment = std::array<Point, 2>;

std::vector<Point> CornersOf(const Rect& rect);

// Part of the ellipse inside `rect`, counter-clockwise from the angle `start`, in radians.
std::vector<Point> ArcOf(const Rect& rect, double start, double sweep);
std::vector<Point> EllipseOf(const Rect& rect);

// The lines of a hatch inside a polygon. Their spacing is fixed on the page, where a device's own
// hatch brush would be coarse on the screen and grey on paper.
std::vector<Segment> HatchLines(std::span<const Point> polygon, Hatch hatch);

// How much of a line of text lies before the point that it is aligned to: 0, a half or 1.
double ShareBeforeAnchor(TextAlign align);
// `at` moved along a line of text and down from it, in the direction of the font's escapement.
Point MoveWithText(Point at, const Font& font, double along, double down);

std::vector<Point> PolygonOf(std::span<const Point> curve, int baseline);

// Works out how transparent areas mix, for devices such as PDF that cannot AND colours.
//
// There is one region for each set of areas that is visible somewhere. It spans all that those
// areas have in common; regions of more areas come later and paint over it.
std::vector<MixedRegion> MixAreas(std::span<const CurveArea> areas, int baseline);

}  // namespace dravex
