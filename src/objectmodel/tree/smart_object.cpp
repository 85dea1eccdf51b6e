#include "objectmodel/tree/smart_object.h"

#include <algorithm>
#include <cstdint>

#include "objectmodel/tree/object_editor.h"
#include "objectmodel/utilities/number_formatter.h"
#include "platform/scoped_value.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

const TreeClassRegistration<CSmartObject> kRegistration;

int StoredClassOf(const CDumbObject& object) { return object.GetIntProperty(property::kClassId); }

}  // namespace

CSmartObject::CSmartObject() { SetContainerDefaults(); }

CSmartObject::CSmartObject(std::string_view name, std::string_view description, bool searchable)
    : TreeClass(name, description) {
  SetContainerDefaults();
  if (!searchable) SetInt(property::kSearchMode, 0);
}

CSmartObject::~CSmartObject() { DeleteChildList(); }

void CSmartObject::SetContainerDefaults() {
  SetInt(property::kType, 1);
  AddColumn(property::kName);
  AddColumn(property::kDescription);
}

void CSmartObject::AddColumn(std::string_view property, std::string_view title, int width) {
  columns_.push_back({std::string(property), std::string(title.empty() ? property : title), width});
}

bool CSmartObject::IsNameTaken(std::string_view name) const {
  return EqualsNoCase(GetName(), name) || FindChildByName(name);
}

bool CSmartObject::RefusesName(std::string_view name) const {
  return GetFlagProperty(property::kUniqueName) && IsNameTaken(name);
}

void CSmartObject::Adopt(std::unique_ptr<CDumbObject> child) {
  child->owner_ = this;
  child->UpdatePath();
  CNotifyTarget::AddChild(*child);
  has_flagged_children_ |= child->GetFlagProperty(property::kFlagForDeletion);
  has_child_list_ = true;
  if (name_index_) (*name_index_)[ToLower(child->GetName())].push_back(child.get());
  children_.push_back(std::move(child));
}

void CSmartObject::AnnounceChild(CDumbObject& child, bool activate) {
  if (IsReadingObjectFile()) return;
  if (CSmartObject* container = child.AsContainer(); container && activate) container->Activate();
  OnChildAdded(child);
  child.OnAttached();
  Notify(NOTIFY_CHILDREN_CHANGED);
}

void CSmartObject::OnChildPropertyChanged(std::string_view name) {
  if (name == property::kName) name_index_.reset();
  if (name == property::kFlagForDeletion) has_flagged_children_ = true;
}

CDumbObject& CSmartObject::AddChildCopy(const CDumbObject& source) {
  std::unique_ptr<CDumbObject> copy = source.CreateNew();
  copy->CDumbObject::SetName(source.GetName());
  MakeUniqueName(*copy);
  const std::string name = copy->GetName();
  copy->owner_ = this;
  copy->CopyFrom(source);
  copy->SetString(property::kName, name);

  CDumbObject& added = *copy;
  Adopt(std::move(copy));
  AnnounceChild(added, false);
  return added;
}

void CSmartObject::MakeUniqueName(CDumbObject& child) const {
  if (child.GetLinkType() == LinkType::kStandIn || !IsNameTaken(child.GetName())) return;
  const std::string base = CNumberFormatter::SplitTrailingNumber(child.GetName()).base;
  std::int64_t highest = 1;
  for (const auto& sibling : children_) {
    const auto numbered = CNumberFormatter::SplitTrailingNumber(sibling->GetName());
    if (EqualsNoCase(numbered.base, base))
      highest = std::max<std::int64_t>(highest, numbered.number);
  }
  // Numbers saturate when they are read, so one above the highest may still be taken.
  while (IsNameTaken(base + std::to_string(++highest))) {
  }
  child.SetName(base + std::to_string(highest));
}

CDumbObject* CSmartObject::CreateChildAtEnd() {
  return AddChild(CreateChild(GetChildCount(), true));
}

void CSmartObject::RemoveChild(const CDumbObject& child) { RemoveChildAt(IndexOfChild(child)); }

void CSmartObject::RemoveChildAt(int index) {
  if (!IsIndexOf(children_, index)) return;
  const WeakRef<CDumbObject> child = children_[index].get();
  child->OnRemoving();
  // The hook may have moved or removed children.
  if (!IsIndexOf(children_, index) || children_[index].get() != child.get()) {
    index = child ? IndexOfChild(*child.get()) : -1;
    if (index < 0) return;
  }
  DeleteChildAt(index);
  OnChildRemoved(index);
}

