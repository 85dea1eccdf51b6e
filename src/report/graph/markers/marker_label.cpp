/*
 * Turns a label's text and font into a rectangle and paints it there. Measure sets the size and
 * MoveTo builds the rectangle from it, so a changed text or font needs both, in that order, before
 * Draw.
 */
#include "report/graph/markers/marker_label.h"

#include "report/objects/drag.h"

namespace dravex {

void MarkerLabel::Measure(const TextMeasurer& measurer) {
  constexpr std::int64_t kMargin = 13;
  const Size extent = measurer.MeasureText(text, style.font);
  // The margin is 64 bits wide, so the sum cannot overflow before it is bounded.
  size = {BoundedCoordinate(extent.width + kMargin), BoundedCoordinate(extent.height + kMargin)};
}

void MarkerLabel::MoveTo(Point corner) {
  rect = Bounded(Rect{0, 0, size.width, size.height}.Moved(corner.x, corner.y));
}

void MarkerLabel::Draw(Surface& surface, bool selected) const {
  if (selected) surface.DrawRectangle(rect, {kSelectionBackground}, Pen{});
  surface.DrawText(rect.TopLeft(), text, style.font, style.color, TextAlign::kLeft);
}

// Size and font are left out; CCursor and CRange write them after their own fields.
void MarkerLabel::Serialize(Archive& archive) {
  SerializeBounded(archive, rect);
  archive.Text(text);
  archive.UInt32(style.color);
}

void DrawGuideLine(Surface& surface, Point from, int bottom) {
  surface.DrawLine(from, {from.x, bottom}, {.style = PenStyle::kDot});
}

}  // namespace dravex
