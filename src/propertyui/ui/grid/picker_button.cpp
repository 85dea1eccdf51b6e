/*
 * Draws colour swatches and runs the pickers behind a push button. The setters store a mode along
 * with the value, and Open, which a click calls, branches on that mode to the colour dialog, the
 * swatch menu or the font dialog. An accepted choice goes back through the code that shows a
 * value, so the icon or the sample text follows it. The closing handler runs after that, even if
 * the user cancelled.
 */
#include "propertyui/ui/grid/picker_button.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QPainter>

#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr QSize kSwatchSize(24, 14);

QIcon SwatchIcon(Color color, const QWidget& shown_on) {
  // Sized in device pixels so that the swatch stays sharp: at a ratio of 2, 24 by 14 becomes 48 by
  // 28.
  QPixmap swatch(kSwatchSize * shown_on.devicePixelRatio());
  swatch.fill(ToQColor(color));
  QPainter painter(&swatch);
  painter.setPen(Qt::black);
  // A one-pixel outline reaches one pixel past the rectangle's width and height, so without the
  // adjustment the right and bottom edges would fall outside the pixmap.
  painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
  painter.end();
  return {swatch};
}

}  // namespace

CColorMenu::CColorMenu(const std::vector<Color>& colors, QWidget& owner) : QMenu(&owner) {
  for (const Color color : colors) addAction(SwatchIcon(color, owner), ToQColor(color).name());
}

int CColorMenu::Show() {
  const QWidget* owner = parentWidget();
  // exec gives null when the menu is dismissed. No action matches that, so indexOf returns -1.
  return static_cast<int>(actions().indexOf(exec(owner->mapToGlobal(owner->rect().center()))));
}

CPickerButton::CPickerButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  // In a dialog, Enter would otherwise press this button when it has the focus, in place of the
  // default button.
  setAutoDefault(false);
  setIconSize(kSwatchSize);
  SetColor(kBlack);
  connect(this, &QPushButton::clicked, this, &CPickerButton::Open);
}

void CPickerButton::SetColor(Color color) {
  mode_ = Mode::kColor;
  color_ = color;
  setIcon(SwatchIcon(color, *this));
}

void CPickerButton::SetSwatches(std::vector<Color> swatches, int selected) {
  mode_ = Mode::kSwatches;
  swatches_ = std::move(swatches);
  SelectSwatch(selected);
}

void CPickerButton::SelectSwatch(int index) {
  // Turns away the -1 of a dismissed menu, which leaves the earlier swatch in place.
  if (!IsIndexOf(swatches_, index)) return;
  swatch_index_ = index;
  color_ = swatches_[index];
  setIcon(SwatchIcon(color_, *this));
}

void CPickerButton::SetPickedFont(const QFont& font, Color color) {
  mode_ = Mode::kFont;
  picked_font_ = font;
  color_ = color;
  setIcon({});

  // The sample keeps the button's size.
  QFont sample = font;
  sample.setPointSizeF(fontInfo().pointSizeF());
  setFont(sample);
  QPalette colors = palette();
  colors.setColor(QPalette::ButtonText, ToQColor(color));
  setPalette(colors);
}

void CPickerButton::Open() {
  changed_ = true;
  switch (mode_) {
    case Mode::kColor:
      PickColor();
      break;
    case Mode::kSwatches:
      SelectSwatch(CColorMenu(swatches_, *this).Show());
      break;
    case Mode::kFont:
      PickFont();
      break;
  }
  if (on_closed_) on_closed_();
}

void CPickerButton::PickColor() {
  QColorDialog dialog(ToQColor(color_), this);
  if (RunDialog(dialog)) SetColor(FromQt(dialog.currentColor()));
}

void CPickerButton::PickFont() {
  QFontDialog dialog(picked_font_, this);
  if (RunDialog(dialog)) SetPickedFont(dialog.currentFont(), color_);
}

CIconButton::CIconButton(const QIcon& icon, int size, const QString& name) {
  setIcon(icon);
  setIconSize({size, size});
  setAccessibleName(name);
}

}  // namespace dravex
