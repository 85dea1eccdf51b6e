/*
 * Edits a tree of objects on one page that is refilled whenever the selection moves. Leaving an
 * object reads its rows back and removes them; entering the next one fills the page again if that
 * object has the property tree flag. The caller fills the first page before DoModal, so current_
 * starts as the root object.
 */
#include "propertyui/pages/edit_property_tree_dlg.h"

#include "platform/host/log.h"

namespace dravex {
namespace {

constexpr std::string_view kLogSubject = "EditPropertyTree";

}  // namespace

CEditPropertyTreeDlg::CEditPropertyTreeDlg(ObjectEditor& editor, CDumbObject& object)
    : CEditPropertyDlgBase(editor, &object), current_(&object) {}

void CEditPropertyTreeDlg::OnInitDialog() {
  LogTextText(kLogSubject, "OnInitDialog Start");
  CEditPropertyDlgBase::OnInitDialog();
  if (object()) tree_.Fill(*object());
  tree_.ExpandAll();
  // The handlers are set after the tree is filled and expanded, so that building it cannot read
  // back or remove the rows the caller has just added.
  tree_.WhenSelectionLeaves([this] { LeaveObject(); });
  tree_.WhenSelectionChanged([this] { EnterSelectedObject(); });
  LogTextText(kLogSubject, "OnInitDialog End");
}

CDumbObject* CEditPropertyTreeDlg::EditableObject() const {
  return current_ && current_->GetFlagProperty(property::kEditPropertyTree) ? current_.get()
                                                                            : nullptr;
}

bool CEditPropertyTreeDlg::ReadSelectedObject() {
  CDumbObject* editable = EditableObject();
  return editable && editable->ValidatePropertyDialog(*this);
}

std::string CEditPropertyTreeDlg::GetTitle() const {
  // Until the selection moves, a title or name set by the caller still applies.
  if (!selection_moved_) return CEditPropertyDlgBase::GetTitle();
  return PropertiesTitleFor(current_ ? current_->GetName() : std::string());
}

void CEditPropertyTreeDlg::Refill() {
  ShowRowsOf(EditableObject());
  tree_.Synchronize();
}

void CEditPropertyTreeDlg::OnRowsValid() {
  ReadSelectedObject();
  tree_.Synchronize();
}

void CEditPropertyTreeDlg::LeaveObject() {
  if (EditableObject()) {
    // The editors are read into the rows first, then the object takes the values from the rows.
    // Both must happen before RemoveAllRows, after which a lookup by caption finds nothing.
    ValidateAll();
    ReadSelectedObject();
    if (IsModified()) can_cancel_ = false;
  }
  RemoveAllRows();
  current_ = nullptr;
  tree_.Synchronize();
}

void CEditPropertyTreeDlg::EnterSelectedObject() {
  selection_moved_ = true;
  current_ = tree_.selected_object();
  ShowRowsOf(EditableObject());
}

}  // namespace dravex
