/*
 * Lays out a stretching message label and six panes of a minimum width, kept in order in one
 * vector so that a pane's number is its index. Text is set and read through that index, and a
 * number out of range throws.
 */
#include "app/ui/bars/frame_status_bar.h"

#include <QLabel>

#include "platform/host/status.h"
#include "platform/qt/convert.h"

namespace dravex {

FrameStatusBar::FrameStatusBar() {
  constexpr int kPadding = 8;
  const auto add_pane = [this] {
    QLabel* pane = panes_.emplace_back(new QLabel);
    pane->setTextFormat(Qt::PlainText);
    pane->setContentsMargins(kPadding, 0, kPadding, 0);
    return pane;
  };
  // A long message is cut off rather than widening the window; "Ready" at least is always read.
  QLabel* message = add_pane();
  message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  message->setMinimumWidth(fontMetrics().horizontalAdvance("Ready") + 3 * kPadding);
  addPermanentWidget(panes_.back(), 1);

  // These texts are only measured, to give panes 1 to 6 a fitting minimum width; they are not
  // shown.
  for (const char* typical : {"a data file of some length.fcs", "Report 100 of 100", "AutoDebris",
                              "AutoAggs", "Rect", "Db off"}) {
    QLabel* pane = add_pane();
    pane->setFrameShape(QFrame::StyledPanel);
    pane->setMinimumWidth(fontMetrics().horizontalAdvance(typical) + 3 * kPadding);
    addPermanentWidget(pane);
  }
  SetPaneText(StatusTexts::kMessagePane, {});
}

void FrameStatusBar::SetPaneText(int pane, std::string_view text) {
  const QString shown = pane == StatusTexts::kMessagePane && text.empty() ? "Ready" : ToQt(text);
  QLabel& label = *panes_.at(pane);
  if (label.text() == shown) return;
  label.setText(shown);
  // Paints at once, so a message is seen even if the program stays busy and doesn't return to the
  // event loop.
  label.repaint();
}

QString FrameStatusBar::PaneText(int pane) const { return panes_.at(pane)->text(); }

}  // namespace dravex
