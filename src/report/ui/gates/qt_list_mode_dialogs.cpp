/*
 * Runs the list mode dialogs modally, unless the program is unattended: then no dialog is built
 * and the call returns at once. From ChooseParameter, an empty result means that the user
 * cancelled.
 */
#include "report/ui/gates/qt_list_mode_dialogs.h"

#include "datafiles/ui/choose_parameter_dlg.h"
#include "platform/qt/dialogs.h"
#include "report/ui/gates/define_gates_dlg.h"

namespace dravex {

std::optional<int> QtListModeDialogs::ChooseParameter(CFMListMode& reader, int preselected) {
  if (IsUnattended()) return preselected;
  CChooseParameterDlg dialog(reader, preselected, editor_, DialogParent());
  if (!RunDialog(dialog)) return std::nullopt;
  return dialog.selected();
}

void QtListModeDialogs::DefineGates(CFMListMode& reader) {
  if (IsUnattended()) return;
  CDefineGatesDlg dialog(reader, DialogParent());
  RunDialog(dialog);
}

}  // namespace dravex
