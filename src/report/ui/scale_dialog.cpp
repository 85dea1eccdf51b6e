/*
 * Builds the two graph scale dialogs as live editors of one private copy of the settings. A widget
 * writes through a reference into settings_ as soon as the user changes it, so nothing has to be
 * gathered when the dialog closes. The base constructor lays out both axis boxes; a subclass then
 * disables rows, adds its own options and calls Finish, which puts the option line, text and
 * buttons below. At OK the copy goes to the validator, and a complaint keeps the dialog open.
 */
#include "report/ui/scale_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/text/numbers.h"
#include "propertyui/ui/controls.h"

namespace dravex {

void ScaleDialog::Row::Disable() const {
  automatic->setEnabled(false);
  value->setEnabled(false);
}

ScaleDialog::ScaleDialog(const QString& title, const ScaleSettings& settings, Validator validate)
    : QDialog(DialogParent()),
      settings_(settings),
      validate_(validate),
      layout_(new QVBoxLayout(this)) {
  setWindowTitle(title);
  auto* x_box = new QGroupBox("&X-Axis");
  auto* y_box = new QGroupBox("&Y-Axis");
  auto* axes = new QHBoxLayout;
  layout_->addLayout(axes);
  axes->addWidget(x_box);
  axes->addWidget(y_box);
  // The rows must be bound to settings_, not to the constructor's argument: their handlers keep
  // the references for as long as the dialog lives.
  x_rows_ = FillAxis(*x_box, settings_.x);
  y_rows_ = FillAxis(*y_box, settings_.y);
}

ScaleDialog::AxisRows ScaleDialog::FillAxis(QGroupBox& box, AxisScale& scale) {
  box.setLayout(new QGridLayout);
  const AxisRows rows{AddRow(box, "Minimum:", scale.auto_minimum, scale.minimum),
                      AddRow(box, "Maximum:", scale.auto_maximum, scale.maximum)};
  AddRow(box, "Maj Tic Interval:", scale.auto_major, scale.major_tic_size);
  AddRow(box, "Num Minor Tics:", scale.auto_minor, scale.minor_tic_count);
  return rows;
}

ScaleDialog::Row ScaleDialog::AddRow(QGroupBox& box, const QString& caption, bool& automatic,
                                     int& value) {
  const QString name = box.title().remove('&') + ' ' + caption;
  auto* check = new QCheckBox("Auto");
  check->setChecked(automatic);
  check->setAccessibleName(name + " Auto");
  auto* edit = new QLineEdit(QString::number(value));
  edit->setAccessibleName(name);
  // At most nine digits, so the largest entry, 999999999, fits an int.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]{0,9}"), edit));
  edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance("000000000000"));
  connect(check, &QCheckBox::toggled, check, [&automatic](bool on) { automatic = on; });
  // textEdited fires for typing only. Unticking Auto here also sets `automatic` to false through
  // the handler above.
  connect(edit, &QLineEdit::textEdited, edit, [check, &value](const QString& text) {
    value = StrToInt(FromQt(text));
    check->setChecked(false);
  });

  auto& grid = static_cast<QGridLayout&>(*box.layout());
  const int line = grid.rowCount();
  grid.addWidget(MakeCaption(caption, edit), line, 0);
  grid.addWidget(check, line, 1);
  grid.addWidget(edit, line, 2);
  return {check, edit};
}

QCheckBox* ScaleDialog::MakeOption(const QString& text, bool& value) {
  auto* check = new QCheckBox(text);
  check->setChecked(value);
  connect(check, &QCheckBox::toggled, this, [&value](bool on) { value = on; });
  return check;
}

// The text is made once by the caller, so it does not follow later edits.
void ScaleDialog::Finish(const std::vector<QWidget*>& options, const std::string& information) {
  auto* line = new QHBoxLayout;
  layout_->addLayout(line);
  for (QWidget* option : options) line->addWidget(option);
  line->addStretch();
  layout_->addWidget(MakePlainLabel(information));
  layout_->addWidget(MakeButtonBox(*this));
}

void ScaleDialog::accept() {
  if (const std::optional<std::string> complaint = validate_(settings_)) {
    return ShowMessageBox({*complaint, "Validation Error"});
  }
  QDialog::accept();
}

CScale1PDialog::CScale1PDialog(const ScaleSettings& settings)
    : ScaleDialog("Edit 1P Graphics", settings, Validate1P) {
  y_rows_.minimum.Disable();

  auto* zoom = new QComboBox;
  for (int factor = 1; factor <= kMaxYZoomFactor; ++factor)
    zoom->addItem(QString("X%1").arg(factor));
  // Must come before the index is set: a stored factor of 0 would ask for index -1. The correction
  // goes into settings_, so it is also what OK hands back.
  if (settings_.y_zoom_factor < 1 || settings_.y_zoom_factor > kMaxYZoomFactor)
    settings_.y_zoom_factor = 1;
  zoom->setCurrentIndex(settings_.y_zoom_factor - 1);
  zoom->setEnabled(settings_.y.auto_maximum);
  connect(zoom, &QComboBox::currentIndexChanged, this,
          [this](int index) { settings_.y_zoom_factor = index + 1; });
  // The zoom factor is open only while the Y maximum is automatic, so typing a maximum also greys
  // it out.
  connect(y_rows_.maximum.automatic, &QCheckBox::toggled, zoom, &QWidget::setEnabled);

  Finish({MakeCaption("Y &Zoom Factor", zoom), zoom, MakeOption("&Smooth", settings_.smooth)},
         DescribeResolution1P(settings_));
}

CScale2PDialog::CScale2PDialog(const ScaleSettings& settings)
    : ScaleDialog("Edit 2P Graphics", settings, Validate2P) {
  // The rows are copied, but they hold pointers, so the real widgets are disabled.
  for (const Row& row : {x_rows_.minimum, x_rows_.maximum, y_rows_.minimum, y_rows_.maximum})
    row.Disable();
  Finish({MakeOption("&Enhance", settings_.enhance), MakeOption("&Rainbow", settings_.rainbow),
          MakeOption("&Smooth", settings_.smooth)},
         DescribeResolution2P(settings_));
}

}  // namespace dravex
