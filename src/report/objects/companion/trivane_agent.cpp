/*
 * Keeps a numbered table of weak references to objects that others own; number n is at slots_[n -
 * 1]. AddObject and SetAt fill slots, RemoveAt empties them, and the update calls look an object
 * up by number, change it and redraw it. The table grows but is not shortened, so an object's
 * number stays valid while others come and go.
 */
#include "report/objects/companion/trivane_agent.h"

#include <utility>

namespace dravex {

int CTrivaneAgent::FirstEmptySlot() {
  for (int slot = 0; slot < count(); ++slot) {
    if (!slots_[slot]) return slot;
  }
  if (count() >= kMaxNumber) return -1;
  slots_.emplace_back();
  return count() - 1;
}

std::unique_ptr<CTrivaneDragObject> CTrivaneAgent::AddObject(
    std::shared_ptr<CTrivaneDispatch> dispatch, ReportWindow* owner, const Rect& page,
    const Rect& rect) {
  const int slot = FirstEmptySlot();
  if (slot < 0) return nullptr;
  auto object = std::make_unique<CTrivaneDragObject>(owner, rect, page);
  object->SetAgent(this);
  object->Attach(std::move(dispatch));
  object->set_type_id(static_cast<DragObjectType>(slot + 1));
  slots_[slot] = object.get();
  return object;
}

void CTrivaneAgent::RemoveAt(int number, const CTrivaneDragObject& object) {
  // The identity test keeps an object whose number now belongs to another from emptying that one's
  // slot.
  if (GetItem(number) == &object) slots_[number - 1] = {};
}

void CTrivaneAgent::SetAt(int number, CTrivaneDragObject& object) {
  object.SetAgent(this);
  if (GetItem(number) == &object) return;
  for (WeakRef<CTrivaneDragObject>& slot : slots_) {
    // An object listed under an old number is taken out first, so that it does not hold two slots.
    if (slot.get() == &object) slot = {};
  }
  if (number < 1 || number > kMaxNumber || GetItem(number)) {
    number = FirstEmptySlot() + 1;
    if (number == 0) return;
    object.set_type_id(static_cast<DragObjectType>(number));
  }
  // Numbers in between stay free: number 5 in a table of 2 leaves 3 and 4 empty for later objects.
  if (number > count()) slots_.resize(number);
  slots_[number - 1] = &object;
}

CTrivaneDragObject* CTrivaneAgent::GetItem(int number) const {
  if (number < 1 || number > count()) return nullptr;
  return slots_[number - 1].get();
}

bool CTrivaneAgent::UpdateText(int number, std::string text) {
  CTrivaneDragObject* object = GetItem(number);
  if (!object) return false;
  object->SetText(std::move(text));
  object->Refresh();
  return true;
}

bool CTrivaneAgent::UpdateData(int number) {
  CTrivaneDragObject* object = GetItem(number);
  if (!object) return false;
  object->Refresh();
  return true;
}

bool CTrivaneAgent::UpdateBitmap(int number, int width, int height,
                                 std::span<const std::uint8_t> pixels) {
  CTrivaneDragObject* object = GetItem(number);
  if (!object || !object->SetBitmap(width, height, pixels)) return false;
  object->Refresh();
  return true;
}

bool CTrivaneAgent::NotifyAll(CompanionEvent event, std::int32_t a, std::int32_t b) {
  for (int number = 1; number <= count(); ++number) {
    // The count and the slot are read anew each round, so an object added meanwhile at a higher
    // number is told as well.
    CTrivaneDragObject* object = GetItem(number);
    if (object && !object->Notify(event, a, b)) return false;
  }
  return true;
}

}  // namespace dravex
