/*
 * Plots its own copy of a histogram with marker lines and an optional cursor that can be dragged
 * to a channel. The setters store their values and invalidate the canvas; Paint places the graph
 * and draws from what is stored. Pressing, moving and releasing the mouse share dragging_ and
 * cursor_channel_, and report channels through the two callbacks. No drag starts until both a
 * histogram and a cursor channel are set.
 */
#include "analysis/ui/wizards/histogram_preview.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>

#include "platform/qt/convert.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr int kTitlePoints = 8;
constexpr int kNumberPoints = 7;

}  // namespace

HistogramPreview::HistogramPreview(Color curve_color, QWidget* parent) : ReportCanvas(parent) {
  const QPalette palette = QApplication::palette();
  graph_.SetXTitle("Channel");
  graph_.SetYTitle("Number");
  graph_.SetXTitleFontSize(kTitlePoints);
  graph_.SetYTitleFontSize(kTitlePoints);
  graph_.SetXNumberFontSize(kNumberPoints);
  graph_.SetYNumberFontSize(kNumberPoints);
  graph_.set_background_color(FromQt(palette.color(QPalette::Base)));
  graph_.set_axis_color(FromQt(palette.color(QPalette::Text)));
  graph_.SetTextColor(FromQt(palette.color(QPalette::Text)));
  graph_.set_curve_color(curve_color);
  setMinimumSize(sizeHint());
  setAccessibleName("Histogram");
}

void HistogramPreview::SetHistogram(const CData& histogram) {
  data_ = std::make_unique<CData>(histogram);
  // Channels count from 0, so a histogram of 256 channels shows 0 to 255.
  data_->SetChannelRange(0, data_->channels() - 1);
  graph_.SetData(*data_);
  graph_.ZoomToPixelRect(std::nullopt);
  graph_.UpdateScales();
  Invalidate();
}

void HistogramPreview::SetMarkers(std::vector<Marker> markers) {
  markers_ = std::move(markers);
  Invalidate();
}

void HistogramPreview::SetCursorChannel(std::optional<double> channel) {
  cursor_channel_ = channel;
  Invalidate();
}

void HistogramPreview::Paint(Surface& surface) {
  // Leaves half a handle free on each side. The graph is placed again on each paint, so it follows
  // the widget's size.
  graph_.PlaceIn(LogicalRect().Inflated(-kHandleSize / 2, -kHandleSize / 2));
  if (!data_) return;
  graph_.Draw(surface);
  const Rect plot = graph_.GetPlotRect();
  for (const Marker& marker : markers_) {
    const int x = graph_.ChannelToPixelX(marker.channel);
    // Markers off the plot are skipped, not moved to its edge.
    if (x >= plot.left && x <= plot.right)
      surface.DrawLine({x, plot.top}, {x, plot.bottom}, marker.pen);
  }
  if (cursor_channel_) {
    cursor_.SetPage(plot);
    cursor_.SetPosition(graph_.ChannelToPixelX(*cursor_channel_), true);
    cursor_.Draw(surface);
    // The dotted line through the plot shows only during a drag.
    if (dragging_) {
      const int x = cursor_.GetPosition();
      surface.DrawLine({x, plot.top}, {x, plot.bottom}, {.style = PenStyle::kDot});
    }
  }
}

int HistogramPreview::ChannelAt(const QMouseEvent& event) const {
  return graph_.PixelToChannelX(ToLogical(event.position()).x);
}

void HistogramPreview::mousePressEvent(QMouseEvent* event) {
  const Point at = ToLogical(event->position());
  if (event->button() != Qt::LeftButton || !data_ || !cursor_channel_ ||
      !graph_.GetPlotRect().Contains(at)) {
    return;
  }
  dragging_ = true;
  // Handles the press as a first move, so the cursor jumps to the clicked channel without waiting
  // for the mouse to move.
  mouseMoveEvent(event);
}

// Channels outside the histogram are not offered.
void HistogramPreview::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const int channel = ChannelAt(*event);
  // The cursor stays at the last channel that was valid: with 256 channels, 255 is taken and 256
  // is ignored.
  if (channel < 0 || channel >= channels()) return;
  cursor_channel_ = channel;
  if (on_cursor_moved) on_cursor_moved(channel);
  Invalidate();
}

void HistogramPreview::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_) return;
  // Must run before dragging_ is cleared, since mouseMoveEvent returns at once when no drag is on.
  // If the release lies outside the histogram, the drop reports the last valid channel.
  mouseMoveEvent(event);
  dragging_ = false;
  if (on_cursor_dropped && cursor_channel_) on_cursor_dropped(TruncateToInt(*cursor_channel_));
  Invalidate();
}

}  // namespace dravex
