#include "platform/qt/desktop_shell.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_host.h"

namespace dravex {
namespace {

// Without a mail program the report cannot be sent, and the caller must hear of it: the mail
// tool itself runs on its own and its failure would go unseen.
TEST(DesktopShell, SendingMailWithoutAMailProgramFails) {
  const TemporaryFolder desktop;
  for (const char* variable :
       {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
    setenv(variable, desktop.path().c_str(), 1);
  unsetenv("XDG_CURRENT_DESKTOP");
  DesktopShell shell;
  EXPECT_FALSE(shell.SendMail(desktop.Write("report.dvx", "report")));
}

}  // namespace
}  // namespace dravex
