#pragma once

#include <optional>

#include <QTest>

#include "app/dravex_app.h"
#include "app/ui/window/main_frame.h"
#include "support/test_document.h"

namespace dravex {

// The program and its main window, made as a start in `mode` makes them, around the test
// document's scripted dialogs.
class MainWindowRig : public TestDocument {
 protected:
  explicit MainWindowRig(LaunchMode mode) {
    document.reset();
    app.emplace(Services(mode));
    frame.emplace(*app);
  }

  void ShowFrame() {
    frame->show();
    static_cast<void>(QTest::qWaitForWindowExposed(&*frame));
  }

  std::optional<CDravexApp> app;
  std::optional<CMainFrame> frame;
};

}  // namespace dravex
