#include <gmock/gmock.h>

#include <QProcess>

#include "support/test_document.h"
#include "system/ui/other_programs.h"

namespace dravex {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

class Embedding : public testing::Test {
 protected:
  Embedding() {
    TestDocument analysed;
    EXPECT_TRUE(analysed.OpenAndAnalyze());
    report_ = home_.Write("embedded.dvx", analysed.doc().WriteReport());
  }

  // The container's next line on its standard output.
  std::string NextLine(QProcess& container) {
    WaitUntil([&] { return container.canReadLine() || container.state() == QProcess::NotRunning; });
    return QString::fromUtf8(container.readLine()).trimmed().toStdString();
  }

  PrivateBus bus_;
  TemporaryFolder home_;
  Path report_;
};

TEST_F(Embedding, TheContainerEditsTheReportInPlaceSavesItAndLoadsItAgain) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "A container needs a display.";
  QProcess container;
  PrepareProcess(container, bus_, home_.path());
  container.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const auto file = [&](const char* name) { return ToQt(home_ / name); };
  container.start(TestContainerPath(), {"--dravex", ProgramPath(), "--report", ToQt(report_),
                                        "--out", file("saved.dvx"), "--picture", file("page.wmf")});
  ASSERT_TRUE(container.waitForStarted());

  EXPECT_EQ(NextLine(container), "loaded 1");
  EXPECT_EQ(NextLine(container), "extent 7620 10160");
  EXPECT_THAT(NextLine(container), StartsWith("picture "));
  // A placeable metafile.
  EXPECT_EQ(home_.Read("page.wmf").substr(0, 4), "\xD7\xCD\xC6\x9A");
  const std::string active = NextLine(container);
  ASSERT_THAT(active, StartsWith("active "));
  int x = 0;
  int y = 0;
  ASSERT_EQ(std::sscanf(active.c_str(), "active %d %d", &x, &y), 2);

  // Drags the histogram graph down and to the right, as a user would, inside the container.
  const auto run = [](const QStringList& arguments) {
    return QProcess::execute("xdotool", arguments) == 0;
  };
  QThread::msleep(1500);
  const QString from_x = QString::number(x + 250);
  const QString from_y = QString::number(y + 250);
  EXPECT_TRUE(run({"mousemove", from_x, from_y, "mousedown", "1"}));
  for (int step = 1; step <= 10; ++step) {
    run({"mousemove", QString::number(x + 250 + 12 * step), QString::number(y + 250 + 8 * step)});
  }
  EXPECT_TRUE(run({"mouseup", "1"}));
  QThread::msleep(800);
  if (const QByteArray shot = qgetenv("DRAVEX_SCREENSHOT"); !shot.isEmpty()) {
    run({"key", "--clearmodifiers", "shift"});
    QProcess::execute("import", {"-window", "root", QString::fromUtf8(shot)});
  }

  container.write("save\n");
  EXPECT_EQ(NextLine(container), "saved 1 changed 1");
  EXPECT_EQ(NextLine(container), "reloaded 1");
  EXPECT_EQ(NextLine(container), "edit kept 1");
  ASSERT_TRUE(WaitUntil([&] { return container.state() == QProcess::NotRunning; }));
  EXPECT_EQ(container.exitCode(), 0);
  EXPECT_NE(home_.Read("saved.dvx"), home_.Read("embedded.dvx"));
}

}  // namespace
}  // namespace dravex
