// scripts/run, as a newcomer starts it: with no argument it shows the example report.
#include <gmock/gmock.h>

#include <cstdlib>

#include "support/desktop_session.h"
#include "support/samples.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using namespace std::chrono_literals;

TEST(RunScriptTest, WithNoArgumentOpensTheExampleReport) {
  // The program of this build, rather than one that the script would build.
  setenv("DRAVEX_PROGRAM", DRAVEX_PROGRAM, 1);
  const TemporaryFolder home;
  DesktopSession session(home.path());
  session.StartProgram(SourceFolder() / "scripts/run", home.path());
  ASSERT_TRUE(session.WaitForWindow("User Login")) << session.WindowTitles();
  session.Type("Newcomer");
  session.Keys("Return");
  EXPECT_TRUE(session.WaitForWindow("tumour.dvx - Dravex")) << session.WindowTitles();
  session.Screenshot("run_example_report");
}

}  // namespace
}  // namespace dravex
