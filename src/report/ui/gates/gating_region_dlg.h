#pragma once

#include <functional>

#include <QDialog>

#include "report/gates/report_gate_plot.h"

class QCheckBox;
class QPushButton;

namespace dravex {

class CPlotWnd;

// Lets the user draw a gate's region on its plot, and set the plot's colours. Every change is made
// to the plot at once.
class CGatingRegionDlg final : public QDialog {
 public:
  CGatingRegionDlg(ReportGatePlot& plot, QWidget* parent);

 private:
  void RedrawPlot();
  void ShowPlotSettings();
  QWidget* MakeShapeGroup();
  QWidget* MakeColorGroup();
  QPushButton* MakeButton(const char* text, const char* tip, std::function<void()> action);
  void ChooseColor(Color current, const std::function<void(Color)>& apply);
  void ChangeLevel(int step);
  void CopyPlot();

  CRegion& region_;
  CDragGraph& object_;
  CGraph& graph_;
  CPlotWnd* plot_window_;
  QWidget* legend_ = nullptr;
  QCheckBox* enhance_ = nullptr;
  QPushButton* raise_level_ = nullptr;
  QPushButton* lower_level_ = nullptr;
};

}  // namespace dravex
