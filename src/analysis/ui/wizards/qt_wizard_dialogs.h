#pragma once

#include "analysis/wizards/wizard_dialogs.h"

namespace dravex {

// Runs the wizards' sheets and dialogs modally over the window in front.
class QtWizardDialogs final : public WizardDialogs {
 public:
  bool RunProlifSheet(ProlifSheet& sheet) override;
  bool RunSyncSheet(SyncSheet& sheet) override;
  SyncAdjustment AdjustG0G1Range(std::optional<int> peak_channel, int last_position) override;
};

}  // namespace dravex
