#pragma once

#include "analysis/wizards/prolif_wizard.h"

namespace dravex {

// The Proliferation Wizard's sheet, over the window in front; true for "Analyze".
bool RunProlifWizardDlg(ProlifSheet& sheet);

}  // namespace dravex
