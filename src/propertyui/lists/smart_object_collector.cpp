#include "propertyui/lists/smart_object_collector.h"

#include <algorithm>
#include <unordered_set>

namespace dravex {
namespace {

// Parents come before their children.
class Descendants {
 public:
  Descendants(const CDumbObject& root, int depth) : seen_{&root} { Visit(root, depth); }

  const std::vector<CDumbObject*>& objects() const { return objects_; }

 private:
  void Visit(const CDumbObject& object, int depth) {
    const CSmartObject* container = object.AsContainer();
    if (!container || depth == 0) return;
    for (const CDumbObject* child : container->GetChildren()) {
      CDumbObject& real = child->FindLinkRoot();
      if (!seen_.insert(&real).second) continue;
      objects_.push_back(&real);
      Visit(real, depth - 1);
    }
  }

  std::unordered_set<const CDumbObject*> seen_;
  std::vector<CDumbObject*> objects_;
};

}  // namespace

std::unique_ptr<CDumbObject> CSmartObjectCollector::Represent(CDumbObject& object, Form form) {
  return form == Form::kClone ? object.Clone() : CDumbObject::MakeStandIn(object);
}

bool CSmartObjectCollector::HasMember(const CDumbObject& source, int class_id) {
  if (source.IsA(class_id)) return true;
  const Descendants below(source, kAnyDepth);
  return std::ranges::any_of(below.objects(), [&](auto* object) { return object->IsA(class_id); });
}

std::vector<CDumbObject*> CSmartObjectCollector::AddMembers(CDumbObject& source,
                                                            CSmartObject& target, int class_id,
                                                            Form form, int depth) {
  std::vector<CDumbObject*> added;
  if (class_id == 0) return added;
  // All are found before any is added, since the target may lie inside the source.
  std::vector<CDumbObject*> members = Descendants(source, depth).objects();
  members.insert(members.begin(), &source);
  for (CDumbObject* member : members) {
    if (!member->IsA(class_id)) continue;
    if (CDumbObject* child = target.AddChild(Represent(*member, form))) added.push_back(child);
  }
  return added;
}

std::vector<std::unique_ptr<CDumbObject>> CSmartObjectCollector::Collect(
    CDumbObject& root, Form form, int depth, bool (*is_wanted)(const CDumbObject&)) {
  std::vector<std::unique_ptr<CDumbObject>> collected;
  const Descendants below(root, depth);
  for (CDumbObject* object : below.objects()) {
    if (!is_wanted(*object)) continue;
    collected.push_back(Represent(*object, form));
    collected.back()->SetString(property::kOriginalPath, object->GetPath());
  }
  return collected;
}

}  // namespace dravex
