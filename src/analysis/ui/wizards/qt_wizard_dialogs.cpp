#include "analysis/ui/wizards/qt_wizard_dialogs.h"

#include "analysis/ui/wizards/prolif_pages.h"
#include "analysis/ui/wizards/sync_pages.h"
#include "platform/qt/dialogs.h"

namespace dravex {

bool QtWizardDialogs::RunProlifSheet(ProlifSheet& sheet) { return RunProlifWizardDlg(sheet); }

bool QtWizardDialogs::RunSyncSheet(SyncSheet& sheet) { return RunSyncWizardDlg(sheet); }

// It has no Cancel; closing it stops the analysis, which changes nothing.
SyncAdjustment QtWizardDialogs::AdjustG0G1Range(std::optional<int> peak_channel,
                                                int last_position) {
  CSyncAdjustDlg dialog(peak_channel, last_position, DialogParent());
  return RunDialog(dialog) ? dialog.choice() : SyncAdjustment::kStop;
}

}  // namespace dravex
