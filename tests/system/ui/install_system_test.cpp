// `cmake --install` into a folder of its own gives a program that runs from there: the desktop and
// the session bus start it by its installed name, and its Help finds the installed pages.

#include <gmock/gmock.h>

#include <cstdlib>
#include <memory>

#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QTest>

#include "platform/text/numbers.h"
#include "support/desktop_session.h"
#include "support/test_host.h"
#include "system/ui/running_program.h"

namespace dravex {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::MatchesRegex;

// The tests share one prefix through statics and only read from it, so their order does not
// matter. A test that changed an installed file would change it for those that run after it.
class InstalledProgram : public testing::Test {
 protected:
  // One install serves all the tests of a run.
  static void SetUpTestSuite() {
    prefix_ = std::make_unique<TemporaryFolder>();
    QProcess install;
    // With both channels merged, the one read below also holds cmake's errors, which SetUp prints
    // when the install failed.
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(DRAVEX_CMAKE, {"--install", DRAVEX_BUILD_DIR, "--prefix",
                                 QString::fromStdString(prefix_->path().native())});
    install.waitForFinished(120'000);
    install_output_ = install.readAll().toStdString();
    installed_ = install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
  }
  static void TearDownTestSuite() { prefix_.reset(); }

  // A fatal failure in SetUp keeps the test body from running, so a failed install is reported
  // with its output in each test instead of as a string of missing files.
  void SetUp() override { ASSERT_TRUE(installed_) << install_output_; }

  static Path Installed(const std::string& name) { return prefix_->path() / name; }
  // A file that cannot be read gives empty text, so the caller's comparison fails and the test
  // carries on to its other checks.
  static std::string Text(const std::string& name) {
    return std::string(AsChars(TryReadFile(Installed(name)).value_or(Bytes())));
  }
  static std::string Program() { return Installed("bin/dravex").native(); }

  static inline std::unique_ptr<TemporaryFolder> prefix_;
  static inline std::string install_output_;
  static inline bool installed_ = false;
};

TEST_F(InstalledProgram, IsRegisteredWithTheDesktopByItsInstalledName) {
  EXPECT_TRUE(IsRegularFile(Installed("share/icons/hicolor/scalable/apps/dravex.svg")));
  const std::string entry = Text("share/applications/dravex.desktop");
  // The line breaks at both ends make this match a whole line: "TryExec=" does not count, nor does
  // a longer argument list. Installed under /tmp/x, the line must be "Exec=/tmp/x/bin/dravex %f".
  EXPECT_THAT(entry, HasSubstr("\nExec=" + Program() + " %f\n"));
  EXPECT_THAT(entry, HasSubstr("\nIcon=dravex\n"));
  EXPECT_THAT(entry, HasSubstr("\nMimeType=application/x-dravex-report;\n"));
  const std::string mime = Text("share/mime/packages/dravex.xml");
  EXPECT_THAT(mime, HasSubstr(R"(<mime-type type="application/x-dravex-report">)"));
  EXPECT_THAT(mime, HasSubstr(R"(<glob pattern="*.dvx")"));
  // The service file is compared whole, since its Name and Exec lines decide which program the bus
  // starts for a caller.
  EXPECT_EQ(Text("share/dbus-1/services/Dravex.Document.service"),
            "[D-BUS Service]\nName=Dravex.Document\nExec=" + Program() + " -Automation\n");
  EXPECT_TRUE(IsRegularFile(Installed("share/dravex/help/drvx32.htm")));
}

TEST_F(InstalledProgram, IsStartedByTheBusForAScript) {
  ProgramWorld world;
  // The private bus does not search the install prefix, so the service file is put where it looks.
  // This has to happen before the first call to the service.
  ASSERT_TRUE(std::filesystem::copy_file(
      Installed("share/dbus-1/services/Dravex.Document.service"),
      Path(world.bus.services().toStdString()) / "Dravex.Document.service"));
  QDBusConnection client = world.bus.Connect();
  // Qt can only send a map of strings over the bus once this type is registered.
  qDBusRegisterMetaType<QMap<QString, QString>>();
  // What the bus starts lives in the world's home, and draws off screen.
  const QString home = world.home.path();
  // The bus starts the program, so the test has no QProcess whose environment it could set. The
  // variables go to the bus instead, ahead of the call that starts the program.
  QDBusMessage environment =
      QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "UpdateActivationEnvironment");
  environment << QVariant::fromValue(QMap<QString, QString>{{"HOME", home},
                                                            {"XDG_CONFIG_HOME", home + "/config"},
                                                            {"XDG_DATA_HOME", home + "/data"},
                                                            {"QT_QPA_PLATFORM", "offscreen"}});
  const QDBusMessage updated = client.call(environment);
  ASSERT_NE(updated.type(), QDBusMessage::ErrorMessage) << updated.errorMessage().toStdString();

