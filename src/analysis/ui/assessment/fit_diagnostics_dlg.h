#pragma once

#include <QDialog>

#include "analysis/assessment/fit_dx.h"

namespace dravex {

// Fit Diagnostics: the six graded measures with their explanations, the S-phase fractions with
// their errors, and the assessment.
class FitDiagnosticsDlg final : public QDialog {
 public:
  FitDiagnosticsDlg(const CFitDX& diagnostics, QWidget* parent);

 private:
  QWidget* MakeGrades();
  QWidget* MakeSPhases();
  QWidget* MakeAssessment();

  const CFitDX& diagnostics_;
};

}  // namespace dravex
