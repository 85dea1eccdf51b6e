/*
 * Lets the user pick a font and a colour in modal dialogs. RunFontDialog builds a FontDialog from
 * the initial font, runs it through RunDialog and reads Chosen() if it was accepted. The controls
 * hold the choices, except the colour, which is kept in color_; a change to any of them leads to
 * UpdateSample, which refreshes the sample text and the colour swatch. RunColorDialog serves both
 * the button inside the font dialog and callers from outside.
 */
#include "platform/qt/font_dialog.h"

#include <cmath>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr int kMaxPoints = 720;
constexpr QSize kSwatchSize(40, 14);
constexpr QSize kSampleSize(340, 80);

// Reports name faces that this computer may only have a substitute for; those stay on offer.
QStringList FacesIncluding(const std::string& face) {
  QStringList faces = QFontDatabase::families();
  faces << ToQt(face) << ToQt(GetDefaultFontFace());
  // Duplicates are compared with case, so a face spelled in another case than the installed family
  // stays as an entry of its own.
  faces.removeDuplicates();
  faces.sort(Qt::CaseInsensitive);
  return faces;
}

// Qt's own font dialog has no colour, and would replace a face that is not installed.
class FontDialog final : public QDialog {
 public:
  FontDialog(QWidget* parent, const StyledFont& initial);

  StyledFont Chosen() const;

 private:
  QLayout* MakeForm();
  QWidget* MakeSample();
  QCheckBox* AddSwitch(QLayout& row, const char* text, bool checked);
  void ChooseColor();
  void UpdateSample();

  Font initial_;
  Color color_;
  // These widgets start without a parent. Adding them to the dialog's layouts makes them its
  // children, and they are deleted with it.
  QComboBox* face_ = new QComboBox;
  QSpinBox* points_ = new QSpinBox;
  QCheckBox* bold_ = nullptr;
  QCheckBox* italic_ = nullptr;
  QCheckBox* underline_ = nullptr;
  QCheckBox* strike_out_ = nullptr;
  QPushButton* color_button_ = new QPushButton("Choose...");
  QLabel* sample_ = new QLabel("AaBbYyZz 0123");
};

FontDialog::FontDialog(QWidget* parent, const StyledFont& initial)
    : QDialog(parent), initial_(initial.font), color_(initial.color) {
  setWindowTitle("Font");
  face_->addItems(FacesIncluding(initial_.face));
  // This selects an entry that exists, which is why FacesIncluding adds the face to the list.
  face_->setCurrentText(ToQt(initial_.face));
  // The range comes before the value, because a new spin box stops at 99 and would cut 120 down to
  // that.
  points_->setRange(1, kMaxPoints);
  points_->setSuffix(" pt");
  // A height may be negative, so its sign is dropped: minus 12 * kUnitsPerPoint shows as 12 pt. A
  // height of zero names no size, and the em size stands in. Results outside 1 to kMaxPoints are
  // moved to the nearest end by the spin box.
  const double height = initial_.height == 0 ? initial_.EmSize() : initial_.height;
  points_->setValue(RoundHalfAway(std::abs(height) / kUnitsPerPoint));
  // Otherwise Enter could press this button instead of OK.
  color_button_->setAutoDefault(false);
  color_button_->setIconSize(kSwatchSize);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(MakeForm());
  layout->addWidget(MakeSample(), 1);
  layout->addWidget(MakeButtonBox(*this));

  connect(face_, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
  connect(points_, &QSpinBox::valueChanged, this, [this] { UpdateSample(); });
  connect(color_button_, &QPushButton::clicked, this, [this] { ChooseColor(); });
  // The signals were connected after the initial values were set, so the first sample has to be
  // asked for. It needs the four check boxes that MakeForm creates.
  UpdateSample();
}

QLayout* FontDialog::MakeForm() {
  auto* style = new QHBoxLayout;
  bold_ = AddSwitch(*style, "&Bold", initial_.IsBold());
  italic_ = AddSwitch(*style, "&Italic", initial_.italic);
  auto* effects = new QHBoxLayout;
  underline_ = AddSwitch(*effects, "&Underline", initial_.underline);
  strike_out_ = AddSwitch(*effects, "Stri&keout", initial_.strike_out);

  auto* form = new QFormLayout;
  form->addRow("&Font:", face_);
  form->addRow("&Size:", points_);
  form->addRow("Style:", style);
  form->addRow("Effects:", effects);
  form->addRow("Colo&r:", color_button_);
  return form;
}

QCheckBox* FontDialog::AddSwitch(QLayout& row, const char* text, bool checked) {
  auto* box = new QCheckBox(text);
  // Checked before connecting, since UpdateSample reads all four boxes and some are still null
  // while the form is being made.
  box->setChecked(checked);
  connect(box, &QCheckBox::toggled, this, [this] { UpdateSample(); });
  row.addWidget(box);
  return box;
}

QWidget* FontDialog::MakeSample() {
  sample_->setAlignment(Qt::AlignCenter);
  sample_->setAutoFillBackground(true);
  sample_->setMinimumSize(kSampleSize);
  // The label's size hint grows with its font. Ignoring it keeps a sample of 720 points from
  // stretching the dialog; the minimum size still holds.
  sample_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* group = new QGroupBox("Sample");
  (new QVBoxLayout(group))->addWidget(sample_);
  return group;
}

void FontDialog::ChooseColor() {
  // Cancelling gives no colour, and the old one stays.
  color_ = RunColorDialog(this, color_).value_or(color_);
  UpdateSample();
}

void FontDialog::UpdateSample() {
  QFont font(face_->currentText(), points_->value());
  font.setBold(bold_->isChecked());
  font.setItalic(italic_->isChecked());
  font.setUnderline(underline_->isChecked());
  font.setStrikeOut(strike_out_->isChecked());
  sample_->setFont(font);

  QPalette colors = sample_->palette();
  // The white shows because MakeSample turned on the filling of the background.
  colors.setColor(QPalette::Window, Qt::white);
  colors.setColor(QPalette::WindowText, ToQColor(color_));
  sample_->setPalette(colors);

  QPixmap swatch(kSwatchSize);
  swatch.fill(ToQColor(color_));
  color_button_->setIcon(swatch);
}

StyledFont FontDialog::Chosen() const {
  // Starting from the initial font carries over what has no control here, such as the escapement
  // and pitch_and_family.
  Font font = initial_;
  font.face = FromQt(face_->currentText());
  // A negative height stands for the em size: 12 pt becomes minus 12 * kUnitsPerPoint, rounded.
  font.height = -RoundHalfAway(points_->value() * kUnitsPerPoint);
  font.width = 0;
  font.orientation = font.escapement;
  // The weight changes just when the box was switched, so a weight other than the two standard
  // ones survives if the user leaves Bold alone.
  if (bold_->isChecked() != font.IsBold()) {
    font.weight = bold_->isChecked() ? Font::kBoldWeight : Font::kNormalWeight;
  }
  font.italic = italic_->isChecked();
  font.underline = underline_->isChecked();
  font.strike_out = strike_out_->isChecked();
  return {font, color_};
}

}  // namespace

std::optional<StyledFont> RunFontDialog(QWidget* parent, const StyledFont& initial) {
  FontDialog dialog(parent, initial);
  if (!RunDialog(dialog)) return std::nullopt;
  return dialog.Chosen();
}

std::optional<Color> RunColorDialog(QWidget* parent, Color initial) {
  QColorDialog dialog(ToQColor(initial), parent);
  dialog.setWindowTitle("Color");
  if (!RunDialog(dialog)) return std::nullopt;
  return FromQt(dialog.currentColor());
}

}  // namespace dravex
