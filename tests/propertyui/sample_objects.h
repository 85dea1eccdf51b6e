/*
 * Gives the property-window tests objects to edit and short ways to read the results. PagedObject
 * hands the steps of its page to functions that the test supplies, while Branch has a page of its
 * own whose rows are filled from the object and written back to it. AddLeaves fills a container,
 * and ChildNames and Labels turn children or list rows into strings that a test can compare.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objectmodel/tree/smart_object.h"
#include "propertyui/lists/smart_list_ctrl.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {

// An object whose page the test writes.
class PagedObject : public TreeClass<PagedObject, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CPagedObject"};
  using TreeClass::TreeClass;

  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override { fill(dialog); }
  bool CanClosePropertyDialog(CEditPropertyDlgBase& /*dialog*/) override { return can_close; }
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override {
    if (read) read(dialog);
    return true;
  }

  // Must be set before a page is opened, because calling an empty std::function throws. `read` is
  // checked first and may stay empty.
  std::function<void(CEditPropertyDlgBase&)> fill;
  std::function<void(CEditPropertyDlgBase&)> read;
  bool can_close = true;
};

// A node of a property tree. Its page sets how many children it has, and a level.
class Branch : public TreeClass<Branch, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CBranch"};

  explicit Branch(std::string_view name = {}, int children = 0) : TreeClass(name) {
    SetFlag(property::kEditPropertyTree, true);
    SetFlag(property::kEditProperties, true);
    Resize(children);
  }

  // Works from the end, so the children that stay keep their place and state: going from 3 to 2
  // drops the third.
  void Resize(int children) {
    while (GetChildCount() > children) RemoveChildAt(GetChildCount() - 1);
    while (GetChildCount() < children) CreateChildAtEnd();
  }

  std::unique_ptr<CDumbObject> CreateChild(int index, bool /*for_user*/) override {
    return std::make_unique<Branch>("Twig " + std::to_string(index + 1));
  }
  bool AcceptRename(std::string_view name) override { return name != "Refused"; }

  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override {
    dialog.AddIntRow("Level", "Any level.", GetIntProperty("Level"), 0, 9);
    dialog.AddIntRow("Twigs", "How many twigs there are.", GetChildCount(), 0, 5);
    dialog.AddButtonRow("Defaults", "Start again.", "Reset", [this, &dialog] {
      SetInt("Level", 0);
      Resize(1);
      // The button has already changed the object. Without a refill the rows would keep the old
      // numbers, and ValidatePropertyDialog would write them back over the reset.
      dialog.Refill();
    });
  }
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override {
    SetInt("Level", dialog.GetIntRow("Level"));
    Resize(dialog.GetIntRow("Twigs"));
    return true;
  }
};

inline void AddLeaves(CSmartObject& container, const std::vector<std::string>& names) {
  for (const std::string& name : names) container.AddChild(std::make_unique<CDumbObject>(name));
}

inline std::vector<std::string> ChildNames(const CSmartObject& container) {
  std::vector<std::string> names;
  for (const CDumbObject* child : container.GetChildren()) names.push_back(child->GetName());
  return names;
}

inline std::vector<std::string> Labels(const CSmartListCtrl& list) {
  std::vector<std::string> labels;
  for (const CSmartListCtrl::Row& row : list.rows()) labels.push_back(row.cells.front());
  return labels;
}

}  // namespace dravex
