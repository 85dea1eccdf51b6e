#pragma once

#include <string>
#include <string_view>

#include "objectmodel/tree/dumb_object.h"
#include "objectmodel/tree/object_editor.h"
#include "propertyui/rows/property_grid_ctrl.h"

namespace dravex {

// A property page as the edited object sees it: the rows (see CPropertyGridCtrl) and the dialog
// around them.
//
//   void Settings::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
//     dialog.AddIntRow(kPasses, "Smoothing passes.", passes_, 0, 10);
//     dialog.AddButtonRow("Defaults", "Restore the defaults.", "Reset", [this, &dialog] {
//       SetDefaults();
//       dialog.Refill();
//     });
//   }
class CEditPropertyDlgBase : public CPropertyGridCtrl {
 public:
  // For dialogs that a row opens.
  ObjectEditor& editor() const { return editor_; }
  CDumbObject* object() const { return object_.get(); }

  // The title is "Edit Properties for <object name>" unless one is set.
  void SetObjectName(std::string_view name) { object_name_ = name; }
  void SetTitle(std::string_view title) { title_ = title; }
  virtual std::string GetTitle() const;

  // The page is "p_" and the object's type name.
  bool HasHelp() const { return static_cast<bool>(object_); }
  void OnHelp() const;

  void SetInitialRow(int index) { initial_row_ = index; }
  // The dialog presses OK by itself.
  void SetCloseAtOnce() { close_at_once_ = true; }

  // Has the object add its rows afresh. What was typed into the old ones is dropped.
  virtual void Refill();
  // In a property tree, follows a change of the shown object's children.
  virtual void RefreshSelectedItem() {}

  // Shows the rows and returns whether the user confirmed them. They can be read afterwards.
  bool DoModal();
  // Returns whether the dialog may close. Values out of range are corrected and reported.
  bool OnOK();

  // Where the window's size is kept.
  std::string ProfileSection() const { return "CEditPropertyDlgBase" + object_name_; }

 protected:
  CEditPropertyDlgBase(ObjectEditor& editor, CDumbObject* object);

  virtual void OnInitDialog();
  virtual bool Run() = 0;
  virtual void OnRowsValid() {}
  // Replaces the rows by those of `source`, or by none.
  void ShowRowsOf(CDumbObject* source);

 private:
  ObjectEditor& editor_;
  WeakRef<CDumbObject> object_;
  std::string object_name_;
  std::string title_;
  int initial_row_ = -1;
  bool close_at_once_ = false;
};

// "Edit Properties", with " for " and the name unless that is empty.
std::string PropertiesTitleFor(const std::string& name);

}  // namespace dravex
