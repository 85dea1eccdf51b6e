#pragma once

#include <optional>
#include <string>

#include "objectmodel/tree/object_editor.h"
#include "propertyui/lists/object_tree_ctrl.h"
#include "propertyui/lists/smart_list_ctrl.h"

namespace dravex {

// The list of an object's children, with the commands that edit them. Each command changes the
// object at once, so a caller that wants Cancel to undo them opens the dialog on a clone.
class CSmartListDlg {
 public:
  // How Add takes the selected source rows. Rows of a tree's listing are only copies, whose
  // originals the last two look up.
  enum class AddMode { kStandIns, kClones, kStandInsForOriginals, kClonesOfOriginals };

  // A pane that offers another object's children for adding.
  struct Source {
    CSmartObject* object = nullptr;   // With a tree, its listing object.
    CObjectTreeCtrl* tree = nullptr;  // Shown above the pane's list.
    AddMode add_mode = AddMode::kStandIns;
    bool sortable = false;
    int column_limit = 1;
    int pane_width = 120;
  };

  enum class Command {
    kEdit,
    kAdd,
    kCopy,
    kDelete,
    kReplace,
    kUp,
    kDown,
    kOpen,
    kSave,
    kProperties,
    kEditLinkObject,
    kHelp,
  };

  CSmartListDlg(ObjectEditor& editor, CSmartObject& object, const ChildListOptions& options = {});

  void SetTree(const Source& source);
  // An object that gets a button of its own.
  void SetLinkObject(CDumbObject& object) { link_object_ = &object; }

  // Background processes pause meanwhile, unless the options say otherwise.
  bool DoModal();
  void OnOK();

  CSmartObject& object() const { return object_; }
  const ChildListOptions& options() const { return options_; }
  const Source& source() const { return source_; }
  CDumbObject* link_object() const { return link_object_.get(); }
  CSmartListCtrl& list() { return list_; }
  CSmartListCtrl* source_list() { return source_list_ ? &*source_list_ : nullptr; }

  std::string GetTitle() const { return "Edit " + object_.GetName(); }
  std::string GetCountText() const;
  // What "Properties..." and "Details..." act on.
  CDumbObject& GetTarget() const;

  bool IsShown(Command command) const;
  bool IsEnabled(Command command) const;
  void Execute(Command command);

  // As the dialog's edit boxes hold them.
  std::string name_text;
  std::string description_text;

 private:
  CDumbObject* CurrentChild() const;
  void ReadTexts();
  void StoreTexts();
  void StoreTreeSelection() const;

  void EditTargetProperties();
  void AddNewChild();
  void AddSourceRows();
  void AddFromSource(CDumbObject& entry);
  void EditCurrent();
  void CopyCurrent();
  void DeleteSelected();
  void ReplaceSelected();
  void SelectRowOf(const CDumbObject* child);

  ObjectEditor& editor_;
  CSmartObject& object_;
  ChildListOptions options_;
  CSmartListCtrl list_;
  Source source_;
  std::optional<CSmartListCtrl> source_list_;
  WeakRef<CDumbObject> link_object_;
};

}  // namespace dravex
