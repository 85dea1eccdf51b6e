// A companion program puts an object on the report page, fills it, hears what happens, and is
// started again when the report that holds its object is opened. One that is slow to answer is
// waited for as long as it shows that it is alive, and no longer.

#include <gmock/gmock.h>

#include <fstream>

#include <QDBusObjectPath>
#include <QTest>

#include "support/curves.h"
#include "system/ui/other_programs.h"

namespace dravex {
namespace {

using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;

constexpr const char* kNoAnswer =
    "Trivane did not answer, and is no longer told what happens to its object on the page.";

class CompanionSystem : public testing::Test {
 protected:
  CompanionSystem() {
    std::ofstream(data_ / "s1.asc")
        << CountListText(RoundedGaussians({{50, 2, 10000}, {100, 4, 1000}}));
    std::ofstream(Path(world_.bus.services().toStdString()) / "Trivane.Document.service")
        << "[D-BUS Service]\nName=Trivane.Document\nExec=" << StandInCompanionPath().toStdString()
        << " --log " << log_.native() << "\n";
  }

  // One that registers an object with the program itself.
  void StartCompanion(const RunningProgram& program, const QStringList& options = {}) {
    world_.bus.ApplyTo(companion_);
    companion_.start(StandInCompanionPath(),
                     QStringList{"--register", program.name(), "--log", ToQt(log_)} + options);
  }

  void Analyse(RunningProgram& program) {
    ASSERT_TRUE(program.Document<bool>("SetDataPath", ToQt(data_)));
    ASSERT_EQ(program.Document<qint16>("OpenData", QString("s1.asc")), 0);
    ASSERT_TRUE(program.Document<bool>("AutoAnalysis"));
  }

  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::ifstream file(log_);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }
  bool Logged(const std::string& line, std::size_t times = 1) const {
    return QTest::qWaitFor(
        [&] { return static_cast<std::size_t>(std::ranges::count(LogLines(), line)) >= times; },
        30'000);
  }

  std::size_t Count(const std::string& line) const {
    return static_cast<std::size_t>(std::ranges::count(LogLines(), line));
  }

  ProgramWorld world_;
  Path data_ = world_.Folder("data");
  Path reports_ = world_.Folder("reports");
  Path log_ = Path(world_.home.path().toStdString()) / "companion.log";
  QProcess companion_;
};

TEST_F(CompanionSystem, RegistersIsToldAndIsStartedAgainWithTheReport) {
  {
    RunningProgram program(world_);
    StartCompanion(program);
    ASSERT_TRUE(Logged("filled 1 1")) << ::testing::PrintToString(LogLines());
    // 192 by 48 pixels at 96 an inch.
    EXPECT_EQ(program.Document<int>("GetXSizeTrivane", qint16{1}), 2000);
    EXPECT_EQ(program.Document<int>("GetYSizeTrivane", qint16{1}), 500);
    EXPECT_FALSE(program.Document<bool>("UpdateBitmapTrivane", qint16{1}, qint16{0}, qint16{1},
                                        QByteArray(4, 0)));
    // A second object, which the companion names by its object itself.
    EXPECT_EQ(program.Document<qint16>("RegisterTrivane2", QString("Trivane.Document"),
                                       QDBusObjectPath("/Trivane/Document")),
              2);
    EXPECT_TRUE(Logged("Notify 8 2 0"));
    EXPECT_TRUE(program.Document<bool>("UnregisterTrivane", qint16{2}));
    EXPECT_TRUE(Logged("Notify 9 0 0"));

    ASSERT_NO_FATAL_FAILURE(Analyse(program));
    ASSERT_TRUE(Logged("Notify 10 0 0")) << ::testing::PrintToString(LogLines());
    const std::vector<std::string> heard = LogLines();
    const auto place = [&](const std::string& line) {
      return std::ranges::find(heard, line) - heard.begin();
    };
    EXPECT_LT(place("Notify 3 0 0"), place("Notify 7 0 0"));
    EXPECT_LT(place("Notify 7 0 0"), place("called back 2000 yes"));
    EXPECT_LT(place("called back 2000 yes"), place("Notify 10 0 0"));

    ASSERT_TRUE(program.Document<bool>("SetReportPath", ToQt(reports_)));
    ASSERT_TRUE(program.Document<bool>("SaveReport", QString("companion.dvx")));
    program.Document("Quit");
    EXPECT_EQ(program.WaitForExit(), 0);
    EXPECT_TRUE(Logged("Disconnect", 2));
    ASSERT_TRUE(companion_.waitForFinished(10'000));
  }

  RunningProgram program(world_);
  ASSERT_TRUE(program.Document<bool>("OpenReport", ToQt(reports_ / "companion.dvx")));
  EXPECT_TRUE(Logged("started Trivane.Document", 2));
  EXPECT_TRUE(Logged("Notify 4 0 0"));
  EXPECT_THAT(LogLines(), IsSupersetOf({"Prepare 1", "Register 1", "filled 1 1", "Notify 8 1 0"}));
  // The picture came again while the program waited for the registration.
  EXPECT_EQ(program.Document<int>("GetXSizeTrivane", qint16{1}), 2000);
}

// Told that the analysis is complete, it calls back, a second apart, for longer than it may stay
// silent: it is waited for, and hears that the analysis was accepted.
TEST_F(CompanionSystem, OneThatCallsBackForLongIsWaitedForAndHearsTheRest) {
  RunningProgram program(world_);
  StartCompanion(program, {"--call-back-for", "7000"});
  ASSERT_TRUE(Logged("filled 1 1")) << ::testing::PrintToString(LogLines());
  ASSERT_NO_FATAL_FAILURE(Analyse(program));
  EXPECT_TRUE(Logged("Notify 10 0 0")) << ::testing::PrintToString(LogLines());
  EXPECT_GE(Count("called back 2000 yes"), 7U);
  program.Document("Quit");
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_THAT(program.ErrorOutput(), Not(HasSubstr(kNoAnswer)));
  EXPECT_TRUE(Logged("Disconnect"));
}

// One that stays silent holds the analysis up only as long as it may, and the user is told that it
// hears no more.
TEST_F(CompanionSystem, OneThatStaysSilentIsGivenUpAndTheUserIsTold) {
  RunningProgram program(world_);
  StartCompanion(program, {"--silent-for", "60000"});
  ASSERT_TRUE(Logged("filled 1 1")) << ::testing::PrintToString(LogLines());
  ASSERT_NO_FATAL_FAILURE(Analyse(program));
  EXPECT_EQ(Count("called back 2000 yes"), 0U);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return program.ErrorOutput().find(kNoAnswer) != std::string::npos; }, 10'000))
      << program.ErrorOutput();
  EXPECT_EQ(Count("Notify 10 0 0"), 0U);
  program.Document("Quit");
  EXPECT_EQ(program.WaitForExit(), 0);
  companion_.kill();
  companion_.waitForFinished();
}

}  // namespace
}  // namespace dravex
