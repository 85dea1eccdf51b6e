/*
 * Computes the geometry that drawing surfaces share: outlines of shapes, hatch lines clipped to a
 * polygon, text offsets and the mixing of overlapping areas under curves. For the mixing, MixAreas
 * cuts the plane into vertical strips in which every curve is straight, collects the sets of areas
 * that cover some place together, and builds one polygon for each set. These polygons overlap, and
 * their order, small sets first, makes the result right. Y grows downwards throughout, so a
 * smaller y is higher.
 */
#include "platform/drawing/shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <set>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr double kHatchSpacing = kUnitsPerInch / 12.0;
constexpr double kMostHatchLines = 2000;

// Adds the pieces inside the polygon of the lines a·x + b·y = k·spacing, for every whole k.
void AddParallels(std::span<const Point> polygon, double a, double b, std::vector<Segment>& lines) {
  const Rect bounds = BoundsOf(polygon);
  const double reach = (static_cast<double>(bounds.right) - bounds.left) +
                       (static_cast<double>(bounds.bottom) - bounds.top);
  // Widens the spacing for huge shapes to bound the number of lines: a reach of 2,000,000 makes it
  // at least 1,000. Levels count from the origin and not from the shape, so hatches with equal
  // spacing line up across neighbouring polygons.
  const double spacing = std::max(kHatchSpacing, reach / kMostHatchLines);
  const auto level = [&](Point p) { return (a * p.x + b * p.y) / spacing; };

  std::map<int, std::vector<Point>> crossings;
  // Starting from the last point includes the edge that closes the polygon. The polygon must not
  // be empty, which HatchLines checks.
  Point from = polygon.back();
  for (const Point to : polygon) {
    const double u = level(from);
    const double v = level(to);
    // The upper end is left out, so a corner exactly on a line is not counted twice where the
    // outline passes through it: levels 0.5, 2, 3.2 give 1 on the first edge, 2 and 3 on the
    // second. Each line thus gets an even number of crossings. An edge along a line has u equal to
    // v and is skipped, so t never divides by zero.
    for (int k = TruncateToInt(std::ceil(std::min(u, v))); k < std::max(u, v); ++k) {
      const double t = (k - u) / (v - u);
      crossings[k].push_back(
          {RoundHalfAway(std::lerp(from.x, to.x, t)), RoundHalfAway(std::lerp(from.y, to.y, t))});
    }
    from = to;
  }
  for (auto& [k, points] : crossings) {
    // Orders the crossings along the line. The outline enters and leaves in turn, so the pieces
    // inside lie between the first and second, the third and fourth, and so on.
    std::ranges::sort(points, {}, [&](Point p) { return b * p.x - a * p.y; });
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
      if (points[i] != points[i + 1]) lines.push_back({points[i], points[i + 1]});
    }
  }
}

// The strip between two neighbouring x at which some curve has a point. Inside it every curve is
// straight.
struct Strip {
  struct Edge {
    std::size_t area;
    double left_y;
    double right_y;

    double At(double t) const { return std::lerp(left_y, right_y, t); }
  };

  int left = 0;
  int right = 0;
  std::vector<Edge> edges;   // Of the areas that have some height here, in their order.
  std::vector<double> cuts;  // 0, where edges cross, and 1.
};

using AreaSet = std::vector<std::size_t>;  // Ascending.

void FindCuts(Strip& strip) {
  strip.cuts = {0.0, 1.0};
  for (std::size_t i = 0; i < strip.edges.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      const double left = strip.edges[i].left_y - strip.edges[j].left_y;
      const double right = strip.edges[i].right_y - strip.edges[j].right_y;
      // The edges swap sides where their distance reaches zero: 10 at the left and -30 at the
      // right give 10 / 40 = 0.25. Edges that meet at an end of the strip need no cut, as 0 and 1
      // are there already.
      if (left * right < 0.0) strip.cuts.push_back(left / (left - right));
    }
  }
  std::ranges::sort(strip.cuts);
}

