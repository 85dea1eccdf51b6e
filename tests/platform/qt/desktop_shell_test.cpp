#include "platform/qt/desktop_shell.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_host.h"

namespace dravex {
namespace {

// Without a program for it a page cannot be shown nor a report sent, and the caller must hear of
// it: the desktop's tools run on their own and their failure would go unseen.
TEST(DesktopShell, WhatNoProgramCanTakeFails) {
  const TemporaryFolder desktop;
  for (const char* variable :
       {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
    setenv(variable, desktop.path().c_str(), 1);
  unsetenv("XDG_CURRENT_DESKTOP");
  DesktopShell shell;
  EXPECT_FALSE(shell.SendMail(desktop.Write("report.dvx", "report")));
  EXPECT_FALSE(shell.Open(desktop.Write("page.htm", "<html><body>Help</body></html>")));
  EXPECT_FALSE(shell.Open("https://example.org/"));
}

}  // namespace
}  // namespace dravex
