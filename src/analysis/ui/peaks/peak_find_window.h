#pragma once

#include <array>

#include <QDialog>

#include "analysis/peaks/peak_find_dlg.h"

class QLabel;
class QSlider;

namespace dravex {

// The window of CPeakFindDlg: the preview above, a row for each slider below it, each with its
// value, the verdict on the peak under the mouse and what that peak measures.
class PeakFindWindow final : public QDialog {
 public:
  PeakFindWindow(CPeakFindDlg& dialog, QWidget* parent);

 private:
  struct SliderControls {
    QSlider* slider = nullptr;
    QLabel* value = nullptr;
    QLabel* verdict = nullptr;
    QLabel* measured = nullptr;
  };

  QWidget* MakeSliders();
  QLayout* MakeButtons();
  // Shows what the dialog now holds: the slider positions, their texts and the preview.
  void Refresh();

  CPeakFindDlg& dialog_;
  QWidget* preview_;
  QLabel* state_;
  std::array<SliderControls, CPeakFindDlg::kSliders.size()> rows_;
};

}  // namespace dravex
