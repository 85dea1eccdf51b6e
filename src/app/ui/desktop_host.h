#pragma once

#include <functional>

#include "datafiles/ui/dialog_prompts.h"
#include "platform/host/host.h"
#include "platform/qt/desktop_shell.h"
#include "platform/qt/qt_event_loop.h"

namespace dravex {

// The wait cursor, and the status bar's texts while there is a status bar.
class DesktopStatus final : public StatusTexts {
 public:
  using PaneWriter = std::function<void(int pane, std::string_view text)>;

  void SetPaneWriter(PaneWriter writer) { writer_ = std::move(writer); }

  void SetPaneText(int pane, std::string_view text) override;
  void BeginWait() override;
  void EndWait() override;

 private:
  PaneWriter writer_;
};

// Hands in the real outside world for as long as it lives: the user's folders, the clock, dialogs.
class DesktopHost {
 public:
  DesktopHost();

  DesktopStatus& status() { return status_; }

 private:
  Folders folders_ = Folders::ForCurrentUser();
  DialogPrompts prompts_;
  Profile profile_{folders_.ProfileFile()};
  SystemClock clock_;
  QtEventLoop events_;
  DesktopStatus status_;
  DesktopShell shell_;
  HostScope scope_;
};

}  // namespace dravex
