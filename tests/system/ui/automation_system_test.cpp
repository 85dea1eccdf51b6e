// Another program drives Dravex through its automation methods on the session bus.

#include <gmock/gmock.h>

#include <fstream>

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QTest>

#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "support/curves.h"
#include "support/fcs_builder.h"
#include "support/log_lines.h"
#include "system/ui/running_program.h"

namespace dravex {
namespace {

using testing::HasSubstr;
using testing::Not;

// Makes the counts unsigned one by one, as a braced list or a plain copy of the int vector would
// not convert.
std::vector<std::uint32_t> SampleCounts() {
  std::vector<std::uint32_t> counts;
  for (const int count : RoundedGaussians({{50, 2, 10000}, {100, 4, 1000}})) {
    counts.push_back(static_cast<std::uint32_t>(count));
  }
  return counts;
}

// Each test gets a fixture of its own, and so a new world. `world` must stay declared before
// `data` and `reports`, which are folders made from it. The constructor's stream is a temporary
// that closes at the end of its statement, so the data file is complete before a program starts.
class AutomationSystem : public testing::Test {
 protected:
  AutomationSystem() {
    std::ofstream(data / "s1.a.fcs", std::ios::binary)
        << FcsBuilder::ListModeOf(SampleCounts()).Build();
  }

  // Two digits for each byte, so bytes 3 and 0 give "0300". It stops at the end of the data: a
  // report that is too short shows up as a shorter text in the failed comparison, not as a read
  // out of range.
  static std::string Hex(const Bytes& bytes, std::size_t from, std::size_t count) {
    std::string text;
    for (std::size_t i = from; i < from + count && i < bytes.size(); ++i) {
      text += Format("%02X", bytes[i]);
    }
    return text;
  }

