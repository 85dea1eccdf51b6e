#include "propertyui/lists/smart_tree_ctrl.h"

#include <algorithm>
#include <unordered_map>

#include "objectmodel/utilities/string_tokenizer.h"
#include "platform/text/text.h"
#include "propertyui/lists/object_display.h"
#include "propertyui/lists/smart_object_collector.h"

namespace dravex {
namespace {

constexpr const char* kChildrenAdded = "ChildrenAdded";

bool HasChildren(const CDumbObject& object) {
  const CSmartObject* container = object.AsContainer();
  return container && container->GetChildCount() > 0;
}

// A stand-in can lead back to one of its own ancestors, which would make the tree endless.
bool IsShownAtOrAbove(const TreeItem* item, const CDumbObject& object) {
  while (item && item->object.get() != &object) item = item->parent;
  return item != nullptr;
}

TreeItem* FindChildItem(const TreeItem& parent, std::string_view text) {
  for (const auto& child : parent.children) {
    if (EqualsNoCase(child->text, text)) return child.get();
  }
  return nullptr;
}

}  // namespace

void CSmartTreeCtrl::Fill(CDumbObject& root, std::string_view path) {
  root_ = &root.FindLinkRoot();
  RemoveAllChildren(top());
  TreeItem& item = InsertItem(top(), {});
  Describe(item, *root_.get());
  if (!SelectPath(path)) Select(item);
  SetExpanded(item, true);
}

void CSmartTreeCtrl::Populate() {
  if (root_) Fill(*root_.get());
}

bool CSmartTreeCtrl::SelectPath(std::string_view path) {
  TreeItem* found = nullptr;
  for (CStringTokenizer parts(path, "/"); parts.HasMoreTokens();) {
    if (found) Load(*found);
    TreeItem* next = FindChildItem(found ? *found : top(), parts.NextToken());
    if (!next) break;
    found = next;
  }
  if (found) Select(*found);
  return found != nullptr;
}

void CSmartTreeCtrl::ExpandAll() {
  expand_all_ = true;
  Synchronize();
}

void CSmartTreeCtrl::Synchronize() {
  if (top().children.empty() || !root_) return;
  TreeItem& item = *top().children.front();
  Describe(item, *root_.get());
  if (TreeItem* heir = MatchChildren(item)) Select(*heir);
  ShowChanges();
}

CDumbObject* CSmartTreeCtrl::selected_object() const {
  return selected() ? selected()->object.get() : nullptr;
}

std::string CSmartTreeCtrl::GetItemPath(const TreeItem& item) {
  return item.object ? item.object->GetPath() : std::string();
}

bool CSmartTreeCtrl::HasClassMember(const CDumbObject& object) const {
  const int class_id = listing().class_filter;
  return class_id == 0 || CSmartObjectCollector::HasMember(object, class_id);
}

void CSmartTreeCtrl::AddChildren(TreeItem& item) {
  CDumbObject* object = item.object.get();
  if (options_.update_before_expanding && object && object->AsContainer() &&
      object->GetFlagProperty(kUpdateProperty, true)) {
    object->OnLinkedChanged(0);
  }
  MatchChildren(item);
}

TreeItem* CSmartTreeCtrl::MatchChildren(TreeItem& item) {
  const std::vector<CDumbObject*> wanted = ChildrenToShow(item);
  std::unordered_map<const CDumbObject*, std::size_t> positions;
  for (const CDumbObject* object : wanted) positions.emplace(object, positions.size());
  const auto is_gone = [&](const TreeItem& child) {
    return !positions.contains(child.object.get());
  };
  TreeItem* heir = RemoveChildren(item, is_gone) ? &item : nullptr;

  std::unordered_map<const CDumbObject*, TreeItem*> items;
  for (const auto& child : item.children) items.emplace(child->object.get(), child.get());
  for (CDumbObject* object : wanted) {
    TreeItem*& child = items[object];
    if (!child) child = &InsertItem(item, {});
    Describe(*child, *object);
  }
  std::ranges::sort(item.children, {}, [&](auto& child) { return positions[child->object.get()]; });

  for (const auto& child : item.children) {
    if (child->loaded) {
      if (TreeItem* below = MatchChildren(*child)) heir = below;
    } else if (expand_all_ || !child->object->AsContainer()) {
      child->expanded = expand_all_;
      Load(*child);
    }
  }
  return heir;
}

std::vector<CDumbObject*> CSmartTreeCtrl::ChildrenToShow(const TreeItem& item) const {
  std::vector<CDumbObject*> shown;
  const CSmartObject* container = item.object ? item.object->AsContainer() : nullptr;
  if (!container) return shown;
  for (const CDumbObject* child : VisibleChildren(*container)) {
    CDumbObject& real = child->FindLinkRoot();
    const bool editable = IsShowingAll() || real.GetFlagProperty(property::kEditPropertyTree);
    if (options_.edit_mode && !editable) continue;
    if (!options_.add_all_children && !HasChildren(real)) continue;
    if (!IsShownAtOrAbove(&item, real)) shown.push_back(&real);
  }
  if (options_.sorted) {
    std::ranges::stable_sort(shown, [](const CDumbObject* a, const CDumbObject* b) {
      return CompareNames(a->GetName(), b->GetName()) < 0;
    });
  }
  return shown;
}

void CSmartTreeCtrl::Describe(TreeItem& item, CDumbObject& object) const {
  item.object = &object;
  item.text = object.GetName();
  const std::string description = object.GetDescription();
  if (!options_.names_only && !description.empty()) item.text += ": " + description;

  item.icon = item.selected_icon = ObjectIcon(object);
  if (options_.container_image >= 0 && HasChildren(object)) {
    item.icon = ObjectIcon(object, options_.container_image);
    item.selected_icon = ObjectIcon(object, options_.container_selected_image);
  }
}

void CSmartTreeCtrl::ListItem(const TreeItem& item, CSmartObject& entries) {
  const CSmartObject* container = item.object ? item.object->AsContainer() : nullptr;
  if (!container) return;
  for (const CDumbObject* child : container->GetChildren()) {
    const CDumbObject& real = child->FindLinkRoot();
    if (!HasClassMember(real)) continue;

    const bool is_container = real.AsContainer() != nullptr;
    std::unique_ptr<CDumbObject> copy;
    if (const auto* prototype =
            is_container ? listing().folder_prototype : listing().file_prototype) {
      copy = prototype->Clone();
    } else {
      copy = is_container ? std::make_unique<CSmartObject>() : std::make_unique<CDumbObject>();
    }
    copy->CopyProperties(real);
    copy->SetString(property::kOriginalPath, real.GetPath());
    copy->SetFlag(kChildrenAdded, !HasChildren(real));
    entries.AddChild(std::move(copy));
  }
}

}  // namespace dravex
