/*
 * Fits the graph to the widget's current size on every paint, then draws a border around it.
 */
#include "report/ui/graph_wnd.h"

#include "report/objects/page_geometry.h"

namespace dravex {

void CGraphWnd::Paint(Surface& surface) {
  graph_.PlaceIn(LogicalRect().Inflated(-kHandleSize / 2, -kHandleSize / 2));
  graph_.Draw(surface);
  // The last pixel, not the width, keeps the border's right and bottom lines inside the widget.
  const Point last_pixel = ToLogical(QPointF(width() - 1, height() - 1));
  surface.DrawRectangle({0, 0, last_pixel.x, last_pixel.y}, kNoBrush, Pen{});
}

}  // namespace dravex
