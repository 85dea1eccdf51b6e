/*
 * Keeps sliders, labels and a live preview in step with a CPeakFindDlg, which holds all the
 * settings; the window only borrows it and stores no values of its own. A slider move, a button
 * click or a mouse move that the dialog reports as a change goes to the dialog first. Refresh then
 * reads positions, texts and state back into the widgets and schedules a repaint. The dialog
 * object must therefore outlive the window, as it does in Run, where the window is a local.
 */
#include "analysis/ui/peaks/peak_find_window.h"

#include <functional>
#include <utility>

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "analysis/ui/peaks/qt_peak_finder_dialogs.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/painter_surface.h"

namespace dravex {
namespace {

// The preview is drawn in page units at this many to a pixel: its graph's fonts and pens are in
// page units, and come out at a size that reads well on the screen.
constexpr double kUnitsPerPixel = 10.0;
// In pixels. At 10 units to a pixel the dialog has at least 5600 by 2600 page units to draw in.
constexpr QSize kPreviewSize(560, 260);
constexpr int kValueDigits = 8;

// Draws the dialog's preview and passes the mouse to it.
class PeakPreview final : public QWidget {
 public:
  PeakPreview(CPeakFindDlg& dialog, std::function<void()> on_selection)
      : dialog_(dialog), on_selection_(std::move(on_selection)) {
    setMinimumSize(kPreviewSize);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Without tracking, Qt sends move events only while a button is held, and hovering over a peak
    // would select nothing.
    setMouseTracking(true);
    setAccessibleName("Peak preview");
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    // The dialog lays out in page units and the painter shrinks them: a widget 560 pixels wide is
    // drawn as 5600 units and scaled by 0.1.
    painter.scale(1.0 / kUnitsPerPixel, 1.0 / kUnitsPerPixel);
    PainterSurface surface(painter, Surface::Medium::kScreen);
    dialog_.Draw(surface, {ToUnits(width()), ToUnits(height())});
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    // Converted just as the size in paintEvent, so the mouse meets the coordinates that Draw used:
    // pixel (12, 30) becomes (120, 300). The callback runs only when the dialog returns true,
    // which spares a refresh on the other moves.
    if (dialog_.OnMouseMove({ToUnits(at.x()), ToUnits(at.y())})) on_selection_();
  }

 private:
  static int ToUnits(int pixels) { return static_cast<int>(pixels * kUnitsPerPixel); }

  CPeakFindDlg& dialog_;
  std::function<void()> on_selection_;
};

}  // namespace

PeakFindWindow::PeakFindWindow(CPeakFindDlg& dialog, QWidget* parent)
    : QDialog(parent),
      dialog_(dialog),
      preview_(new PeakPreview(dialog, [this] { Refresh(); })),
      state_(new QLabel) {
  setWindowTitle("Peak Finder");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(preview_, 1);
  layout->addWidget(MakeSliders());
  layout->addLayout(MakeButtons());
  // Has to come last: it writes to the controls in rows_, whose pointers are null until
  // MakeSliders has filled them.
  Refresh();
}

QWidget* PeakFindWindow::MakeSliders() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  // Room for eight digits, so that the columns keep their width while texts change or go empty.
  const int digits = kValueDigits * fontMetrics().horizontalAdvance('0');
  for (std::size_t index = 0; index < CPeakFindDlg::kSliders.size(); ++index) {
    const CPeakFindDlg::Slider which = CPeakFindDlg::kSliders[index];
    const CPeakFindDlg::SliderRow row = dialog_.Row(which);
    SliderControls& controls = rows_[index];
    controls.slider = new QSlider(Qt::Horizontal);
    // Set before the signal is connected. A range that excludes 0 changes the slider's value, and
    // the handler would then call Refresh while later rows still have null controls.
    controls.slider->setRange(row.minimum, row.maximum);
    // The ampersand only marks the shortcut key in the label, so a screen reader should not get
    // it.
    controls.slider->setAccessibleName(ToQt(row.label).remove('&'));
    controls.value = new QLabel;
    controls.verdict = new QLabel;
    controls.measured = new QLabel;
    controls.value->setMinimumWidth(digits);
    controls.verdict->setMinimumWidth(digits / 2);
    controls.measured->setMinimumWidth(digits);
    auto* label = new QLabel(ToQt(row.label));
    // The shortcut in the label's text moves the focus to its buddy, the slider.
    label->setBuddy(controls.slider);

    const int line = static_cast<int>(index);
    grid->addWidget(label, line, 0);
    grid->addWidget(controls.slider, line, 1);
    grid->addWidget(controls.value, line, 2);
    grid->addWidget(controls.verdict, line, 3);
    grid->addWidget(controls.measured, line, 4);
    // Each step filters the peaks again, so the markers follow the slider while it is dragged.
    connect(controls.slider, &QSlider::valueChanged, this, [this, which](int position) {
      dialog_.MoveSlider(which, position);
      Refresh();
    });
  }
  // Spare width goes to the sliders, not to the text columns.
  grid->setColumnStretch(1, 1);
  return box;
}

QLayout* PeakFindWindow::MakeButtons() {
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Settings:"));
  row->addWidget(state_);
  row->addStretch(1);
  auto* reset = new QPushButton("&Reset");
  auto* new_file = new QPushButton("&New file...");
  for (QPushButton* button : {reset, new_file}) {
    // Push buttons in a QDialog are auto-default, so Enter could otherwise trigger a reset or the
    // file button.
    button->setAutoDefault(false);
    row->addWidget(button);
  }
  connect(reset, &QPushButton::clicked, this, [this] {
    dialog_.Reset();
    Refresh();
  });
  connect(new_file, &QPushButton::clicked, this, [this] {
    dialog_.NewFile();
    Refresh();
  });
  row->addWidget(MakeButtonBox(*this));
  return row;
}

void PeakFindWindow::Refresh() {
  for (std::size_t index = 0; index < rows_.size(); ++index) {
    const CPeakFindDlg::SliderRow row = dialog_.Row(CPeakFindDlg::kSliders[index]);
    SliderControls& controls = rows_[index];
    {
      // Setting the position from the dialog is no move of the user's.
      const QSignalBlocker quiet(controls.slider);
      // With signals on, a changed position would run the valueChanged handler, which calls
      // MoveSlider and then Refresh again from inside this loop.
      controls.slider->setValue(row.position);
    }
    controls.value->setText(ToQt(row.value));
    controls.verdict->setText(ToQt(row.verdict));
    controls.measured->setText(ToQt(row.measured));
  }
  state_->setText(ToQt(dialog_.StateText()));
  // Only schedules a paint, so several refreshes in quick succession can share one.
  preview_->update();
}

bool QtPeakFinderDialogs::Run(CPeakFindDlg& dialog) {
  PeakFindWindow window(dialog, DialogParent());
  return RunDialog(window);
}

}  // namespace dravex
