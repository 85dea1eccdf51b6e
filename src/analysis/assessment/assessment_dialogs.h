#pragma once

#include <optional>
#include <string>

#include "analysis/assessment/s_cut_offs.h"

namespace dravex {

class CFitDX;

// In the order in which the reminder offers them.
enum class ReminderChoice { kSetNow, kRemindLater, kDisable };

// The dialogs of the fit diagnostics and of the S-phase assessment.
class AssessmentDialogs {
 public:
  virtual ~AssessmentDialogs() = default;

  // Nothing when cancelled.
  virtual std::optional<CutOffTable> EditCutOffs(const CutOffTable& table) = 0;
  virtual ReminderChoice RemindToSetCutOffs(const std::string& tissue) = 0;
  virtual void ShowFitDiagnostics(const CFitDX& diagnostics) = 0;
};

}  // namespace dravex
