/*
 * Applies window input to the objects of the list. Presses and double-clicks are offered from the
 * front-most object backwards until one accepts, while deleting and reordering act on the window's
 * selected object.
 */
#include "report/objects/drag_host_wnd.h"

#include <algorithm>

#include "platform/host/host.h"

namespace dravex {

std::vector<CDrag*> CDragHostWnd::DisplayedFromFront() const {
  std::vector<CDrag*> objects = list_.Objects();
  std::erase_if(objects, [](const CDrag* object) { return !object->displayed(); });
  std::ranges::reverse(objects);
  return objects;
}

bool CDragHostWnd::HitTestObjects(const PointerEvent& press) {
  for (CDrag* object : DisplayedFromFront()) {
    // Children come before their parent because they are drawn over it.
    for (const auto& child : object->children()) {
      if (child->BeginTrack(press)) return true;
    }
    if (object->BeginTrack(press)) return true;
  }
  window_.ClearSelection();
  return false;
}

bool CDragHostWnd::DoubleClickObjects(const PointerEvent& click) {
  if (!HasSelection()) return false;
  return std::ranges::any_of(DisplayedFromFront(),
                             [&](CDrag* object) { return object->DoubleClickAt(click); });
}

void CDragHostWnd::DeleteSelected() {
  const CDrag* selected = window_.selected_object();
  // A selected child is not an entry of the list, so the command ends here without a message.
  if (!selected || !list_.Contains(*selected)) return;
  if (selected->user_deletable() && list_.DeleteObject(*selected)) return;
  // Reached for objects that are borrowed or not user-deletable. The drag ends first, so none is
  // in progress while the message is up.
  window_.EndDrag();
  Host().prompts.Tell(
      {.text = "Object cannot be deleted.", .title = "Note", .icon = MessageIcon::kNone});
}

void CDragHostWnd::BringSelectedToFront() {
  if (const CDrag* selected = window_.selected_object()) list_.BringToFront(*selected);
}

void CDragHostWnd::SendSelectedToBack() {
  if (const CDrag* selected = window_.selected_object()) list_.SendToBack(*selected);
}

}  // namespace dravex
