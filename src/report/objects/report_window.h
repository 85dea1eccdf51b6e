#pragma once

#include "objectmodel/notify/notify_target.h"
#include "platform/geometry.h"

namespace dravex {

class CDrag;
class Display;
class ReportDialogs;

struct PointerEvent {
  Point at;  // In page units.
  bool shift = false;
};

enum class PointerShape {
  kArrow,
  kCross,
  kSizeHorizontal,
  kSizeFalling,  // Along the diagonal from top-left to bottom-right.
  kSizeRising,
  kSizeAll,
};

// A window that shows report objects: the report view, a gate dialog's plot, a wizard's preview.
//
// At most one of its objects is selected and at most one is being dragged. Window and objects may
// be destroyed in any order; a drag ends with its object.
class ReportWindow : public CNotifyTarget {
 public:
  // Has the window repainted soon.
  virtual void Invalidate() = 0;
  // Brings everything that shows the window's document up to date.
  virtual void UpdateAllViews() { Invalidate(); }
  virtual ReportDialogs& Dialogs() = 0;
  virtual const Display& GetDisplay() const = 0;

  CDrag* selected_object() const { return selected_.get(); }
  void ClearSelection();

  // The object that is being dragged. A drag starts with CDrag::BeginTrack.
  CDrag* tracked_object() const { return tracked_.get(); }
  void ContinueDrag(const PointerEvent& event);
  // Drops the object where it is: the button was released, or the window lost the pointer.
  void EndDrag();
  PointerShape CurrentPointerShape() const;

  bool is_painting() const { return painting_; }

 protected:
  bool painting_ = false;

 private:
  friend class CDrag;

  WeakRef<CDrag> selected_;
  WeakRef<CDrag> tracked_;
};

}  // namespace dravex
