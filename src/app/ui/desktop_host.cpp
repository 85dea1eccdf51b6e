/*
 * Passes status texts to whichever writer is set, dropping them while there is none, and gathers
 * the desktop's services into one host scope.
 */
#include "app/ui/desktop_host.h"

#include <QApplication>
#include <QCursor>

namespace dravex {

void DesktopStatus::SetPaneText(int pane, std::string_view text) {
  if (writer_) writer_(pane, text);
}

// Qt stacks override cursors, so nested waits need one EndWait each.
void DesktopStatus::BeginWait() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void DesktopStatus::EndWait() { QApplication::restoreOverrideCursor(); }

DesktopHost::DesktopHost()
    : scope_({prompts_, profile_, clock_, events_, status_, shell_, folders_}) {
  profile_.SetFailureReporter([this](const std::string& text) { prompts_.Tell({.text = text}); });
}

}  // namespace dravex
