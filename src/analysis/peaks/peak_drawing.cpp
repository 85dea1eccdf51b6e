// What the peak finder and the single-peak analysis draw over a graph.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "analysis/peaks/find_peaks.h"
#include "analysis/peaks/simple_analysis.h"
#include "analysis/peaks/simple_shapes.h"
#include "platform/text/numbers.h"
#include "report/graph/graph.h"

namespace dravex {
namespace {

// In the graph's pixel units: the marker is twice this wide, 124, and one more than that high.
constexpr int kMarkerHalfWidth = 62;
constexpr int kMarkerHeight = 125;
constexpr double kDrawnSds = 3.0;

// The area under the estimate from channel `from` to `to`, as far as the histogram has them.
template <class Estimate>
std::vector<Point> Outline(const Estimate& estimate, double from, double to, int channels,
                           const CGraph& graph) {
  // Needs at least one channel, since std::clamp requires its lower bound not to exceed the upper;
  // DrawResults checks that first. With 256 channels, a mean of 250 and an SD of 4, the Gaussian's
  // range of 238 to 262 becomes 238 to 255.
  const int first = std::clamp(TruncateToInt(from), 0, channels - 1);
  const int last = std::clamp(TruncateToInt(to), 0, channels - 1);
  const int baseline = graph.CountToPixelY(0);
  // The outline starts and ends at count 0, so that the closed polygon fills the area down to the
  // axis.
  std::vector<Point> points = {{graph.ChannelToPixelX(first), baseline}};
  for (int channel = first; channel <= last; ++channel) {
    const int count = TruncateToInt(simple_shapes::ValueAt(estimate, channel));
    points.push_back({graph.ChannelToPixelX(channel), graph.CountToPixelY(count)});
  }
  points.push_back({graph.ChannelToPixelX(last), baseline});
  return points;
}

// Empty for an estimate that failed.
std::vector<Point> Outline(const CResults& result, int channels, const CGraph& graph) {
  // Both kinds share the same stored values, so the kind must be known before they are read as one
  // or the other.
  if (result.kind() == CResults::Kind::kGaussian) {
    const GaussianEstimate peak = result.AsGaussian();
    const double reach = kDrawnSds * peak.sd;
    // A failed estimate keeps zeros here, and without a positive SD there is no width to draw.
    if (peak.mean > 0.0 && peak.height > 0.0 && peak.sd > 0.0) {
      return Outline(peak, peak.mean - reach, peak.mean + reach, channels, graph);
    }
  } else if (result.kind() == CResults::Kind::kExponential) {
    const ExponentialEstimate tail = result.AsExponential();
    if (tail.amplitude > 0.0 && tail.rate > 0.0 && tail.first < tail.last) {
      return Outline(tail, tail.first, tail.last, channels, graph);
    }
  }
  return {};
}

}  // namespace

void CSimpleAnalysis::DrawResults(Surface& surface, const CGraph& graph) const {
  if (!data_ || data_->channels() < 1) return;
  for (const auto& result : results_) {
    // A range without a stored estimate leaves a null gap.
    if (!result) continue;
    const std::vector<Point> outline = Outline(*result, data_->channels(), graph);
    if (!outline.empty()) surface.DrawPolygon(outline, {.color = result->color()}, {});
  }
}

void CFindPeaks::DrawPeakMarkers(Surface& surface, const CGraph& graph) const {
  const int baseline = graph.CountToPixelY(0);
  // The entries are positions in `records_`, not channels.
  for (const int position : valid_) {
    const int x = graph.ChannelToPixelX(records_[position].channel);
    // The tip touches the axis at the peak's channel and the body hangs below it, clear of the
    // curve.
    const std::array<Point, 3> triangle = {{{x, baseline},
                                            {x + kMarkerHalfWidth, baseline + kMarkerHeight},
                                            {x - kMarkerHalfWidth, baseline + kMarkerHeight}}};
    surface.DrawPolygon(triangle, {.color = kBlack}, {});
  }
}

}  // namespace dravex
