#pragma once

#include <string>

#include "propertyui/lists/smart_tree_ctrl.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {

// The pages of an object and of its descendants, chosen in a tree. An object takes its rows'
// values as soon as the selection leaves it, after which there is no way back.
class CEditPropertyTreeDlg final : public CEditPropertyDlgBase {
 public:
  CEditPropertyTreeDlg(ObjectEditor& editor, CDumbObject& object);

  CSmartTreeCtrl& tree() { return tree_; }
  bool CanCancel() const { return can_cancel_; }

  // Has the shown object read its rows back, and returns its verdict.
  bool ReadSelectedObject();

  std::string GetTitle() const override;
  void Refill() override;
  void RefreshSelectedItem() override { tree_.Synchronize(); }

 private:
  void OnInitDialog() override;
  bool Run() override { return editor().Run(*this); }
  void OnRowsValid() override;
  void AfterRowHandler() override { tree_.Synchronize(); }

  CDumbObject* EditableObject() const;
  void LeaveObject();
  void EnterSelectedObject();

  CSmartTreeCtrl tree_{{.edit_mode = true, .names_only = true, .sorted = false}};
  WeakRef<CDumbObject> current_;
  bool selection_moved_ = false;
  bool can_cancel_ = true;
};

}  // namespace dravex
