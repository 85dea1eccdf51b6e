#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "propertyui/lists/object_tree_ctrl.h"

namespace dravex {

// Shows an object and its descendants. The listing holds copies of the selected object's children,
// each with the "OriginalPath" of what it copies.
class CSmartTreeCtrl final : public CObjectTreeCtrl {
 public:
  struct Options {
    bool add_all_children = true;  // Without it, only containers that have children.
    bool update_before_expanding = false;
    bool edit_mode = false;  // Only objects with "EditPropertyTree".
    bool names_only = false;
    bool sorted = true;
    int container_image = -1;  // -1 for each object's own.
    int container_selected_image = -1;
  };

  explicit CSmartTreeCtrl(const Options& options) : options_(options) {}

  // Shows `root`, open, and selects the item at `path`, or else the root's.
  void Fill(CDumbObject& root, std::string_view path = {});
  void Populate() override;

  // Follows item texts joined by "/" as far as they lead. False when not even the first matches.
  bool SelectPath(std::string_view path);
  // Loads and opens every level, now and as objects are added.
  void ExpandAll();
  // Follows the objects: items come, go and are renamed. When the selected item goes, its nearest
  // remaining ancestor is selected.
  void Synchronize();

  CDumbObject* selected_object() const;
  static std::string GetItemPath(const TreeItem& item);
  // Whether the object or one of its descendants is of the listing's class.
  bool HasClassMember(const CDumbObject& object) const;

 private:
  void AddChildren(TreeItem& item) override;
  void ListItem(const TreeItem& item, CSmartObject& entries) override;

  std::vector<CDumbObject*> ChildrenToShow(const TreeItem& item) const;
  void Describe(TreeItem& item, CDumbObject& object) const;
  // Returns the item below which the selected one was removed, or null.
  TreeItem* MatchChildren(TreeItem& item);

  Options options_;
  WeakRef<CDumbObject> root_;
  bool expand_all_ = false;
};

}  // namespace dravex
