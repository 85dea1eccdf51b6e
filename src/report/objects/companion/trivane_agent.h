#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/text/numbers.h"
#include "report/objects/companion/trivane_drag_object.h"

namespace dravex {

// The companion program's objects on the page, by number. The page owns them; a slot empties when
// its object dies, and the next registration takes the first empty one.
//
// Every call into the companion may bring calls back, which may add or delete objects. So a slot is
// read again at each step, and no object is assumed to outlive a call.
class CTrivaneAgent {
 public:
  // Numbers are 16 bits on the interface.
  static constexpr int kMaxNumber = INT16_MAX;

  // A new object in the first empty slot, taking its number as type id, or null when all numbers
  // are taken. It is neither on the page nor registered with the companion yet.
  std::unique_ptr<CTrivaneDragObject> AddObject(std::shared_ptr<CTrivaneDispatch> dispatch,
                                                ReportWindow* owner, const Rect& page,
                                                const Rect& rect);
  // Empties the slot when it holds this object.
  void RemoveAt(int number, const CTrivaneDragObject& object);
  // An object that was read takes its stored number again; when that is out of range or taken, it
  // is given the first empty slot instead, and changes its number.
  void SetAt(int number, CTrivaneDragObject& object);
  // Null when there is no object under that number.
  CTrivaneDragObject* GetItem(int number) const;
  int count() const { return SizeOf(slots_); }

  // These return false when there is no object under that number, and else redraw it.
  bool UpdateText(int number, std::string text);
  // The data are not used.
  bool UpdateData(int number);
  // Also false for data that do not make a picture; the old picture stays.
  bool UpdateBitmap(int number, int width, int height, std::span<const std::uint8_t> pixels);

  // Tells the objects in number order, until one answers false. True when all answered true.
  bool NotifyAll(CompanionEvent event, std::int32_t a = 0, std::int32_t b = 0);

 private:
  int FirstEmptySlot();

  std::vector<WeakRef<CTrivaneDragObject>> slots_;
};

}  // namespace dravex
