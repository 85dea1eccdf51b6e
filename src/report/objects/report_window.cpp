/*
 * Passes pointer events on to the object being dragged, and lets go of the selected or dragged
 * object.
 */
#include "report/objects/report_window.h"

#include <utility>

#include "report/objects/drag.h"

namespace dravex {

void ReportWindow::ClearSelection() {
  // The reference is emptied before Refresh, so the object is no longer the selected one when it
  // is called.
  if (CDrag* object = std::exchange(selected_, {}).get()) object->Refresh();
}

void ReportWindow::ContinueDrag(const PointerEvent& event) {
  if (tracked_) tracked_->OnMouseMove(event);
}

void ReportWindow::EndDrag() {
  if (CDrag* object = std::exchange(tracked_, {}).get()) object->OnLButtonUp();
}

PointerShape ReportWindow::CurrentPointerShape() const {
  return tracked_ ? tracked_->GetTrackCursor() : PointerShape::kArrow;
}

}  // namespace dravex