std::vector<Strip> StripsOf(std::span<const CurveArea> areas, int baseline) {
  std::vector<int> xs;
  for (const CurveArea& area : areas) {
    for (const Point point : area.curve) xs.push_back(point.x);
  }
  std::ranges::sort(xs);
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

  std::vector<Strip> strips;
  std::vector<std::size_t> next(areas.size(),
                                0);  // Each curve's first point beyond the strip's left.
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    Strip& strip = strips.emplace_back();
    strip.left = xs[i];
    strip.right = xs[i + 1];
    for (std::size_t area = 0; area < areas.size(); ++area) {
      const std::vector<Point>& curve = areas[area].curve;
      // Moves only forward, so each curve's points must run from left to right. Where several
      // share an x, the strip to the right starts from the last of them and the strip to the left
      // ends at the first.
      std::size_t& n = next[area];
      while (n < curve.size() && curve[n].x <= strip.left) ++n;
      // The curve begins further right or has already ended, so its area has no part in this
      // strip.
      if (n == 0 || n == curve.size()) continue;
      const auto y_at = [from = curve[n - 1], to = curve[n]](double x) {
        return std::lerp(from.y, to.y, (x - from.x) / (static_cast<double>(to.x) - from.x));
      };
      const Strip::Edge edge{area, y_at(strip.left), y_at(strip.right)};
      // Areas are visited in ascending order, and CommonTop relies on the edges keeping it.
      if (std::min(edge.left_y, edge.right_y) < baseline) strip.edges.push_back(edge);
    }
    FindCuts(strip);
  }
  return strips;
}

// Going down a strip, each curve that is passed adds its area to the set that covers the place.
std::set<AreaSet> VisibleSets(const std::vector<Strip>& strips) {
  std::set<AreaSet> sets;
  AreaSet covering;
  for (const Strip& strip : strips) {
    // A copy, because sorting by height would break the area order of the strip.
    std::vector<Strip::Edge> edges = strip.edges;
    for (std::size_t cut = 0; cut + 1 < strip.cuts.size(); ++cut) {
      // No edges cross between two cuts, so the order in the middle holds for the whole piece.
      const double t = (strip.cuts[cut] + strip.cuts[cut + 1]) / 2.0;
      std::ranges::sort(edges, {}, [t](const Strip::Edge& edge) { return edge.At(t); });
      covering.clear();
      for (std::size_t i = 0; i < edges.size(); ++i) {
        covering.insert(std::ranges::upper_bound(covering, edges[i].area), edges[i].area);
        // Edges at the same height count as passed together. With area 1 at y 30 and area 0 at y
        // 50, the sets are {1} and then {0, 1}; at equal heights there is just {0, 1}.
        if (i + 1 == edges.size() || edges[i + 1].At(t) > edges[i].At(t)) sets.insert(covering);
      }
    }
  }
  return sets;
}

// The height that all of `set` reach at `t`; nothing when one of them is missing from the strip.
std::optional<double> CommonTop(const Strip& strip, const AreaSet& set, double t) {
  // The lowest of the curves, thus the largest y, bounds what all areas cover. Both lists ascend,
  // so one pass finds every member; the set must not be empty.
  double top = -HUGE_VAL;
  auto wanted = set.begin();
  for (const Strip::Edge& edge : strip.edges) {
    if (edge.area != *wanted) continue;
    top = std::max(top, edge.At(t));
    if (++wanted == set.end()) return top;
  }
  return std::nullopt;
}

std::vector<Point> CommonPolygon(const std::vector<Strip>& strips, const AreaSet& set,
                                 int baseline) {
  std::vector<Point> polygon;
  const auto add = [&](Point point) {
    if (polygon.empty() || polygon.back() != point) polygon.push_back(point);
  };
  bool inside = false;
  for (const Strip& strip : strips) {
    const bool was_inside = inside;
    inside = CommonTop(strip, set, 0.0).has_value();
    // Drops to the baseline where the common area starts or stops. Parts separated by a gap stay
    // in one polygon, joined along the baseline, where the join encloses nothing.
    if (inside != was_inside) add({strip.left, baseline});
    if (!inside) continue;
    for (const double t : strip.cuts) {
      // Whether there is a common top does not depend on t, so the check at 0.0 covers all cuts.
      add({RoundHalfAway(std::lerp(strip.left, strip.right, t)),
           RoundHalfAway(CommonTop(strip, set, t).value_or(baseline))});
    }
  }
  if (inside) add({strips.back().right, baseline});
  return polygon;
}

}  // namespace

std::vector<Point> CornersOf(const Rect& rect) {
  return {rect.TopLeft(), {rect.right, rect.top}, rect.BottomRight(), {rect.left, rect.bottom}};
}

