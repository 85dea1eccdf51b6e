/*
 * Builds a dock window of insertion buttons and shows or hides it as the main window asks. The
 * buttons take their state from the shared command actions, so they need no updating here. It
 * starts docked and hidden, and floats from the first time it is wanted.
 */
#include "app/ui/tool_palette.h"

#include <utility>

#include <QGridLayout>
#include <QMainWindow>
#include <QToolButton>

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
    // Counted before the button is added, so the fourth button has position 3 and goes to row 1,
    // column 0.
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
  // Placed only once, so later showings keep the place the user gave it.
  if (wanted && !std::exchange(placed_, true)) {
    constexpr int kClearOfScrollBar = 30;
    const QWidget& frame = *parentWidget();
    setFloating(true);
    adjustSize();
    move(
        frame.mapToGlobal(QPoint(frame.width() - width() - kClearOfScrollBar, frame.height() / 3)));
  }
  setVisible(wanted);
}

}  // namespace dravex