// The child leaves the list before it is destroyed, so that nobody it tells can find it there.
void CSmartObject::DeleteChildAt(int index) {
  std::unique_ptr<CDumbObject> child = std::move(children_[index]);
  children_.erase(children_.begin() + index);
  name_index_.reset();
  child.reset();
  Notify(NOTIFY_CHILDREN_CHANGED, kModeWithData, &index);
}

void CSmartObject::RemoveAllChildren() {
  for (int index = SizeOf(children_) - 1; index >= 0; --index) RemoveChildAt(index);
  has_child_list_ = !children_.empty();
}

void CSmartObject::DeleteChildList() {
  std::vector<std::unique_ptr<CDumbObject>> doomed = std::exchange(children_, {});
  name_index_.reset();
  has_child_list_ = false;
  while (!doomed.empty()) doomed.pop_back();
}

void CSmartObject::MoveChild(int from, int to) {
  PurgeFlaggedChildren();
  if (!IsIndexOf(children_, from) || !IsIndexOf(children_, to)) return;
  std::unique_ptr<CDumbObject> child = std::move(children_[from]);
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + to, std::move(child));
  name_index_.reset();
}

void CSmartObject::PurgeFlaggedChildren() const {
  if (!has_flagged_children_ || purging_) return;
  const ScopedValue purging(purging_, true);
  // Deleting a child may flag the children that stand for it.
  while (std::exchange(has_flagged_children_, false)) {
    for (int index = 0; index < SizeOf(children_);) {
      if (children_[index]->GetFlagProperty(property::kFlagForDeletion)) {
        // To every observer a flagged child is gone already, so this changes nothing they can see.
        const_cast<CSmartObject*>(this)->DeleteChildAt(index);
      } else {
        ++index;
      }
    }
  }
}

int CSmartObject::GetChildCount() const {
  PurgeFlaggedChildren();
  return SizeOf(children_);
}

CDumbObject* CSmartObject::GetChildAt(int index) const {
  PurgeFlaggedChildren();
  return IsIndexOf(children_, index) ? children_[index].get() : nullptr;
}

int CSmartObject::IndexOfChild(const CDumbObject& child) const {
  PurgeFlaggedChildren();
  const auto found = std::ranges::find(children_, &child, &std::unique_ptr<CDumbObject>::get);
  return found == children_.end() ? -1 : static_cast<int>(found - children_.begin());
}

int CSmartObject::CountDescendants() const {
  int count = SizeOf(children_);
  for (const auto& child : children_) {
    if (const CSmartObject* container = child->AsContainer())
      count += container->CountDescendants();
  }
  return count;
}

bool CSmartObject::HasChildrenOfOneClass() const {
  PurgeFlaggedChildren();
  return std::ranges::all_of(children_, [this](const auto& child) {
    return StoredClassOf(*child) == StoredClassOf(*children_.front());
  });
}

CDumbObject* CSmartObject::FindChildByClassID(int class_id, bool exact) const {
  PurgeFlaggedChildren();
  for (const auto& child : children_) {
    CDumbObject& candidate = child->FindLinkRoot();
    if (exact ? StoredClassOf(candidate) == class_id : candidate.IsA(class_id)) return &candidate;
  }
  return nullptr;
}

CDumbObject* CSmartObject::FindChildByName(std::string_view name,
                                           const std::optional<PropertyTest>& test) const {
  PurgeFlaggedChildren();
  if (!name_index_) {
    name_index_.emplace();
    for (const auto& child : children_) {
      (*name_index_)[ToLower(child->GetName())].push_back(child.get());
    }
  }
  const auto namesakes = name_index_->find(ToLower(name));
  if (namesakes == name_index_->end()) return nullptr;
  for (CDumbObject* child : namesakes->second) {
    if (child->Matches(test)) return child;
  }
  return nullptr;
}

CDumbObject* CSmartObject::FindByName(std::string_view name, bool recursive,
                                      const std::optional<PropertyTest>& test) {
  if (EqualsNoCase(GetName(), name) && Matches(test)) return this;
  if (CDumbObject* child = FindChildByName(name, test); child || !recursive) return child;
  for (const auto& child : children_) {
    CSmartObject* container = child->AsContainer();
    if (CDumbObject* found = container ? container->FindByName(name, true, test) : nullptr) {
      return found;
    }
  }
  return nullptr;
}

