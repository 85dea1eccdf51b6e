/*
 * Keeps the page's objects in one vector whose order is the drawing order. Each entry has a weak
 * reference for looking the object up, and also a unique_ptr if the list owns it. Adding,
 * removing, reordering and storing all work on these entries, and a borrowed object that has died
 * leaves an entry with an empty reference, which Objects skips. Removal takes the entry out before
 * the object is destroyed, so code that runs during destruction finds a consistent list.
 */
#include "report/objects/drag_doc_master.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace dravex {

void CDragDocMaster::Adopt(std::unique_ptr<CDrag> object) {
  object->owned_by_list_ = true;
  const WeakRef<CDrag> reference(object.get());
  entries_.push_back({reference, std::move(object)});
}

void CDragDocMaster::AddBorrowedObject(CDrag& object, DragObjectType type_id) {
  // Entries of borrowed objects that have since been destroyed are cleared out here.
  std::erase_if(entries_, [](const Entry& entry) { return !entry.object; });
  object.set_type_id(type_id);
  object.set_user_deletable(false);
  if (Contains(object)) return BringToFront(object);
  entries_.push_back({&object, nullptr});
}

std::vector<CDragDocMaster::Entry>::iterator CDragDocMaster::PlaceOf(const CDrag& object) {
  return std::ranges::find(entries_, &object, [](const Entry& e) { return e.object.get(); });
}

std::unique_ptr<CDrag> CDragDocMaster::RemoveObject(const CDrag& object) {
  const auto place = PlaceOf(object);
  if (place == entries_.end()) return nullptr;
  // Null for a borrowed object, which therefore leaves the list although the caller receives
  // nothing.
  std::unique_ptr<CDrag> removed = std::move(place->owned);
  entries_.erase(place);
  if (removed) removed->owned_by_list_ = false;
  return removed;
}

bool CDragDocMaster::DeleteObject(const CDrag& object) {
  const auto place = PlaceOf(object);
  // The pointer that RemoveObject returns is a temporary, so the object dies at the end of this
  // statement, after its entry has gone.
  return place != entries_.end() && place->owned && RemoveObject(object);
}

// An object may talk to another program as it dies, and that may call back. So each object has
// left the list before it is destroyed, and none is assumed to have survived.
void CDragDocMaster::DeleteObjects(Scope scope) {
  const std::vector<CDrag*> objects = Objects();
  for (const WeakRef<CDrag>& object : std::vector<WeakRef<CDrag>>(objects.begin(), objects.end())) {
    if (!object) continue;
    if (scope == Scope::kAll) {
      // Dropping the result destroys an owned object; a borrowed one merely leaves the list.
      RemoveObject(*object.get());
    } else if (object->user_deletable()) {
      DeleteObject(*object.get());
    }
  }
}

void CDragDocMaster::BringToFront(const CDrag& object) {
  const auto place = PlaceOf(object);
  // Moves one entry to the end and keeps the order of the rest: with A, B, C, D, bringing B to the
  // front gives A, C, D, B.
  if (place != entries_.end()) std::rotate(place, std::next(place), entries_.end());
}

void CDragDocMaster::SendToBack(const CDrag& object) {
  const auto place = PlaceOf(object);
  // The mirror case: sending C to the back turns A, B, C, D into C, A, B, D.
  if (place != entries_.end()) std::rotate(entries_.begin(), place, std::next(place));
}

void CDragDocMaster::SetOwner(ReportWindow* window) {
  for (CDrag* object : Objects()) object->SetOwner(window);
}

bool CDragDocMaster::Contains(const CDrag& object) const {
  return std::ranges::any_of(entries_, [&](const Entry& e) { return e.object.get() == &object; });
}

std::vector<CDrag*> CDragDocMaster::Objects() const {
  std::vector<CDrag*> objects;
  for (const Entry& entry : entries_) {
    if (entry.object) objects.push_back(entry.object.get());
  }
  return objects;
}

std::vector<CDrag*> CDragDocMaster::ObjectsAndChildren() const {
  std::vector<CDrag*> objects;
  for (CDrag* object : Objects()) {
    objects.push_back(object);
    for (const auto& child : object->children()) objects.push_back(child.get());
  }
  return objects;
}

void CDragDocMaster::Serialize(Archive& archive) {
  if (archive.IsReading()) {
    Read(archive);
  } else {
    Write(archive);
  }
}

void CDragDocMaster::Read(Archive& archive) {
  std::vector<std::unique_ptr<CDrag>> read;
  archive.Objects(read);

  // Reached only once everything has been read. The former owned objects are destroyed when this
  // vector goes out of scope, by which time entries_ is complete again.
  std::vector<Entry> former = std::exchange(entries_, {});
  for (auto& object : read) Adopt(std::move(object));
  for (Entry& entry : former) {
    if (!entry.owned) entries_.push_back(std::move(entry));
  }
}

void CDragDocMaster::Write(Archive& archive) const {
  std::vector<CDrag*> owned;
  for (const Entry& entry : entries_) {
    if (entry.owned) owned.push_back(entry.owned.get());
  }
  archive.Collection(owned, 0, [&](CDrag* object) { archive.WriteObject(object); });
}

}  // namespace dravex
