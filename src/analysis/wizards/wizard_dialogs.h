#pragma once

#include <functional>
#include <optional>

#include "datafiles/data.h"

namespace dravex {

class CFindPeaks;
class CModel;
class KeywordLineSink;
class ProlifSheet;
class SyncSheet;

// What a wizard builds on, handed in by the document.
struct WizardWork {
  CModel& model;
  KeywordLineSink& keywords;
  const CFindPeaks& peaks;
  // The document's, which the "Open..." button of the Start pages may fill anew.
  const CData& histogram;
  std::function<void()> choose_data_file;

  int channels() const { return histogram.channels(); }
  // The edges of the data window place the debris and the aggregates.
  int first_shown_channel() const { return histogram.first_channel(); }
  int last_shown_channel() const { return histogram.last_channel(); }
};

// Sync Wizard Adjustment, in the order in which it offers them.
enum class SyncAdjustment { kMoveRange, kLockG0G1, kStop };

// The wizards' windows. Each sheet is shown modally; true when the user pressed "Analyze".
class WizardDialogs {
 public:
  virtual ~WizardDialogs() = default;

  virtual bool RunProlifSheet(ProlifSheet& sheet) = 0;
  virtual bool RunSyncSheet(SyncSheet& sheet) = 0;
  // `peak_channel` is missing when no valid peak is left to move the range to.
  virtual SyncAdjustment AdjustG0G1Range(std::optional<int> peak_channel, int last_position) = 0;
};

}  // namespace dravex
