/*
 * Derives the axes from the data and converts between data and page. For each axis UpdateScales
 * fixes the range, then the tics, then the shown window. Drawing and the conversions use that
 * window, so changed ranges have no effect on positions until UpdateScales runs. X is scaled
 * before Y, because the highest count is sought only within the X range.
 */
#include <algorithm>
#include <cstdint>

#include "platform/text/numbers.h"
#include "report/graph/graph.h"

namespace dravex {
namespace {

// Not above 0, so ScaleX and ScaleY replace it with an end of their own choice.
constexpr int kUnset = -1;

// Maps `value` from one interval to another, and keeps the result inside that.
double Interpolate(double value, int from_a, int from_b, int to_a, int to_b) {
  if (from_a == from_b) return 0.0;
  const double from_span = static_cast<double>(from_b) - from_a;
  const double to_span = static_cast<double>(to_b) - to_a;
  const double result = to_a + (value - from_a) * to_span / from_span;
  // In this order a NaN ends up at one end of the interval.
  return std::min<double>(std::max(to_a, to_b), std::max<double>(std::min(to_a, to_b), result));
}

// Raises the maximum to the next multiple of the tic size, but then not beyond `limit`.
void RaiseToTic(AxisScale& scale, int limit) {
  const std::int64_t tic = CGraph::TicSize(scale.minimum, scale.maximum);
  if (tic > 0 && scale.maximum % tic != 0) {
    scale.maximum = std::min(SaturateToInt((scale.maximum / tic + 1) * tic), limit);
  }
}

void ChooseTics(AxisScale& scale) {
  if (scale.auto_major) scale.major_tic_size = CGraph::TicSize(scale.minimum, scale.maximum);
  if (scale.auto_minor) scale.minor_tic_count = AxisScale::kAutoMinorTics;
  scale.minor_tic_count = std::max(scale.minor_tic_count, 1);
}

// Rounds both ends down to a multiple of `step`. A fixed minimum may lie above what the next file
// gives as its automatic maximum; the window is then empty, never reversed.
void Show(AxisScale& scale, int step) {
  // With a step of 20, the range 55 to 743 is shown as 40 to 740. The minimum and maximum
  // themselves keep their exact values.
  scale.shown_maximum = scale.maximum / step * step;
  scale.shown_minimum = std::min(scale.minimum / step * step, scale.shown_maximum);
}

}  // namespace

// For 0 to 1023 a fifth is 204.6, the unit stops at 100, and 2.046 rounds to 2, which gives 200.
// For 0 to 20 a fifth is 4, which would round to 0 units, so the result is raised to 10.
int CGraph::TicSize(int from, int to) {
  if (from >= to) return 0;
  const double fifth = (static_cast<double>(to) - from) / 5.0;
  double unit = 10.0;
  while (unit * 10.0 <= fifth) unit *= 10.0;
  return TruncateToInt(std::max(RoundHalfAway(fifth / unit), 1) * unit);
}

void CGraph::SetAutoScale(bool automatic, GraphAxes axes) {
  if (axes != GraphAxes::kX) {
    y_zoom_factor_ = 1;
    y_.auto_minimum = y_.auto_maximum = automatic;
  }
  if (axes != GraphAxes::kY) x_.auto_minimum = x_.auto_maximum = automatic;
}

// The conversions read the shown window, not the ends being assigned, so the earlier assignments
// do not disturb the later ones. The bottom of the rectangle gives the lower count.
void CGraph::ZoomToPixelRect(const std::optional<Rect>& rect) {
  x_.minimum = rect ? PixelToChannelX(rect->left) : kUnset;
  x_.maximum = rect ? PixelToChannelX(rect->right) : kUnset;
  y_.minimum = rect ? PixelToCountY(rect->bottom) : kUnset;
  y_.maximum = rect ? PixelToCountY(rect->top) : kUnset;
}

void CGraph::UpdateScales() {
  if (!HasValidData()) return;
  ScaleX();
  Show(x_, 1);
  ScaleY();
  // Both ends of Y fall on a tic. The lower bound of 1 keeps the division in Show valid when there
  // is no step.
  Show(y_, std::max(y_.TicStep(), 1));
}

void CGraph::ScaleX() {
  const int last = data()->channels(Axis::kX) - 1;
  const auto is_unusable = [last](int channel) { return channel <= 0 || channel > last; };
  // The minimum is settled before the maximum, whose tic size depends on it.
  if (x_.auto_minimum || is_unusable(x_.minimum)) x_.minimum = 0;
  if (x_.auto_maximum || is_unusable(x_.maximum)) {
    x_.maximum = IsOneParameter() ? LastUsedChannel() : last;
    // With 256 channels for two parameters, 255 is no multiple of the tic size 50; the next one,
    // 300, is then cut to the limit of 254.
    RaiseToTic(x_, last - 1);
  }
  ChooseTics(x_);
}

void CGraph::ScaleY() {
  if (y_.auto_minimum || y_.minimum <= 0) y_.minimum = 0;
  if (y_.auto_maximum || y_.maximum <= 0) {
    if (IsOneParameter()) {
      // A highest count of 1003 at zoom 4 gives 250. A zoom above the highest count gives 0 and so
      // an empty window.
      y_.maximum = ShownCounts().maximum / std::max(y_zoom_factor_, 1);
      RaiseToTic(y_, INT32_MAX);
    } else {
      y_.maximum = data()->channels(Axis::kY) - 1;
    }
  }
  ChooseTics(y_);
}

int CGraph::CountAt(int x, int y) const {
  // The histogram is stored row by row, with X running fastest.
  return SaturateToInt(data()->GetAt(x + y * data()->channels(Axis::kX)));
}

// The first and the last channel collect what was off scale, so they never count.
int CGraph::LastUsedChannel() const {
  for (int channel = data()->channels(Axis::kX) - 2; channel >= 1; --channel) {
    if (CountAt(channel) != 0) return channel;
  }
  return 0;
}

CGraph::CountRange CGraph::ShownCounts() const {
  // Also the starting value of the search, so the minimum reported is never above this.
  constexpr int kHighestMinimum = 10'000;
  const int first_x = std::max(x_.minimum, 1);
  const int last_x = std::min(x_.maximum, data()->channels(Axis::kX) - 2);
  const int first_y = IsOneParameter() ? 0 : std::max(y_.minimum, 1);
  const int last_y = IsOneParameter() ? 0 : std::min(y_.maximum, data()->channels(Axis::kY) - 2);

  int minimum = kHighestMinimum;
  int maximum = 0;
  for (int y = first_y; y <= last_y; ++y) {
    for (int x = first_x; x <= last_x; ++x) {
      const int count = CountAt(x, y);
      minimum = std::min(minimum, count);
      maximum = std::max(maximum, count);
    }
  }
  maximum = std::max(maximum, 1);
  // Keeps the minimum below the maximum. A flat area of 5 gives 4 to 5, and a range without
  // channels gives 0 to 1.
  return {std::min(minimum, maximum - 1), maximum};
}

double CGraph::Position(const AxisScale& scale, double value, int from, int to) {
  return Interpolate(value, scale.shown_minimum, scale.shown_maximum, from, to);
}

// With a plot from 373 to 2000 and a window from 0 to 1000, channel 500 lies at 1186.5, rounded to
// 1187. PixelToChannelX turns that into 500.3 and so back into 500.
int CGraph::ChannelToPixelX(double channel) const {
  const Rect plot = GetPlotRect();
  return RoundHalfAway(Position(x_, channel, plot.left, plot.right));
}

int CGraph::CountToPixelY(double count) const {
  const Rect plot = GetPlotRect();
  return RoundHalfAway(Position(y_, count, plot.bottom, plot.top));
}

int CGraph::PixelToChannelX(double x) const {
  const Rect plot = GetPlotRect();
  return RoundHalfAway(Interpolate(x, plot.left, plot.right, x_.shown_minimum, x_.shown_maximum));
}

int CGraph::PixelToCountY(double y) const {
  const Rect plot = GetPlotRect();
  return RoundHalfAway(Interpolate(y, plot.bottom, plot.top, y_.shown_minimum, y_.shown_maximum));
}

}  // namespace dravex
