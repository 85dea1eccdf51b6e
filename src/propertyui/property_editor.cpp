/*
 * Drives an edit from filling the dialog to applying it. The steps are chained with &&, so
 * cancelling or a failed validation leaves ApplyPropertyDialog uncalled and returns false.
 */
#include "propertyui/property_editor.h"

#include "propertyui/lists/smart_list_dlg.h"
#include "propertyui/pages/edit_property_dlg.h"
#include "propertyui/pages/edit_property_tree_dlg.h"

namespace dravex {

bool PropertyEditor::ShowProperties(CDumbObject& object) {
  if (object.GetFlagProperty(property::kEditPropertyTree)) {
    CEditPropertyTreeDlg dialog(*this, object);
    object.FillPropertyDialog(dialog);
    // The object shown last validates its own rows, while applying goes to the object the dialog
    // was opened for.
    return dialog.DoModal() && dialog.ReadSelectedObject() && object.ApplyPropertyDialog(dialog);
  }
  CEditPropertyDlg dialog(*this, &object);
  object.FillPropertyDialog(dialog);
  return dialog.DoModal() && object.ValidatePropertyDialog(dialog) &&
         object.ApplyPropertyDialog(dialog);
}

bool PropertyEditor::ShowChildList(CSmartObject& object, const ChildListOptions& options) {
  return CSmartListDlg(*this, object, options).DoModal();
}

}  // namespace dravex
