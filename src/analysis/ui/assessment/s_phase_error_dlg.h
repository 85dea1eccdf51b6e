#pragma once

#include <memory>

#include <QDialog>

#include "analysis/assessment/fit_dx.h"
#include "report/graph/graph.h"

class QLineEdit;

namespace dravex {

// A read-only field for a fitted percentage or its standard deviation.
QLineEdit* MakePercentField(double percent, int decimals, const QString& accessible_name);

// S-Phase Error Analysis: the probability distribution of one S-phase fraction.
class CSPhaseErrorDlg final : public QDialog {
 public:
  CSPhaseErrorDlg(const CFitDX& diagnostics, SPhase phase, QWidget* parent);

 private:
  CGraph graph_;
  std::unique_ptr<QWidget> graph_window_;  // Must go before the graph that it paints.
};

}  // namespace dravex
