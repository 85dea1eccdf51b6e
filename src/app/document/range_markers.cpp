/*
 * Turns a model range into a marker on the graph and a dragged marker back into a range.
 * Horizontally a range is a first channel and a size, vertically a percentage of the shown counts.
 * New markers start at a default spot, so PlaceRangeObject must follow SetUpMarker.
 */
#include "app/document/range_markers.h"

#include <cstdint>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr int kMarkerIndent = 100;
constexpr int kMarkerSize = 400;

// A range's height is a percentage of this.
std::int64_t ShownCountSpan(const CGraph& graph) {
  // Widened before subtracting, so that limits far apart cannot overflow an int.
  return std::int64_t{graph.y_scale().shown_maximum} - graph.y_scale().shown_minimum;
}

}  // namespace

std::unique_ptr<RangeMarker> RangeMarkers::CreateMarker() { return std::make_unique<CRange>(); }

void RangeMarkers::SetUpMarker(RangeMarker& range_marker, bool relayout) {
  // A marker that is not a CRange would throw here; CreateMarker makes no other kind.
  auto& marker = dynamic_cast<CRange&>(range_marker);
  const Rect& plot = surroundings_.plot;
  const Point corner{plot.left + kMarkerIndent, plot.top + plot.Height() / 2};
  marker.SetOwner(surroundings_.window.get());
  marker.SetPage(plot);
  marker.SetRange({corner.x, corner.y, corner.x + kMarkerSize, corner.y + kMarkerSize}, relayout);
  marker.SetTrackCallback(surroundings_.on_track);
  marker.SetDropCallback(surroundings_.on_drop);
}

// With counts 0 to 200 shown, a y_pos of 25 puts the top at count 50. The marker keeps its height.
void RangeMarkers::PlaceRangeObject(const CGraph& graph, const CModRange& range) {
  CRange* marker = MarkerOf(range);
  if (!marker) return;
  const std::int64_t count =
      ShownCountSpan(graph) * range.y_pos / 100 + graph.y_scale().shown_minimum;
  const int top = graph.CountToPixelY(static_cast<double>(count));
  marker->set_enabled(range.used);
  marker->SetPage(graph.GetPlotRect());
  marker->SetLimits(graph.GetPlotRect());
  marker->SetRange({graph.ChannelToPixelX(range.x_pos), top,
                    graph.ChannelToPixelX(static_cast<double>(range.x_pos) + range.size),
                    top + marker->GetRange().Height()},
                   true);
}

void RangeMarkers::ReadRangePosition(const CGraph& graph, CModRange& range) {
  const CRange* marker = MarkerOf(range);
  if (!marker) return;
  const Rect place = marker->GetRange();
  const Rect& pressed = marker->pressed_range();
  // A range beyond the shown window is drawn squeezed at the plot's edge, so only an edge that the
  // drag moved says where the range now is: a drag straight up or down keeps its channels.
  const std::int64_t last = std::int64_t{range.x_pos} + range.size;
  // The old last channel is taken before x_pos changes. For channels 100 to 150, dragging the
  // right edge to 170 leaves x_pos at 100 and makes the size 70.
  if (place.left != pressed.left) range.x_pos = graph.PixelToChannelX(place.left);
  const std::int64_t new_last =
      place.right != pressed.right ? std::int64_t{graph.PixelToChannelX(place.right)} : last;
  range.size = SaturateToInt(new_last - range.x_pos);
  // An empty count window would mean dividing by zero, so y_pos then stays.
  if (const std::int64_t span = ShownCountSpan(graph); span != 0 && place.top != pressed.top) {
    const std::int64_t count = graph.PixelToCountY(place.top);
    range.y_pos = SaturateToInt((count - graph.y_scale().shown_minimum) * 100 / span);
  }
}

}  // namespace dravex
