#pragma once

#include <memory>
#include <vector>

#include "equations/equation_blocks.h"
#include "report/objects/drag.h"

namespace dravex {

// The objects of the report page in drawing order: the first lies underneath.
//
// The list owns its objects, except for borrowed ones: the plots of the gates. Those are never
// deleted or stored by the list, and simply leave it when their holder destroys them.
class CDragDocMaster final : public EquationPage {
 public:
  CDragDocMaster() = default;
  CDragDocMaster(const CDragDocMaster&) = delete;
  CDragDocMaster& operator=(const CDragDocMaster&) = delete;
  ~CDragDocMaster() override { DeleteObjects(Scope::kAll); }

  // Both put the object on top. Borrowing an object again only brings it to the front.
  template <class T>
  T& AddObject(std::unique_ptr<T> object, DragObjectType type_id) {
    T& added = *object;
    added.set_type_id(type_id);
    Adopt(std::move(object));
    return added;
  }
  void AddBorrowedObject(CDrag& object, DragObjectType type_id);

  // Takes a top-level object off the page. The result holds it if the list owned it.
  std::unique_ptr<CDrag> RemoveObject(const CDrag& object);
  // False when it is not a top-level object that the list owns.
  bool DeleteObject(const CDrag& object);
  enum class Scope { kUserDeletable, kAll };
  void DeleteObjects(Scope scope);

  // These do nothing for an object that is not top-level.
  void BringToFront(const CDrag& object);
  void SendToBack(const CDrag& object);

  // Makes `window`, null for none, the owner of every top-level object, as after reading a report.
  void SetOwner(ReportWindow* window);

  bool Contains(const CDrag& object) const;
  // The top-level objects, in drawing order.
  std::vector<CDrag*> Objects() const;

  // The objects that are a T and have these ids, in order, each followed by its matching children.
  template <class T = CDrag>
  std::vector<T*> FindAll(DragObjectType type_id = DragObjectType::kAny,
                          int sub_id = kAnySubId) const {
    std::vector<T*> found;
    for (CDrag* object : ObjectsAndChildren()) {
      T* wanted = dynamic_cast<T*>(object);
      if (wanted && object->Matches(type_id, sub_id)) found.push_back(wanted);
    }
    return found;
  }
  template <class T = CDrag>
  T* FindFirst(DragObjectType type_id = DragObjectType::kAny, int sub_id = kAnySubId) const {
    const std::vector<T*> found = FindAll<T>(type_id, sub_id);
    return found.empty() ? nullptr : found.front();
  }

  std::vector<EquationBlock*> EquationBlocks() override { return FindAll<EquationBlock>(); }

  // Reading replaces the owned objects, and leaves the borrowed ones on top of them. When it fails
  // the list is as it was.
  void Serialize(Archive& archive);

 private:
  struct Entry {
    WeakRef<CDrag> object;
    std::unique_ptr<CDrag> owned;  // Null for a borrowed object.
  };

  void Adopt(std::unique_ptr<CDrag> object);
  std::vector<Entry>::iterator PlaceOf(const CDrag& object);
  std::vector<CDrag*> ObjectsAndChildren() const;
  void Read(Archive& archive);
  void Write(Archive& archive) const;

  std::vector<Entry> entries_;
};

}  // namespace dravex
