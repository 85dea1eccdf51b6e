// The real program with its wizards: their menus, their sheets and their floating bars.
#include <gmock/gmock.h>

#include <string>

#include "support/curves.h"
#include "support/desktop_session.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using namespace std::chrono_literals;

TEST(WizardSystemTest, AUserBuildsAProliferationModelAndQuitsTheWizard) {
  const TemporaryFolder home;
  const TemporaryFolder data;
  // The first figures fall by 19.19 each time (200, 180.81, 161.62) while the last ones double,
  // which gives evenly spaced peaks that grow from one generation to the next.
  data.Write(
      "generations.fcs",
      CountListText(RoundedGaussians({{200, 4, 1000}, {180.81, 4, 2000}, {161.62, 4, 4000}})));

  DesktopSession session(home.path());
  // This folder holds a single file, so the first data file can only be the one written above.
  session.StartProgram(DRAVEX_PROGRAM, data.path());
  ASSERT_TRUE(session.LogInAndOpenTheFirstDataFile());
  ASSERT_TRUE(session.WaitForWindow("Untitled* - Dravex")) << session.WindowTitles();

  ASSERT_TRUE(session.ChooseFromMenu("alt+p", "c"));
  ASSERT_TRUE(session.WaitForWindow("Proliferation Wizard")) << session.WindowTitles();
  // The names only label the pictures; Ctrl+Tab moves on after each picture is taken, so their
  // order must follow that of the tabs.
  for (const char* tab : {"start", "parent", "generations", "other"}) {
    session.Screenshot(std::string("system_prolif_") + tab);
    session.Keys("ctrl+Tab");
  }
  session.Keys("Return");
  // The wizard's bar floats while the wizard is active.
  ASSERT_TRUE(session.WaitForWindow("Wizard")) << session.WindowTitles();
  session.Screenshot("system_prolif_analyzed");

  // The wizard's bar has come up since, so the main window is made active again before its menu is
  // used by keyboard.
  ASSERT_TRUE(session.Activate("Untitled* - Dravex")) << session.WindowTitles();
  ASSERT_TRUE(session.ChooseFromMenu("alt+p", "q"));
  ASSERT_TRUE(session.WaitForWindow("Quitting Wizard")) << session.WindowTitles();
  session.Keys("Return");
  EXPECT_TRUE(WaitUntil([&] { return !session.IsShown("Wizard"); }, 30s))
      << "the wizard's bar stayed among " << session.WindowTitles();

  ASSERT_TRUE(session.Activate("Untitled* - Dravex")) << session.WindowTitles();
  ASSERT_TRUE(session.ChooseFromMenu("alt+s", "c"));
  ASSERT_TRUE(session.WaitForWindow("Synchronization Wizard")) << session.WindowTitles();
  session.Screenshot("system_sync_wizard");
  // Escape leaves this wizard without building a model; the main window must then still be there.
  session.Keys("Escape");
  ASSERT_TRUE(session.WaitForWindow("Untitled* - Dravex")) << session.WindowTitles();
  session.StopProgram();
}

}  // namespace
}  // namespace dravex
