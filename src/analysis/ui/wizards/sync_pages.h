#pragma once

#include <optional>

#include <QDialog>

#include "analysis/wizards/synch_wizard.h"

class QButtonGroup;

namespace dravex {

// The Synchronization Wizard's sheet, over the window in front; true for "Analyze".
bool RunSyncWizardDlg(SyncSheet& sheet);

// Sync Wizard Adjustment: what to do about a G0-G1 peak that has left its range.
class CSyncAdjustDlg final : public QDialog {
 public:
  // Without a peak there is nothing to move the range to.
  CSyncAdjustDlg(std::optional<int> peak_channel, int last_position, QWidget* parent);

  SyncAdjustment choice() const;

 private:
  QButtonGroup* choices_;
};

}  // namespace dravex
