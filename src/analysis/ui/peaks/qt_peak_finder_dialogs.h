#pragma once

#include "analysis/peaks/peak_find_dlg.h"

namespace dravex {

// Runs the "Peak Finder" dialog modally over the window in front.
class QtPeakFinderDialogs final : public PeakFinderDialogs {
 public:
  bool Run(CPeakFindDlg& dialog) override;
};

}  // namespace dravex
