#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "objectmodel/tree/smart_object.h"

namespace dravex {

struct TreeItem {
  std::uint64_t id = 0;  // Never used twice in one tree.
  std::string text;
  std::string_view icon;
  std::string_view selected_icon;
  WeakRef<CDumbObject> object;
  int kind = 0;  // For the control's own use.
  bool loaded = false;
  bool expanded = false;
  TreeItem* parent = nullptr;
  std::vector<std::unique_ptr<TreeItem>> children;
};

// A tree whose items get their children on demand, with one selected item. The entries of that
// item can be kept in a listing object, for a list to show. ObjectTreeView shows the tree.
class CObjectTreeCtrl : public CNotifyTarget {
 public:
  // None of the objects is owned, and each may be null.
  struct Listing {
    CSmartObject* object = nullptr;
    const CDumbObject* file_prototype = nullptr;
    const CDumbObject* folder_prototype = nullptr;
    int class_filter = 0;  // A class id, or 0 for every class.
    bool name_sort = false;
  };

  void SetListing(const Listing& listing) { listing_ = listing; }
  const Listing& listing() const { return listing_; }
  // The object that the owning dialog edits. Its changes reach OnDataChanged.
  void SetDataObject(CDumbObject& object);

  virtual void Populate() = 0;
  virtual void StoreSelection() {}
  virtual void OnObjectAdded(CDumbObject& /*object*/) {}

  // The hidden parent of the top-level items.
  TreeItem& top() { return top_; }
  TreeItem* FindItem(std::uint64_t id);
  TreeItem* selected() const { return selected_; }

  // Opens the way to the item. When leaving the old item removes it, its nearest remaining
  // ancestor is selected instead.
  void Select(TreeItem& item);
  void SetExpanded(TreeItem& item, bool expanded);

  void WhenSelectionLeaves(std::function<void()> handler) { on_left_ = std::move(handler); }
  void WhenSelectionChanged(std::function<void()> handler) { on_changed_ = std::move(handler); }
  void SetObserver(std::function<void()> observer) { observer_ = std::move(observer); }

  bool OnNotify(const Notification& notification) override;

 protected:
  virtual void AddChildren(TreeItem& item) = 0;
  // Fills the emptied listing object with the item's entries.
  virtual void ListItem(const TreeItem& item, CSmartObject& entries) = 0;
  virtual void OnDataChanged() {}

  CDumbObject* data_object() const { return data_object_.get(); }

  TreeItem& InsertItem(TreeItem& parent, std::string text);
  void Load(TreeItem& item);
  // Removes the children that `unwanted` picks. Returns whether the selection was among them or
  // below them, which leaves no item selected.
  bool RemoveChildren(TreeItem& parent, const std::function<bool(const TreeItem&)>& unwanted);
  void RemoveAllChildren(TreeItem& parent);
  // Lists the selected item again and says so, as after a change of selection.
  void RelistSelected();
  void ShowChanges() const;

 private:
  TreeItem top_;
  TreeItem* selected_ = nullptr;
  std::uint64_t last_id_ = 0;
  Listing listing_;
  WeakRef<CDumbObject> data_object_;
  std::function<void()> on_left_;
  std::function<void()> on_changed_;
  std::function<void()> observer_;
};

}  // namespace dravex
