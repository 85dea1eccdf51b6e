#pragma once

#include <string_view>
#include <vector>

#include <QStatusBar>

class QLabel;

namespace dravex {

// A message that takes the room there is, and the information panes right of it.
class FrameStatusBar final : public QStatusBar {
 public:
  FrameStatusBar();

  // Pane 0 is the message, which reads "Ready" while there is none.
  void SetPaneText(int pane, std::string_view text);
  QString PaneText(int pane) const;

 private:
  std::vector<QLabel*> panes_;
};

}  // namespace dravex
