#include "report/ui/graph_wnd.h"

namespace dravex {

void CGraphWnd::SetObject(CDrag* object) {
  object_ = object;
  if (object) object->SetOwner(this);
  Invalidate();
}

void CGraphWnd::Paint(Surface& surface) {
  graph_.PlaceIn(LogicalRect().Inflated(-kHandleSize / 2, -kHandleSize / 2));
  graph_.Draw(surface);
  if (object_) {
    object_->SetPage(graph_.GetPlotRect());
    object_->DrawWithChildren(surface);
  }
  const Point last_pixel = ToLogical(QPointF(width() - 1, height() - 1));
  surface.DrawRectangle({0, 0, last_pixel.x, last_pixel.y}, kNoBrush, Pen{});
}

void CGraphWnd::OnButtonDown(const PointerEvent& press) {
  if (object_) object_->BeginTrack(press);
}

}  // namespace dravex
