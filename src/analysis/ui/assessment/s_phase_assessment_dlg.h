#pragma once

#include <string>

#include <QDialog>

#include "analysis/assessment/assessment_dialogs.h"
#include "platform/host/prompts.h"

class QButtonGroup;

namespace dravex {

// Reminds the user that the cut-offs of the current tissue are still the program's examples.
class CSPhaseAssessmentDlg final : public QDialog {
 public:
  // Its title, its first sentence and its options. The tissue's name may be empty.
  static Choice Question(const std::string& tissue);

  CSPhaseAssessmentDlg(const std::string& tissue, QWidget* parent);

  ReminderChoice choice() const;

 private:
  QButtonGroup* options_;
};

}  // namespace dravex
