#pragma once

#include "analysis/assessment/assessment_dialogs.h"

namespace dravex {

// Runs each dialog modally over the window in front.
class QtAssessmentDialogs final : public AssessmentDialogs {
 public:
  std::optional<CutOffTable> EditCutOffs(const CutOffTable& table) override;
  ReminderChoice RemindToSetCutOffs(const std::string& tissue) override;
  void ShowFitDiagnostics(const CFitDX& diagnostics) override;
};

}  // namespace dravex
