/*
 * Draws a graph at the positions its layout and scales give. Draw first brings the scales up to
 * date, then paints the curve or the cells, and last the titles and axes, so that the axis lines
 * lie on top. Counts and channels become positions through the shown windows, which hold results
 * inside the target area. The plot is left out when either window is empty, as every position
 * would then be 0.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "platform/text/numbers.h"
#include "report/graph/graph.h"

namespace dravex {
namespace {

constexpr int kPenWidth = 13;

struct Tic {
  int value;
  bool major;
};

// The tics from `first` to `last`. Where they lie closer than the device can show, only one for
// each of the axis's `pixels` is given.
std::vector<Tic> TicsOf(const AxisScale& scale, std::int64_t first, std::int64_t last,
                        double pixels) {
  constexpr double kMostTics = 20'000;
  const std::int64_t step = scale.TicStep();
  const std::int64_t span = std::int64_t{scale.shown_maximum} - scale.shown_minimum;
  // Nothing to mark without a major size, with an empty window, or with one shorter than a single
  // step.
  if (scale.major_tic_size <= 0 || span <= 0 || (span + 1) / step <= 0) return {};

  // The clamp on the pixels also limits the number of tics on a device of very high resolution.
  const double values_per_pixel = static_cast<double>(span) / std::clamp(pixels, 1.0, kMostTics);
  std::vector<Tic> tics;
  const auto add = [&](std::int64_t interval, bool major) {
    const int skipped = TruncateToInt(std::ceil(values_per_pixel / static_cast<double>(interval)));
    // A span of 1,000,000 on 500 pixels is 2000 values to a pixel, so an interval of 100 is drawn
    // at every 20th place, a stride of 2000.
    const std::int64_t stride = interval * std::max(skipped, 1);
    // Starts at the first multiple of the interval that is not below `first`: 45 with an interval
    // of 20 gives 60.
    for (std::int64_t v = (first + interval - 1) / interval * interval; v <= last; v += stride) {
      if (major || v % scale.major_tic_size != 0) tics.push_back({SaturateToInt(v), major});
    }
  };
  add(step, false);
  // Major tics have to fall on the minor grid too, hence the common multiple. A step of 20 with a
  // major size of 100 gives 100, but a step of 30 gives 300. The minor pass leaves out multiples
  // of the major size, so no value is drawn twice.
  add(std::lcm(step, std::int64_t{scale.major_tic_size}), true);
  return tics;
}

// A single event is a dot, so that the sparse outskirts of a population do not look solid.
Rect DotIn(const Rect& cell, const Surface& surface) {
  if (surface.IsPrinting() || surface.IsMetafile()) {
    // A cell 20 units wide loses 21 / 4 = 5 at each side, which leaves the middle half. On other
    // surfaces the dot is a rectangle without extent at the centre.
    return cell.Inflated(-(cell.Width() + 1) / 4, -(cell.Height() + 1) / 4);
  }
  const int x = std::midpoint(cell.left, cell.right);
  const int y = std::midpoint(cell.top, cell.bottom);
  return {x, y, x, y};
}

}  // namespace

bool CGraph::HasShownWindows() const {
  return x_.shown_minimum != x_.shown_maximum && y_.shown_minimum != y_.shown_maximum;
}

void CGraph::Draw(Surface& surface) {
  if (!HasValidData()) return;
  // Has to come before the rest, which reads the ranges, tics and shown windows set here.
  UpdateScales();
  if (IsOneParameter()) Draw1P(surface);
  if (IsTwoParameter()) Draw2P(surface);
  DrawXTitle(surface);
  DrawXAxis(surface);
  DrawYTitle(surface);
  DrawYAxis(surface);
}

void CGraph::DrawXTitle(Surface& surface) const {
  const Rect& area = Area(GraphPart::kXTitle);
  const TextStyle& style = Style(GraphPart::kXTitle);
  const Point at{(area.left + area.right) / 2, area.bottom - HeightOf(style.points + 2)};
  surface.DrawText(at, x_title_, style.font, style.color, TextAlign::kCenter);
}

void CGraph::DrawYTitle(Surface& surface) const {
  const Rect& area = Area(GraphPart::kYTitle);
  const TextStyle& style = Style(GraphPart::kYTitle);
  // The zoom divides the automatic maximum only, so a fixed maximum gets no note in the title.
  const bool zoomed = y_.auto_maximum && y_zoom_factor_ > 1;
  const std::string title = zoomed ? Format("%s (Zoom=%dX)", y_title_, y_zoom_factor_) : y_title_;
  surface.DrawText({area.left, (area.top + area.bottom) / 2}, title, style.font, style.color,
                   TextAlign::kCenter);
}

void CGraph::DrawXAxis(Surface& surface) const {
  const Rect& area = Area(GraphPart::kXAxis);
  const TextStyle& style = Style(GraphPart::kXAxis);
  const Pen pen{axis_color_, kPenWidth};
  const int length = HeightOf(style.points);
  surface.DrawLine({area.left, area.top}, {area.right, area.top}, pen);

  const double pixels = area.Width() / surface.UnitsPerPixel();
  // The layout gives this strip the same left and right edges as the plot, so the tics line up
  // with the channels above.
  for (const Tic& tic : TicsOf(x_, x_.minimum, x_.maximum, pixels)) {
    const int x = TruncateToInt(Position(x_, tic.value, area.left, area.right));
    const Point end{x, area.top + (tic.major ? length : length / 2)};
    surface.DrawLine({x, area.top}, end, pen);
    if (!tic.major) continue;
    surface.DrawText(end, Format("%d", tic.value), style.font, style.color, TextAlign::kCenter);
  }
}

void CGraph::DrawYAxis(Surface& surface) const {
  const Rect& area = Area(GraphPart::kYAxis);
  const TextStyle& style = Style(GraphPart::kYAxis);
  const Pen pen{axis_color_, kPenWidth};
  const int length = HeightOf(style.points);
  surface.DrawLine({area.right, area.bottom}, {area.right, area.top}, pen);

  // The top of the axis gets no tic, since its number would stick out of the graph.
  const std::int64_t last = std::int64_t{y_.shown_maximum} + 1 - y_.TicStep();
  const double pixels = area.Height() / surface.UnitsPerPixel();
  for (const Tic& tic : TicsOf(y_, y_.shown_minimum, last, pixels)) {
    // The bottom comes first because counts grow upwards while positions grow downwards.
    const int y = TruncateToInt(Position(y_, tic.value, area.bottom, area.top));
    surface.DrawLine({area.right, y}, {area.right - (tic.major ? length : length / 2), y}, pen);
    if (!tic.major) continue;
    surface.DrawText({area.right - 2 * length, y}, Format("%d", tic.value), style.font, style.color,
                     TextAlign::kCenter);
  }
}

void CGraph::Draw1P(Surface& surface) const {
  if (!HasShownWindows()) return;
  const Rect plot = GetPlotRect();
  std::vector<Point> curve;
  // ScaleX has kept both ends inside the histogram, so each index is valid. A count above the
  // shown maximum is drawn along the top edge of the plot.
  for (int channel = x_.minimum; channel <= x_.maximum; ++channel) {
    const double y = Position(y_, data()->GetAt(channel), plot.bottom, plot.top);
    curve.push_back({ChannelToPixelX(channel), TruncateToInt(y)});
  }
  surface.DrawPolyline(curve, {curve_color_, kPenWidth});
}

void CGraph::Draw2P(Surface& surface) const {
  if (!HasShownWindows()) return;
  surface.FillRect(GetPlotRect(), background_color_);

  // Neighbouring cells share an edge from this list, so rounding opens no gaps between them. A
  // range from 0 to 254 gives 255 edges and 254 columns; the last channel serves only as the right
  // edge.
  std::vector<int> edges;
  for (int x = x_.minimum; x <= x_.maximum; ++x) edges.push_back(ChannelToPixelX(x));
  const CountRange counts = ShownCounts();
  const std::vector<Color> colors = levels_.Colors();
  // Cells are gathered by level so that each colour in use needs a single fill. LevelOf stays
  // below the count that sized the table, so the index fits.
  std::vector<std::vector<Rect>> cells_by_level(colors.size());
  // Rows above the shown maximum have no height.
  const int end_y = std::min(y_.shown_maximum, data()->channels(Axis::kY));
  for (int y = y_.minimum; y < end_y; ++y) {
    const int bottom = CountToPixelY(y);
    const int top = CountToPixelY(y + 1);
    for (std::size_t column = 0; column + 1 < edges.size(); ++column) {
      const int count = CountAt(x_.minimum + static_cast<int>(column), y);
      // Empty cells let the background through.
      if (count == 0) continue;
      const Rect cell{edges[column], top, edges[column + 1], bottom};
      const int level = levels_.LevelOf(count, counts.minimum, counts.maximum);
      cells_by_level[static_cast<std::size_t>(level)].push_back(count == 1 ? DotIn(cell, surface)
                                                                           : cell);
    }
  }
  for (std::size_t level = 0; level < colors.size(); ++level) {
    if (!cells_by_level[level].empty()) surface.FillRects(cells_by_level[level], colors[level]);
  }
}

}  // namespace dravex
