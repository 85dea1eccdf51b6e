#include "propertyui/lists/object_tree_ctrl.h"

#include "platform/host/status.h"

namespace dravex {
namespace {

TreeItem* FindBelow(TreeItem& parent, std::uint64_t id) {
  for (const auto& child : parent.children) {
    if (child->id == id) return child.get();
    if (TreeItem* found = FindBelow(*child, id)) return found;
  }
  return nullptr;
}

bool IsWithin(const TreeItem* item, const TreeItem& branch) {
  while (item && item != &branch) item = item->parent;
  return item != nullptr;
}

}  // namespace

void CObjectTreeCtrl::SetDataObject(CDumbObject& object) {
  data_object_ = &object;
  Connect(object, NOTIFY_CHANGED);
}

TreeItem* CObjectTreeCtrl::FindItem(std::uint64_t id) { return FindBelow(top_, id); }

void CObjectTreeCtrl::Select(TreeItem& item) {
  if (&item == selected_) return;
  std::vector<std::uint64_t> way_up;
  for (const TreeItem* step = &item; step != &top_; step = step->parent) way_up.push_back(step->id);
  if (selected_ && on_left_) on_left_();

  selected_ = nullptr;
  for (auto id = way_up.begin(); !selected_ && id != way_up.end(); ++id) selected_ = FindItem(*id);
  if (selected_) {
    Load(*selected_);
    for (TreeItem* above = selected_->parent; above; above = above->parent) above->expanded = true;
  }
  RelistSelected();
  ShowChanges();
}

void CObjectTreeCtrl::SetExpanded(TreeItem& item, bool expanded) {
  if (expanded) Load(item);
  item.expanded = expanded;
  ShowChanges();
}

bool CObjectTreeCtrl::OnNotify(const Notification& notification) {
  if (notification.message != NOTIFY_CHANGED) return false;
  OnDataChanged();
  return true;
}

TreeItem& CObjectTreeCtrl::InsertItem(TreeItem& parent, std::string text) {
  TreeItem& item = *parent.children.emplace_back(std::make_unique<TreeItem>());
  item.id = ++last_id_;
  item.text = std::move(text);
  item.parent = &parent;
  return item;
}

void CObjectTreeCtrl::Load(TreeItem& item) {
  if (!std::exchange(item.loaded, true)) AddChildren(item);
}

bool CObjectTreeCtrl::RemoveChildren(TreeItem& parent,
                                     const std::function<bool(const TreeItem&)>& unwanted) {
  const TreeItem* const before = selected_;
  std::erase_if(parent.children, [&](const std::unique_ptr<TreeItem>& child) {
    if (!unwanted(*child)) return false;
    if (IsWithin(selected_, *child)) selected_ = nullptr;
    return true;
  });
  return selected_ != before;
}

void CObjectTreeCtrl::RemoveAllChildren(TreeItem& parent) {
  RemoveChildren(parent, [](const TreeItem&) { return true; });
  parent.loaded = false;
}

void CObjectTreeCtrl::RelistSelected() {
  if (listing_.object) {
    const WaitCursor wait;
    listing_.object->DeleteChildList();
    if (selected_) ListItem(*selected_, *listing_.object);
  }
  if (on_changed_) on_changed_();
}

void CObjectTreeCtrl::ShowChanges() const {
  if (observer_) observer_();
}

}  // namespace dravex
