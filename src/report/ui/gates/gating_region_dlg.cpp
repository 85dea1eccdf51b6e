/*
 * Edits a gate's region and the colours of its plot, working directly on the objects of the
 * ReportGatePlot passed in. The buttons are built by MakeButton, which runs the action and then
 * RedrawPlot, so an action need only change the settings. Changes made in the plot's own dialog
 * come back the other way, through the callback to ShowPlotSettings. There is nothing to undo,
 * hence an OK button without Cancel. The plot must outlive the dialog.
 */
#include "report/ui/gates/gating_region_dlg.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>

#include "platform/host/status.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/text/numbers.h"
#include "report/ui/gates/plot_wnd.h"

namespace dravex {
namespace {

// The colours of the density levels, the lowest at the bottom.
class ColorLegend final : public QFrame {
 public:
  // Keeps a reference, not a copy, so a plain update() is enough to show changed levels. The
  // levels must outlive the widget.
  explicit ColorLegend(const ColorLevels& levels) : levels_(levels) {
    constexpr int kWidth = 28;
    setFrameShape(QFrame::Box);
    setFixedWidth(kWidth);
  }

 private:
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    const std::vector<Color> colors = levels_.Colors();
    // Gives the y of the lower edge of a band, counted from the bottom. Rounding the edges rather
    // than the band height leaves no gaps: with three colours in 100 pixels the edges lie 0, 33,
    // 67 and 100 above the bottom, so the bands are 33, 34 and 33 high.
    const auto edge = [&](int band) {
      const double height = static_cast<double>(band) * area.height() / SizeOf(colors);
      return area.top() + area.height() - RoundHalfAway(height);
    };
    int band = 0;
    for (const Color color : colors) {
      painter.fillRect(area.left(), edge(band + 1), area.width(), edge(band) - edge(band + 1),
                       ToQColor(color));
      ++band;
    }
  }

  const ColorLevels& levels_;
};

// The layout makes the new frame the widget's parent, so Qt deletes the widget along with it.
QFrame* InFrame(QWidget* widget) {
  auto* frame = new QFrame;
  frame->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins({});
  layout->addWidget(widget);
  return frame;
}

}  // namespace

CGatingRegionDlg::CGatingRegionDlg(ReportGatePlot& plot, QWidget* parent)
    : QDialog(parent),
      region_(plot.region()),
      object_(plot.object()),
      graph_(plot.object().graph()),
      plot_window_(new CPlotWnd(plot)) {
  setWindowTitle("Define Gating Region");
  auto* layout = new QGridLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(InFrame(plot_window_), 0, 0, 2, 1);
  layout->addWidget(MakeShapeGroup(), 0, 1);
  layout->addWidget(MakeColorGroup(), 1, 1);
  layout->setRowStretch(1, 1);

  QDialogButtonBox* buttons = MakeButtonBox(*this, QDialogButtonBox::Ok);
  buttons->addButton(MakeButton("&Copy", "Copy the plot as a picture", [this] { CopyPlot(); }),
                     QDialogButtonBox::ResetRole);
  layout->addWidget(buttons, 2, 0, 1, 2);
  buttons->button(QDialogButtonBox::Ok)->setFocus();
  // A step of 0 changes no level within the range; it sets the enabled state of the + and -
  // buttons, which MakeColorGroup must have created by now.
  ChangeLevel(0);
  plot_window_->SetPlotEditedCallback([this] { ShowPlotSettings(); });
}

// The plot's colours are drawn afresh from its settings, in the plot window and in the legend.
void CGatingRegionDlg::RedrawPlot() {
  object_.Refresh();
  legend_->update();
}

// "Edit 2P Graphics", which a double-click on the plot opens, has the same switch. The box is set
// only then: while Qt repaints it during a click, it is to keep the state that the click gave it.
void CGatingRegionDlg::ShowPlotSettings() {
  enhance_->setChecked(graph_.levels().enhance);
  legend_->update();
}

