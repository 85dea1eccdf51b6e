#pragma once

#include <memory>
#include <vector>

#include "objectmodel/tree/smart_object.h"

namespace dravex {

// Gathers the objects of a class from a branch of the tree. Stand-ins are followed, and an object
// that several lead to counts once.
struct CSmartObjectCollector {
  enum class Form { kStandIn, kClone };
  static constexpr int kAnyDepth = -1;

  static std::unique_ptr<CDumbObject> Represent(CDumbObject& object, Form form);

  // Whether `source` or one of its descendants is of the class.
  static bool HasMember(const CDumbObject& source, int class_id);

  // Adds `source` and its descendants to `target`, as far as they are of the class, and returns
  // the new children.
  static std::vector<CDumbObject*> AddMembers(CDumbObject& source, CSmartObject& target,
                                              int class_id, Form form, int depth = kAnyDepth);

  // The descendants of `root` that are a T, each with the "OriginalPath" of what it represents.
  template <class T>
  static std::vector<std::unique_ptr<CDumbObject>> CollectObjects(CDumbObject& root, Form form,
                                                                  int depth = kAnyDepth) {
    return Collect(root, form, depth,
                   [](const CDumbObject& object) { return !!dynamic_cast<const T*>(&object); });
  }

 private:
  static std::vector<std::unique_ptr<CDumbObject>> Collect(CDumbObject& root, Form form, int depth,
                                                           bool (*is_wanted)(const CDumbObject&));
};

}  // namespace dravex
