#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/wizards/synch_wizard.h"

namespace dravex {

// Each sheet runs the script given for it and ends with "Analyze", unless `analyze` is off.
struct ScriptedWizardDialogs final : WizardDialogs {
  bool RunProlifSheet(ProlifSheet& sheet) override {
    if (prolif) prolif(sheet);
    return analyze;
  }
  bool RunSyncSheet(SyncSheet& sheet) override {
    if (sync) sync(sheet);
    return analyze;
  }
  SyncAdjustment AdjustG0G1Range(std::optional<int> peak_channel, int last_position) override {
    offered.emplace_back(peak_channel, last_position);
    return adjustment;
  }

  std::function<void(ProlifSheet&)> prolif;
  std::function<void(SyncSheet&)> sync;
  bool analyze = true;
  SyncAdjustment adjustment = SyncAdjustment::kMoveRange;
  std::vector<std::pair<std::optional<int>, int>> offered;
};

}  // namespace dravex