QPushButton* CGatingRegionDlg::MakeButton(const char* text, const char* tip,
                                          std::function<void()> action) {
  auto* button = new QPushButton(text);
  button->setToolTip(tip);
  // Keeps Enter for OK, even after one of these buttons was used.
  button->setAutoDefault(false);
  // The redraw follows the action whatever it did, so a cancelled colour choice or a copy redraws
  // as well.
  connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
    action();
    RedrawPlot();
  });
  return button;
}

QWidget* CGatingRegionDlg::MakeShapeGroup() {
  auto* group = new QGroupBox("Shape");
  auto* layout = new QVBoxLayout(group);
  const auto add = [&](const char* text, RegionShape shape) {
    layout->addWidget(MakeButton(text, "Replace the region by this shape",
                                 [this, shape] { region_.SetShape(shape); }));
  };
  add("&Ellipse", RegionShape::kEllipse);
  add("&Rectangle", RegionShape::kRectangle);
  add("&Triangle", RegionShape::kTriangle);
  return group;
}

QWidget* CGatingRegionDlg::MakeColorGroup() {
  ColorLevels& levels = graph_.levels();
  QPushButton* high = MakeButton("&High", "Color of the densest cells when Rainbow is off", [&] {
    ChooseColor(levels.end_color, [&](Color color) { levels.end_color = color; });
  });
  QPushButton* low = MakeButton("&Low", "Color of the sparsest cells when Rainbow is off", [&] {
    ChooseColor(levels.start_color, [&](Color color) { levels.start_color = color; });
  });
  QPushButton* background = MakeButton("&BG", "Background color", [this] {
    ChooseColor(graph_.background_color(),
                [&](Color color) { graph_.set_background_color(color); });
  });
  raise_level_ = MakeButton("+", "Reach the top color at lower counts", [this] { ChangeLevel(1); });
  lower_level_ =
      MakeButton("-", "Reach the top color at higher counts", [this] { ChangeLevel(-1); });
  enhance_ = new QCheckBox("Enhance &small pops");
  enhance_->setChecked(levels.enhance);
  // Uses clicked rather than toggled because setChecked, as called in ShowPlotSettings, does not
  // emit it. Only the user's own clicks write the setting.
  connect(enhance_, &QCheckBox::clicked, this, [this](bool checked) {
    graph_.levels().enhance = checked;
    RedrawPlot();
  });

  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {high, low, background}) buttons->addWidget(button);
  buttons->addStretch();
  for (QPushButton* button : {raise_level_, lower_level_}) buttons->addWidget(button);

  auto* group = new QGroupBox("Colors");
  auto* layout = new QGridLayout(group);
  legend_ = new ColorLegend(levels);
  layout->addWidget(legend_, 0, 0);
  layout->addLayout(buttons, 0, 1);
  layout->addWidget(enhance_, 1, 0, 1, 2);
  return group;
}

// Calls `apply` only if a colour was chosen; on Cancel the setting stays as it is. The caller's
// button does the redraw.
void CGatingRegionDlg::ChooseColor(Color current, const std::function<void(Color)>& apply) {
  if (const auto chosen = plot_window_->Dialogs().ChooseColor(current)) apply(*chosen);
}

void CGatingRegionDlg::ChangeLevel(int step) {
  int& level = graph_.levels().divisor;
  // Keeps the divisor from 1 to kMaxDivisor. At either end the button that would lead further is
  // disabled: at 1, a step of -1 would be clamped back to 1, so "-" is off.
  level = std::clamp(level + step, 1, ColorLevels::kMaxDivisor);
  raise_level_->setEnabled(level < ColorLevels::kMaxDivisor);
  lower_level_->setEnabled(level > 1);
}

void CGatingRegionDlg::CopyPlot() {
  const WaitCursor wait;
  // If no bitmap could be rendered, the clipboard keeps what it holds.
  if (auto bitmap = object_.RenderBitmap(plot_window_->GetDisplay())) {
    QtClipboard().Set({.bitmap = std::move(bitmap)});
  }
}

}  // namespace dravex
