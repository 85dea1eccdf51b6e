/*
 * Edits a copy of the model colours in a dialog. The list shows one row for each component, and
 * the slider and the colour button apply to the selected rows. Changes go straight into colors_
 * and the row's swatch is then redrawn from it, so the list holds no colour data of its own.
 */
#include "report/ui/colors_dialog.h"

#include <utility>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/font_dialog.h"
#include "platform/qt/painter_surface.h"
#include "propertyui/ui/controls.h"

namespace dravex {
namespace {

constexpr QSize kSwatchSize(36, 16);
constexpr int kUnitsPerSwatchPixel = 10;

// Drawn as the report draws it.
QIcon Swatch(const CColorListItem& item, double density) {
  // The pixmap has the screen's real pixels, and the ratio set next lets the painter go on
  // counting in logical ones.
  QPixmap pixmap(kSwatchSize * density);
  pixmap.setDevicePixelRatio(density);
  pixmap.fill(Qt::white);
  {
    // The block ends the painter before the pixmap is handed to the icon.
    QPainter painter(&pixmap);
    painter.scale(1.0 / kUnitsPerSwatchPixel, 1.0 / kUnitsPerSwatchPixel);
    // One pixel less each way leaves room for the right and bottom outline: 35 by 15 pixels, or
    // 350 by 150 units.
    const QSize units = (kSwatchSize - QSize(1, 1)) * kUnitsPerSwatchPixel;
    PainterSurface(painter, Surface::Medium::kScreen)
        .DrawRectangle({0, 0, units.width(), units.height()}, HatchedBrush(item.color, item.hatch),
                       Pen{});
  }
  QIcon icon(pixmap);
  // Without a pixmap for the selected state, Qt would tint the swatch in a selected row and
  // falsify its colour.
  icon.addPixmap(pixmap, QIcon::Selected);
  return icon;
}

// Marks only the components that are chosen.
class ComponentList final : public QListWidget {
  void focusInEvent(QFocusEvent* event) override {
    // Goes first, since the base class can make a row current that the user has not chosen.
    QListWidget::focusInEvent(event);
    UnmarkUnchosenRow(*this);
  }
};

}  // namespace

CColorsDialog::CColorsDialog(ModelColors colors)
    : QDialog(DialogParent()),
      colors_(std::move(colors)),
      list_(new ComponentList),
      hatch_(new QSlider(Qt::Horizontal)) {
  setWindowTitle("Edit Colors");
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setIconSize(kSwatchSize);
  for (const CColorListItem& item : colors_.items) {
    list_->addItem(ToQt(item.name));
    // A row's number is also its index in colors_.items. Sorting or filtering the list would break
    // that link.
    ShowSwatch(list_->count() - 1);
  }
  // Range and value are set before the signal is connected. Otherwise SetHatch could run with
  // nothing selected and show its message while the dialog is being built.
  hatch_->setRange(static_cast<int>(Hatch::kSolid), static_cast<int>(Hatch::kDiagonalCross));
  hatch_->setValue(hatch_->minimum());
  hatch_->setPageStep(1);
  hatch_->setTickPosition(QSlider::TicksBelow);
  connect(hatch_, &QSlider::valueChanged, this, &CColorsDialog::SetHatch);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Moving the slider to show a row's hatch would otherwise call SetHatch and write that hatch
    // into the selected rows.
    const QSignalBlocker only_showing(hatch_);
    // The row is -1 when there is no current item.
    if (row >= 0) hatch_->setValue(colors_.items[row].hatch);
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeCaption("&Model Components", list_));
  layout->addWidget(list_, 1);
  layout->addWidget(MakePlainLabel("Select components, then adjust the hatch or choose a color."));
  auto* line = new QHBoxLayout;
  layout->addLayout(line);
  line->addWidget(MakeCaption("&Hatch:", hatch_));
  line->addWidget(hatch_, 1);
  AddButton(*line, "&Color...", [this] { ChooseColor(); });
  layout->addWidget(MakeAttributes());

  QDialogButtonBox* buttons = MakeButtonBox(*this);
  connect(buttons->addButton("&Reset All", QDialogButtonBox::ResetRole), &QPushButton::clicked,
          this, [this] {
            // Closes the dialog as accepted, with the flag telling the reset apart from ordinary
            // edits.
            colors_.reset_all = true;
            accept();
          });
  layout->addWidget(buttons);
  resize(sizeHint().expandedTo({380, 440}));
}

QWidget* CColorsDialog::MakeAttributes() {
  auto* mode = new QComboBox;
  mode->addItems({"Transparent", "Opaque"});
  // Index 0 is transparent and 1 opaque, as in the handler below, so the order of the items
  // matters.
  mode->setCurrentIndex(colors_.opaque ? 1 : 0);
  mode->setAccessibleName("Draw mode");
  connect(mode, &QComboBox::currentIndexChanged, this,
          [this](int index) { colors_.opaque = index == 1; });
  auto* box = new QGroupBox("Model &Attributes");
  (new QVBoxLayout(box))->addWidget(mode);
  return box;
}

std::vector<int> CColorsDialog::SelectedRows() {
  std::vector<int> rows;
  for (int row = 0; row < list_->count(); ++row) {
    if (list_->item(row)->isSelected()) rows.push_back(row);
  }
  // Tells the user here, so callers just have to cope with an empty result.
  if (rows.empty()) ShowMessageBox({"Please select items to edit."});
  return rows;
}

void CColorsDialog::ChooseColor() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  // The dialog opens with the colour of the topmost selected row, and the choice then goes to all
  // selected rows.
  const std::optional<Color> color = RunColorDialog(this, colors_.items[rows.front()].color);
  if (!color) return;
  for (const int row : rows) {
    colors_.items[row].color = *color;
    ShowSwatch(row);
  }
}

void CColorsDialog::SetHatch(int hatch) {
  // With nothing selected the loop does not run, and no hatch changes although the slider has
  // moved.
  for (const int row : SelectedRows()) {
    colors_.items[row].hatch = hatch;
    ShowSwatch(row);
  }
}

void CColorsDialog::ShowSwatch(int row) {
  list_->item(row)->setIcon(Swatch(colors_.items[row], devicePixelRatio()));
}

}  // namespace dravex
