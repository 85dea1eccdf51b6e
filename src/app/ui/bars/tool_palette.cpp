/*
 * Builds a three-column palette of buttons that borrow their text, icon and state from the shared
 * command actions. It starts docked but hidden. Follow shows or hides it, and the first showing
 * floats it at the report's right edge, after which its position is left alone.
 */
#include "app/ui/bars/tool_palette.h"

#include <algorithm>
#include <utility>

#include <QGridLayout>
#include <QMainWindow>
#include <QToolButton>

#include "platform/text/numbers.h"

namespace dravex {

CToolPalette::CToolPalette(QMainWindow& frame, const CommandActions& actions)
    : QDockWidget("Tools", &frame) {
  using enum CommandId;
  constexpr int kColumns = 3;
  constexpr int kIconSize = 22;

  auto* buttons = new QWidget;
  auto* grid = new QGridLayout(buttons);
  grid->setContentsMargins(3, 3, 3, 3);
  grid->setSpacing(2);
  grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  for (const CommandId id :
       {kInsertText, kEditEquations, kInsertKeywords, kInsertLine, kInsertArrow, kInsertRectangle,
        kInsertEllipse, kInsertYZoomGraph, kInsertXZoomGraph}) {
    auto* button = new QToolButton;
    button->setDefaultAction(&actions[id]);
    button->setIconSize({kIconSize, kIconSize});
    button->setAutoRaise(true);
    // The count before adding is the new button's index: the fifth button gets 4, so row 1, column
    // 1.
    const int position = grid->count();
    grid->addWidget(button, position / kColumns, position % kColumns);
  }
  setWidget(buttons);
  setAttribute(Qt::WA_ShowWithoutActivating);
  frame.addDockWidget(Qt::RightDockWidgetArea, this);
  hide();
}

void CToolPalette::Follow(bool wanted) {
  if (std::exchange(wanted_, wanted) == wanted) return;
  constexpr double kThirdDown = 1.0 / 3;
  if (wanted && !std::exchange(placed_, true)) FloatAtRightEdge(*this, kThirdDown);
  setVisible(wanted);
}

void FloatAtRightEdge(QDockWidget& bar, double down) {
  constexpr int kClearOfScrollBars = 30;
  const auto& frame = static_cast<const QMainWindow&>(*bar.parentWidget());
  const QRect report = frame.centralWidget()->geometry();
  bar.setFloating(true);
  // The bar takes its final size first, since its width and height go into the position below.
  bar.adjustSize();
  // With a report 800 high, a bar of 200 and `down` 0.5, room is 540 and the bar's top lies 30 +
  // 270 = 300 below the report's. A bar too tall for the report gives room 0 and starts 30 below
  // the top.
  const int room = std::max(report.height() - bar.height() - 2 * kClearOfScrollBars, 0);
  const QPoint corner(report.right() - bar.width() - kClearOfScrollBars,
                      report.top() + kClearOfScrollBars + TruncateToInt(room * down));
  // The corner is in the frame's coordinates, while a floating bar is a window placed in screen
  // coordinates.
  bar.move(frame.mapToGlobal(corner));
}

}  // namespace dravex