  // Nothing has started the program yet: a message to a name without an owner makes the bus start
  // its service and deliver the call once the name is taken.
  const QDBusMessage version =
      RunningProgram::Call(client, "Dravex.Document", "/Dravex/Document", "Dravex.Document",
                           "ProcessEquation", {QString("[VERSION]")});
  ASSERT_FALSE(version.arguments().isEmpty());
  EXPECT_THAT(version.arguments().front().toString().toStdString(),
              MatchesRegex("[0-9]+\\.[0-9]+"));

  const QDBusReply<uint> pid = client.interface()->servicePid("Dravex.Document");
  ASSERT_TRUE(pid.isValid());
  std::error_code ignored;
  // The link /proc/<pid>/exe names the file that the process runs, so this tells the installed
  // program from the one in the build folder. If the link cannot be read, the path is empty and
  // the check fails without an exception.
  EXPECT_EQ(std::filesystem::read_symlink(Format("/proc/%u/exe", pid.value()), ignored).native(),
            Program());
  RunningProgram::Call(client, "Dravex.Document", "/Dravex/Document", "Dravex.Document", "Quit",
                       {});
  // The program is no child of the test, so its end is seen by its folder under /proc going away.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !IsFolder(Format("/proc/%u", pid.value())); }, 30'000));
}

TEST_F(InstalledProgram, HelpOpensTheInstalledPages) {
  // The desktop's browser is started through xdg-open, once xdg-mime has named one; this one notes
  // what it was given.
  const TemporaryFolder tools;
  const Path opened = tools.path() / "opened.txt";
  // The second argument picks the answer: "query filetype FILE" prints text/html, and "query
  // default text/html" prints browser.desktop.
  tools.Write(
      "xdg-mime",
      "#!/bin/sh\ncase \"$2\" in filetype) echo text/html ;; *) echo browser.desktop ;; esac\n");
  // Each call appends a line, so a page opened twice would show up as two lines and fail the match
  // at the end.
  tools.Write("xdg-open", "#!/bin/sh\necho \"$1\" >> '" + opened.native() + "'\n");
  for (const char* tool : {"xdg-mime", "xdg-open"}) {
    std::filesystem::permissions(tools.path() / tool, std::filesystem::perms::owner_all);
  }
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  setenv("PATH", (tools.path().native() + ":" + path).c_str(), 1);

  const TemporaryFolder home;
  DesktopSession session(home.path());
  session.StartProgram(Program(), home.path());
  ASSERT_TRUE(session.WaitForWindow("User Login")) << session.WindowTitles();
  session.Keys("alt+h");
  // The stand-in browser makes its file before it writes the line.
  ASSERT_TRUE(WaitUntil(
      [&] { return AsChars(TryReadFile(opened).value_or(Bytes())).ends_with('\n'); }, 30s))
      << "no page was opened; " << session.ProgramOutput();
  EXPECT_THAT(
      tools.Read("opened.txt"),
      MatchesRegex("(file://)?" + Installed("share/dravex/help/").native() + "p_[A-Za-z]+\\.htm\n"))
      << session.ProgramOutput();
}

}  // namespace
}  // namespace dravex
