#pragma once

#include <vector>

#include <QDialog>

#include "report/graph/scale_settings.h"

class QCheckBox;
class QGroupBox;
class QVBoxLayout;

namespace dravex {

// What the two graph dialogs share: the window and the tics of both axes, checked at OK.
class ScaleDialog : public QDialog {
 public:
  const ScaleSettings& settings() const { return settings_; }
  void accept() override;

 protected:
  using Validator = std::optional<std::string> (*)(const ScaleSettings&);

  // The boxes of one value.
  struct Row {
    QCheckBox* automatic;
    QWidget* value;
    void Disable() const;
  };
  struct AxisRows {
    Row minimum;
    Row maximum;
  };

  ScaleDialog(const QString& title, const ScaleSettings& settings, Validator validate);

  QCheckBox* MakeOption(const QString& text, bool& value);
  // Completes the dialog with a line of options and the information text.
  void Finish(const std::vector<QWidget*>& options, const std::string& information);

  ScaleSettings settings_;
  AxisRows x_rows_;
  AxisRows y_rows_;

 private:
  static AxisRows FillAxis(QGroupBox& box, AxisScale& scale);
  static Row AddRow(QGroupBox& box, const QString& caption, bool& automatic, int& value);

  Validator validate_;
  QVBoxLayout* layout_;
};

class CScale1PDialog final : public ScaleDialog {
 public:
  explicit CScale1PDialog(const ScaleSettings& settings);
};

class CScale2PDialog final : public ScaleDialog {
 public:
  explicit CScale2PDialog(const ScaleSettings& settings);
};

}  // namespace dravex