  ProgramWorld world;
  Path data = world.Folder("data");
  Path reports = world.Folder("reports");
};

// The first program analyses and saves, and must have ended before its report is read. The second
// opens that report after the data file is gone, so its results cannot come from a new reading of
// the data.
TEST_F(AutomationSystem, AnalysesSavesAndReopensWithoutAWindow) {
  const char* const results[] = {"[DV_RCS]", "[DV_MODEL]", "[Z_TotalS]", "[Z_Debris]",
                                 "[Z_ModeledEvents]"};
  std::vector<std::string> analysed;
  {
    RunningProgram program(world);
    ASSERT_TRUE(program.Document<bool>("SetDataPath", QString::fromStdString(data.native())));
    ASSERT_TRUE(program.Document<bool>("SetReportPath", QString::fromStdString(reports.native())));
    // The answer is a number rather than a bool: 6 for a file that is not there, 0 for one that
    // was opened.
    EXPECT_EQ(program.Document<qint16>("OpenData", QString("missing.fcs")), 6);
    ASSERT_EQ(program.Document<qint16>("OpenData", QString("s1.a.fcs")), 0);
    EXPECT_EQ(program.Evaluate("[ANALYSIS]"), "Not analyzed");
    ASSERT_TRUE(program.Document<bool>("AutoAnalysis"));
    EXPECT_EQ(program.Evaluate("[ANALYSIS]"), "Automatic analysis");
    EXPECT_EQ(program.Evaluate("[VERSION]"), "7.10");
    for (const char* result : results) {
      analysed.push_back(program.Evaluate(result));
    }
    ASSERT_TRUE(program.Document<bool>("SaveReport", QString()));
    program.Document("Quit");
    EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput();
    EXPECT_THAT(program.ErrorOutput(), Not(HasSubstr("Read Error")));
  }

  // Saved without a name, the report takes that of the data file, with the last dot replaced:
  // s1.a.fcs gives s1.a_fcs.dvx.
  const Bytes report = ReadFile(reports / "s1.a_fcs.dvx");
  EXPECT_EQ(Hex(report, 0, 20), "03000000C2010000900100003200000032000000");
  EXPECT_EQ(Hex(report, 44, 4), "3333E340");
  for (std::size_t i = 0; i < std::size(results); ++i) {
    // A result must differ from its own bare name. For "[DV_RCS]", 8 characters long, substr(1, 6)
    // gives "DV_RCS"; that text as an answer would mean no value was found. Without this check,
    // two equal non-answers would pass the comparison after reopening.
    const std::string_view name(results[i]);
    EXPECT_NE(analysed[i], name.substr(1, name.size() - 2)) << "the analysis made " << name;
  }

  std::filesystem::remove(data / "s1.a.fcs");
  RunningProgram reopened(world);
  ASSERT_TRUE(reopened.Document<bool>("OpenReport",
                                      QString::fromStdString((reports / "s1.a_fcs.dvx").native())));
  for (std::size_t i = 0; i < std::size(results); ++i) {
    EXPECT_EQ(reopened.Evaluate(results[i]), analysed[i]) << results[i];
  }
  EXPECT_FALSE(reopened.Document<bool>("OpenReport", QString("/nonexistent.dvx")));
}

TEST_F(AutomationSystem, EveryMethodAnswersFromAnotherProcess) {
  RunningProgram program(world);
  ASSERT_TRUE(program.Document<bool>("SetDataPath", QString::fromStdString(data.native())));
  ASSERT_TRUE(program.Document<bool>("SetReportPath", QString::fromStdString(reports.native())));
  ASSERT_TRUE(program.Document<bool>("SetModelPath", QString::fromStdString(data.native())));
  ASSERT_EQ(program.Document<qint16>("OpenData", QString("s1.a.fcs")), 0);
  ASSERT_TRUE(program.Document<bool>("AutoAnalysis"));
  // Kept to compare with the fit made after AutoDebris is turned off; an equal value would mean
  // that the property had not reached the model.
  const std::string automatic = program.Evaluate("[DV_RCS]");
  EXPECT_TRUE(program.Document<bool>("SetProperty", QString("AutoDebris"), QString("Off")));
  program.Document("ExecuteModel");
  EXPECT_NE(program.Evaluate("[DV_RCS]"), automatic) << "fitted again without the debris";

  EXPECT_TRUE(program.Document<bool>("SetProperty", QString("Standards"), QString("1")));
  EXPECT_TRUE(
      program.Document<bool>("SetProperty", QString("ExternalReference"), QString("120,1024")));
  EXPECT_FALSE(program.Document<bool>("SetProperty", QString("Colour"), QString("Red")));
  program.Document("InsertAnalysisKeyword", QString("OPERATOR"), QString("J. Doe"));
  EXPECT_EQ(program.Evaluate("[OPERATOR]"), "J. Doe");

  // The expected answers match the state before each call: true when updating is switched off,
  // false when it is switched on again.
  EXPECT_TRUE(program.Document<bool>("SetUpdate", false));
  program.Document("Refresh");
  EXPECT_FALSE(program.Document<bool>("SetUpdate", true));
  // A plain int would travel over D-Bus as a 32-bit argument, which is a different type from the
  // 16-bit one sent here.
  program.Document("ShowWindow", qint16(1));
  program.Document("ShowWindow", qint16(0));

  EXPECT_TRUE(program.Document<bool>("SaveGraphic", QString("report"), QString()));
  // Here the data file's name is kept whole, between "rpt_" and ".wmf".
  EXPECT_TRUE(FileExists(reports / "rpt_s1.a.fcs.wmf"));
  EXPECT_FALSE(program.Document<bool>("SaveGraphic", QString("Page"), QString()));
  program.Document("Copy", QString("Graph"));
  program.Document("Paste");
  program.Document("PrintReport");

  // A folder that is not there is taken, so that nothing comes from the folder before.
  const Path missing = data / "missing";
  EXPECT_TRUE(program.Document<bool>("SetDataPath", QString::fromStdString(missing.native())));
  EXPECT_TRUE(program.Document<bool>("SetReportPath", QString::fromStdString(missing.native())));
  EXPECT_TRUE(program.Document<bool>("SetModelPath", QString::fromStdString(missing.native())));
  // s1.a.fcs still exists in the earlier folder, so 6 shows that the program no longer looks
  // there. The check for r.dvx does the same for the reports folder.
  EXPECT_EQ(program.Document<qint16>("OpenData", QString("s1.a.fcs")), 6);
  EXPECT_FALSE(program.Document<bool>("SaveReport", QString("r.dvx")));
  EXPECT_FALSE(FileExists(reports / "r.dvx"));

  program.Document("Quit");
  EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput();
  const std::string told = program.ErrorOutput();
  // Looked for only after the exit, when the error output is complete; the message belongs to the
  // PrintReport call above.
  EXPECT_THAT(told, HasSubstr("no printer")) << told;
  std::ifstream settings(world.Folder("config/dravex") / "Dravex.INI");
  EXPECT_THAT(std::string(std::istreambuf_iterator<char>(settings), {}),
              HasSubstr("REPORTS=" + missing.native() + "\n"));
}

// The log's newest lines come first.
TEST_F(AutomationSystem, TheEndOfTheProgramIsLoggedInTheOrderOfItsSteps) {
  std::ofstream(world.Folder("config/dravex") / "Dravex.INI") << "[DRVXLog]\nActive=1\n";
  RunningProgram program(world);
  program.Document("Quit");
  ASSERT_EQ(program.WaitForExit(), 0) << program.ErrorOutput();
  std::vector<std::string> newest =
      LogTexts(AsChars(ReadFile(world.Folder("data/dravex") / "DRVXLog.log")));
  // Keeps the four newest lines. The min stops resize from padding a shorter log with empty texts,
  // so a log of two lines is reported as two.
  newest.resize(std::min<std::size_t>(newest.size(), 4));
  EXPECT_THAT(newest, testing::ElementsAre("ExitInstance", "Doc Destructor: Finish",
                                           "Doc Destructor: DdeCloseOut", "Doc Destructor: Start"));
}

TEST_F(AutomationSystem, ASecondInstanceAnswersByItsOwnName) {
  RunningProgram first(world);
  RunningProgram second(world);
  const QString shared = "Dravex.Document";
  // The bus answers with the unique name of the connection that owns a service. Equal owners for
  // the shared name and for the first program's own name show that the second start did not take
  // the shared one over.
  const QDBusReply<QString> owner = first.client().interface()->serviceOwner(shared);
  const QDBusReply<QString> first_own = first.client().interface()->serviceOwner(first.name());
  EXPECT_EQ(owner.value(), first_own.value());
  EXPECT_TRUE(second.Document<bool>("SetDataPath", QString::fromStdString(data.native())));
  EXPECT_EQ(second.Evaluate("[VERSION]"), "7.10");
}

// The address leads to no socket, so connecting fails. The two automation modes must then end with
// an error, while a normal start reports the same trouble and keeps running.
TEST_F(AutomationSystem, WithoutABusOnlyANormalStartGoesOn) {
  for (const char* mode : {"-Automation", "--embedding"}) {
    RunningProgram program(world, {mode}, {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"});
    EXPECT_NE(program.WaitForExit(), 0) << mode;
    EXPECT_THAT(program.ErrorOutput(), HasSubstr("session bus")) << mode;
  }
  RunningProgram normal(world, {}, {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"});
  std::string told;
  // This program is not meant to exit, so its output is polled for up to 30 seconds instead.
  // `told` lives outside the lambda so that a failure can show what did arrive.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        normal.process().waitForReadyRead(100);
        told = normal.ErrorOutput();
        return told.find("session bus") != std::string::npos;
      },
      30'000))
      << told;
  EXPECT_EQ(normal.process().state(), QProcess::Running);
}

}  // namespace
}  // namespace dravex
