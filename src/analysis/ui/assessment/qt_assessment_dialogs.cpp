/*
 * Implements the assessment's dialog interface with Qt windows, turning each dialog's outcome into
 * a plain return value. The reminder alone has a second path, through the host's prompts, for
 * unattended runs.
 */
#include "analysis/ui/assessment/qt_assessment_dialogs.h"

#include "analysis/ui/assessment/fit_diagnostics_dlg.h"
#include "analysis/ui/assessment/s_cut_offs_dlg.h"
#include "analysis/ui/assessment/s_phase_assessment_dlg.h"
#include "platform/host/host.h"
#include "platform/qt/dialogs.h"

namespace dravex {

std::optional<CutOffTable> QtAssessmentDialogs::EditCutOffs(const CutOffTable& table) {
  SCutOffsDlg dialog(table, DialogParent());
  // An empty result tells the caller that the user cancelled, as opposed to accepting an unchanged
  // table.
  if (!RunDialog(dialog)) return std::nullopt;
  return dialog.table();
}

ReminderChoice QtAssessmentDialogs::RemindToSetCutOffs(const std::string& tissue) {
  if (IsUnattended()) {
    // Whoever reads the script's output should learn of it too.
    const auto choice = Host().prompts.ChooseOption(CSPhaseAssessmentDlg::Question(tissue));
    // The index of the chosen item is taken as the enumerator, so Question must list its items in
    // the order of ReminderChoice. No choice means a later reminder.
    return choice ? static_cast<ReminderChoice>(*choice) : ReminderChoice::kRemindLater;
  }
  CSPhaseAssessmentDlg dialog(tissue, DialogParent());
  return RunDialog(dialog) ? dialog.choice() : ReminderChoice::kRemindLater;
}

void QtAssessmentDialogs::ShowFitDiagnostics(const CFitDX& diagnostics) {
  FitDiagnosticsDlg dialog(diagnostics, DialogParent());
  RunDialog(dialog);
}

}  // namespace dravex