const CKmrVariant* CSmartObject::FindPropertyRecursive(
    std::string_view name, const std::optional<PropertyTest>& test) const {
  const CKmrVariant* found = Matches(test) ? Find(name) : nullptr;
  for (auto child = children_.begin(); !found && child != children_.end(); ++child) {
    if (const CSmartObject* container = (*child)->AsContainer()) {
      found = container->FindPropertyRecursive(name, test);
    } else if ((*child)->Matches(test)) {
      found = (*child)->Find(name);
    }
  }
  return found;
}

void CSmartObject::CopyFrom(const CDumbObject& source) {
  if (&source == this) return;
  const bool replace_children = GetFlagProperty(property::kReplaceChildren, true);
  CDumbObject::CopyFrom(source);
  if (!replace_children) return;

  const auto* container = dynamic_cast<const CSmartObject*>(&source);
  if (container && container->GetChildCount() > 0) {
    CopyChildren(*container);
  } else {
    DeleteChildList();
  }
}

// Whether the source holds children of another class than this container does. Its own kind of
// children then take over their properties and keep their class.
bool CSmartObject::NeedsRetagging(const CSmartObject& source) {
  if (!HasChildrenOfOneClass() && !source.HasChildrenOfOneClass()) return false;
  const std::unique_ptr<CDumbObject> probe = children_.empty() ? CreateChild(0, false) : nullptr;
  const CDumbObject* own = children_.empty() ? probe.get() : children_.front().get();
  return own && StoredClassOf(*own) != StoredClassOf(*source.children_.front());
}

void CSmartObject::CopyChildren(const CSmartObject& source) {
  const bool retag = NeedsRetagging(source);
  const auto copy = [retag](CDumbObject& child, const CDumbObject& model) {
    const int own_class = StoredClassOf(child);
    child.CopyFrom(model);
    if (retag) child.MarkAsClass(own_class);
  };

  const std::vector<CDumbObject*> models = source.GetChildren();
  const int kept = std::min(GetChildCount(), SizeOf(models));
  for (int index = 0; index < kept; ++index) {
    if (CDumbObject* child = GetChildAt(index)) copy(*child, *models[index]);
  }
  for (int index = GetChildCount() - 1; index >= SizeOf(models); --index) RemoveChildAt(index);
  for (int index = kept; index < SizeOf(models); ++index) {
    auto child = retag ? CreateChild(index, false) : models[index]->CreateNew();
    if (!child) continue;
    child->owner_ = this;
    copy(*child, *models[index]);
    AddChild(std::move(child), false);
  }
}

void CSmartObject::SyncChildrenWithLink(std::optional<int> removed) {
  const auto* target = dynamic_cast<const CSmartObject*>(GetLink());
  if (IsReadingObjectFile() || !target) return;

  const int wanted = target->GetChildCount();
  if (removed && wanted < GetChildCount()) {
    RemoveChildAt(*removed);
  } else {
    for (int index = GetChildCount() - 1; index >= wanted; --index) RemoveChildAt(index);
    for (int index = GetChildCount(); index < wanted; ++index) AddChild(CreateChild(index, false));
  }
  for (int index = 0; index < std::min(GetChildCount(), target->GetChildCount()); ++index) {
    target->GetChildAt(index)->Connect(*GetChildAt(index), NOTIFY_MIRROR);
  }
}

void CSmartObject::UpdatePath() {
  CDumbObject::UpdatePath();
  for (const auto& child : children_) child->UpdatePath();
}

bool CSmartObject::Edit(ObjectEditor& editor) { return editor.ShowChildren(*this); }

bool CSmartObject::OnNotify(const Notification& notification) {
  if (notification.message != NOTIFY_CHILDREN_CHANGED) return CDumbObject::OnNotify(notification);
  const int* removed = notification.DataAs<int>();
  SyncChildrenWithLink(removed ? std::optional(*removed) : std::nullopt);
  return true;
}

int CSmartObject::GetMemorySize(bool deep) const {
  constexpr int kColumnBytes = 12;
  int size = CDumbObject::GetMemorySize(deep) + kColumnBytes * SizeOf(columns_);
  if (deep) {
    for (const auto& child : children_) size += child->GetMemorySize(true);
  }
  return size;
}

}  // namespace dravex
