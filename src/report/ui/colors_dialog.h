#pragma once

#include <vector>

#include <QDialog>

#include "report/graph/model_colors.h"

class QListWidget;
class QSlider;

namespace dravex {

// "Edit Colors": the components with a swatch each, their hatch and colour, and the draw mode.
class CColorsDialog final : public QDialog {
 public:
  explicit CColorsDialog(ModelColors colors);

  const ModelColors& colors() const { return colors_; }

 private:
  QWidget* MakeAttributes();
  // Says so when there are none.
  std::vector<int> SelectedRows();
  void ChooseColor();
  void SetHatch(int hatch);
  void ShowSwatch(int row);

  ModelColors colors_;
  QListWidget* list_;
  QSlider* hatch_;
};

}  // namespace dravex