std::vector<Point> ArcOf(const Rect& rect, double start, double sweep) {
  constexpr double kStepsPerRadian = 20.0;
  // A quarter turn of 1.571 gives 31 steps and 32 points. Angles are in radians from the right
  // edge, and the minus before the sine below makes them run anticlockwise.
  const int steps = std::max(RoundHalfAway(sweep * kStepsPerRadian), 1);
  std::vector<Point> points;
  for (int i = 0; i <= steps; ++i) {
    const double angle = start + sweep * i / steps;
    points.push_back(
        {RoundHalfAway(std::lerp(rect.left, rect.right, (1.0 + std::cos(angle)) / 2.0)),
         RoundHalfAway(std::lerp(rect.top, rect.bottom, (1.0 - std::sin(angle)) / 2.0))});
  }
  return points;
}

std::vector<Point> EllipseOf(const Rect& rect) { return ArcOf(rect, 0.0, 2.0 * std::numbers::pi); }

std::vector<Segment> HatchLines(std::span<const Point> polygon, Hatch hatch) {
  std::vector<Segment> lines;
  if (polygon.empty()) return lines;
  const bool cross = hatch == Hatch::kCross;
  const bool diagonal_cross = hatch == Hatch::kDiagonalCross;
  if (cross || hatch == Hatch::kHorizontal) AddParallels(polygon, 0.0, 1.0, lines);
  if (cross || hatch == Hatch::kVertical) AddParallels(polygon, 1.0, 0.0, lines);
  // Lines of equal x - y fall towards the right, since y grows downwards; those of equal x + y
  // rise.
  if (diagonal_cross || hatch == Hatch::kForwardDiagonal) AddParallels(polygon, 1.0, -1.0, lines);
  if (diagonal_cross || hatch == Hatch::kBackwardDiagonal) AddParallels(polygon, 1.0, 1.0, lines);
  return lines;
}

double ShareBeforeAnchor(TextAlign align) {
  if (align == TextAlign::kLeft) return 0.0;
  return align == TextAlign::kCenter ? 0.5 : 1.0;
}

Point MoveWithText(Point at, const Font& font, double along, double down) {
  // The escapement is in tenths of a degree, so 1800 is half a turn. At 900 the text runs upwards:
  // 10 along and 3 down move the point by 3 in x and by -10 in y.
  const double angle = font.escapement / 1800.0 * std::numbers::pi;
  return {RoundHalfAway(at.x + along * std::cos(angle) + down * std::sin(angle)),
          RoundHalfAway(at.y - along * std::sin(angle) + down * std::cos(angle))};
}

std::vector<Point> PolygonOf(std::span<const Point> curve, int baseline) {
  if (curve.empty()) return {};
  std::vector<Point> polygon{{curve.front().x, baseline}};
  polygon.insert(polygon.end(), curve.begin(), curve.end());
  polygon.push_back({curve.back().x, baseline});
  return polygon;
}

std::vector<MixedRegion> MixAreas(std::span<const CurveArea> areas, int baseline) {
  const std::vector<Strip> strips = StripsOf(areas, baseline);
  const std::set<AreaSet> visible = VisibleSets(strips);
  std::vector<AreaSet> sets(visible.begin(), visible.end());
  // A set's polygon also includes places that further areas cover. Any such place belongs to a
  // larger set too, which comes later and paints over it with the right mix.
  std::ranges::stable_sort(sets, {}, [](const AreaSet& set) { return set.size(); });

  std::vector<MixedRegion> regions;
  for (const AreaSet& set : sets) {
    MixedRegion& region = regions.emplace_back();
    region.polygon = CommonPolygon(strips, set, baseline);
    for (const std::size_t area : set) {
      const Brush& brush = areas[area].brush;
      // Mixes like inks, keeping the bits that all colours share: 0xFFFF00 and 0x00FFFF give
      // 0x00FF00.
      if (brush.hatch == Hatch::kSolid) region.fill &= brush.color;
      if (brush.IsHatched()) region.hatches.push_back(brush);
    }
    // Needs the final fill, so it waits until all areas of the set are mixed.
    for (Brush& hatch : region.hatches) hatch.color &= region.fill;
  }
  return regions;
}

}  // namespace dravex
