/*
 * Runs a property dialog around the grid's rows. DoModal opens the editors, waits for the
 * subclass's Run and closes the editors again, leaving the rows in place for the caller to read.
 * The edited object is optional, and its hooks are skipped when there is none.
 */
#include "propertyui/pages/edit_property_dlg_base.h"

#include "platform/text/numbers.h"
#include "propertyui/shell_opener.h"

namespace dravex {

CEditPropertyDlgBase::CEditPropertyDlgBase(ObjectEditor& editor, CDumbObject* object)
    : editor_(editor), object_(object), object_name_(object ? object->GetName() : std::string()) {}

std::string CEditPropertyDlgBase::GetTitle() const {
  return title_.empty() ? PropertiesTitleFor(object_name_) : title_;
}

void CEditPropertyDlgBase::OnHelp() const {
  if (object_) CShellOpener::ShowHelpPage(Format("p_%s", object_->GetTypeName()));
}

void CEditPropertyDlgBase::Refill() {
  if (object_) ShowRowsOf(object());
}

void CEditPropertyDlgBase::ShowRowsOf(CDumbObject* source) {
  RemoveAllRows();
  if (source) source->FillPropertyDialog(*this);
  Fill();
}

bool CEditPropertyDlgBase::DoModal() {
  OnInitDialog();
  // When OnOK refuses the early close, the dialog runs as usual.
  const bool confirmed = (close_at_once_ && OnOK()) || Run();
  CloseEditors();
  return confirmed;
}

void CEditPropertyDlgBase::OnInitDialog() {
  Fill();
  // Fill resets the selection to -1, so the initial row has to be selected after it.
  if (initial_row_ >= 0) SelectRow(initial_row_);
}

bool CEditPropertyDlgBase::OnOK() {
  if (!ValidateAll()) {
    editor_.ShowRowErrors(error_lines());
    // The editors still hold what was typed, so the corrected values are put back into them.
    CommitAll();
    return false;
  }
  OnRowsValid();
  return !object_ || object_->CanClosePropertyDialog(*this);
}

std::string PropertiesTitleFor(const std::string& name) {
  return name.empty() ? "Edit Properties" : "Edit Properties for " + name;
}

}  // namespace dravex
