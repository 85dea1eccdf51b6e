// A container embeds a report, has it edited in place in its own window, and saves it.

#include <gmock/gmock.h>

#include <QDBusConnectionInterface>
#include <QTest>

#include "support/test_document.h"
#include "system/ui/other_programs.h"

namespace dravex {
namespace {

using testing::StartsWith;

class EmbeddingSystem : public testing::Test {
 protected:
  EmbeddingSystem() {
    TestDocument analysed;
    EXPECT_TRUE(analysed.OpenAndAnalyze());
    report_ = folder_ / "embedded.dvx";
    ReplaceFile(report_, analysed.doc().WriteReport());
  }

  // The container's next line on its standard output.
  static std::string NextLine(QProcess& container) {
    (void)QTest::qWaitFor(
        [&] { return container.canReadLine() || container.state() == QProcess::NotRunning; },
        60'000);
    return QString::fromUtf8(container.readLine()).trimmed().toStdString();
  }

  static bool Xdotool(const QStringList& arguments) {
    return QProcess::execute("xdotool", arguments) == 0;
  }

  // The places of the program's shown windows, as xdotool gives them.
  static std::string ShownWindows() {
    QProcess xdotool;
    xdotool.start("xdotool", {"search", "--onlyvisible", "--classname", "^dravex$",
                              "getwindowgeometry", "--shell", "%@"});
    xdotool.waitForFinished();
    return xdotool.readAllStandardOutput().toStdString();
  }

  ProgramWorld world_;
  Path folder_ = world_.Folder("reports");
  Path report_;
};

TEST_F(EmbeddingSystem, TheContainerEditsTheReportInPlaceSavesItAndLoadsItAgain) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "A container needs a display.";
  QProcess container;
  PrepareProcess(container, world_);
  container.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  container.start(TestContainerPath(),
                  {"--dravex", DRAVEX_PROGRAM, "--report", ToQt(report_), "--out",
                   ToQt(folder_ / "saved.dvx"), "--picture", ToQt(folder_ / "page.wmf")});
  ASSERT_TRUE(container.waitForStarted());

  EXPECT_EQ(NextLine(container), "loaded 1");
  EXPECT_EQ(NextLine(container), "extent 7620 10160");
  EXPECT_THAT(NextLine(container), StartsWith("picture "));
  EXPECT_EQ(AsChars(ReadFile(folder_ / "page.wmf")).substr(0, 4), "\xD7\xCD\xC6\x9A");
  const std::string active = NextLine(container);
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  ASSERT_EQ(std::sscanf(active.c_str(), "active %d %d %d %d", &x, &y, &width, &height), 4)
      << active;

  // The user drags the histogram graph down and to the right, inside the container's window, once
  // the report is shown there: a press before that goes to the container.
  const std::string place = Format("X=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d\n", x, y, width, height);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return ShownWindows().find(place) != std::string::npos; }, 30'000))
      << "the report was never shown at " << active << " but at " << ShownWindows();
  const auto at = [&](int dx, int dy) {
    return QStringList{QString::number(x + dx), QString::number(y + dy)};
  };
  EXPECT_TRUE(Xdotool(QStringList{"mousemove"} + at(250, 250) + QStringList{"mousedown", "1"}));
  for (int step = 1; step <= 10; ++step)
    Xdotool(QStringList{"mousemove"} + at(250 + 12 * step, 250 + 8 * step));
  EXPECT_TRUE(Xdotool({"mouseup", "1"}));

  // Then makes the report smaller by the handle at its bottom right, and the container hears of
  // it. The program takes the pointer's events in turn, so the drag has been handled by then.
  EXPECT_TRUE(Xdotool(QStringList{"mousemove"} + at(width - 4, height - 4) +
                      QStringList{"mousedown", "1"}));
  for (int step = 1; step <= 10; ++step)
    Xdotool(QStringList{"mousemove"} + at(width - 4 - 6 * step, height - 4 - 4 * step));
  EXPECT_TRUE(Xdotool({"mouseup", "1"}));
  EXPECT_EQ(NextLine(container), Format("resized 0 0 %d %d", width - 60, height - 40));
  if (const QString shot = qEnvironmentVariable("DRAVEX_SCREENSHOT"); !shot.isEmpty()) {
    QProcess::execute("import", {"-window", "root", shot});
  }

  container.write("save\n");
  EXPECT_EQ(NextLine(container), "saved 1 changed 1");
  EXPECT_EQ(NextLine(container), "reloaded 1");
  EXPECT_EQ(NextLine(container), "edit kept 1");
  const QStringList servers = QString::fromStdString(NextLine(container)).split(' ');
  ASSERT_EQ(servers.size(), 3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return container.state() == QProcess::NotRunning; }, 30'000));
  EXPECT_EQ(container.exitCode(), 0);

  // The servers go with their container.
  QDBusConnection bus = world_.bus.Connect();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return !bus.interface()->isServiceRegistered(servers[1]).value() &&
               !bus.interface()->isServiceRegistered(servers[2]).value();
      },
      30'000));
  PrivateBus::Disconnect(bus);
}

}  // namespace
}  // namespace dravex
