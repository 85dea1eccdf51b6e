#include <gmock/gmock.h>
#include <unistd.h>

#include "app/dravex_app.h"
#include "app/settings/group_passwords.h"
#include "app/view/dravex_view.h"
#include "app/view/program_commands.h"
#include "database/database_rig.h"
#include "objectmodel/tree/brilliant_object.h"
#include "platform/host/log.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "report/objects/blocks/drag_legend.h"
#include "support/faults.h"
#include "support/log_lines.h"
#include "support/test_document.h"

namespace dravex {
namespace {

using testing::ElementsAre;

// The program as a normal start makes it, with the document's scripted dialogs.
class ProgramStart : public testing::Test, public TestDocument {
 protected:
  ProgramStart() { document.reset(); }

  CDravexApp& Start() {
    app.reset();
    DocumentServices services = Services(LaunchMode::kNormal);
    services.database_windows = &database_windows;
    app.emplace(services);
    app->Start({});
    return *app;
  }
  void LogInAs(const char* group, const char* password) {
    editor.OnPage([=](PageUser& page) {
      page.Choose("User group", group);
      page.Type("Password", password);
    });
  }

  ScriptedDatabaseWindows database_windows;
  std::optional<CDravexApp> app;
};

TEST_F(ProgramStart, ANewVersionForgetsTheFoldersOfTheLastOne) {
  host.profile.WriteString("PROGRAM", "Current Version", "3.0");
  host.profile.WriteString("PATHWAYS", "MODELS", "/old/models");
  host.profile.WriteString("PATHWAYS", "REPORTS", "/old/reports");
  host.profile.WriteString("FIRST TIME", "HELP", "1");
  Start();
  EXPECT_EQ(host.profile.GetString("PROGRAM", "Current Version"), "3.1");
  EXPECT_EQ(host.profile.GetString("DATABASE", "AUTOOPEN"), "1");
  for (const auto& [section, key] :
       {std::pair{"PATHWAYS", "MODELS"}, {"PATHWAYS", "REPORTS"}, {"FIRST TIME", "HELP"}}) {
    EXPECT_EQ(host.profile.GetString(section, key, "gone"), "gone") << key;
  }

  host.profile.WriteString("PATHWAYS", "MODELS", "/new/models");
  app.reset();
  Start();
  EXPECT_EQ(host.profile.GetString("PATHWAYS", "MODELS"), "/new/models");
}

TEST_F(ProgramStart, AGroupWithAPasswordAdmitsOnlyThatPassword) {
  ASSERT_TRUE(GroupPasswords().Set(UserGroup::kAdvanced, "Secret"));
  EXPECT_EQ(std::filesystem::status(Host().folders.config / "passwords").permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_THAT(host.folder.Read(Host().folders.config / "passwords"),
              testing::Not(testing::HasSubstr("Secret")));

  // A wrong password keeps the page open; cancelling it then makes a standard user.
  editor.OnPage([](PageUser& page) {
    page.Choose("User group", "Advanced user");
    page.Type("Password", "secret");
    EXPECT_FALSE(page.Ok());
    page.Cancel();
  });
  CDravexApp& program = Start();
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre("The password entered for Advanced user is not correct. Please re-enter "
                          "the password or choose another group.\n"));
  EXPECT_EQ(program.document().user_group(), UserGroup::kStandard);

  CDravexView view(program.document(), window);
  const CommandTable commands = MakeCommandTable(program, view, {});
  EXPECT_FALSE(commands.IsEnabled(CommandId::kFullModelEditor));
  EXPECT_FALSE(commands.IsEnabled(CommandId::kCutOffs));

  LogInAs("Advanced user", "Secret");
  program.Login();
  EXPECT_EQ(program.document().user_group(), UserGroup::kAdvanced);
  EXPECT_TRUE(commands.IsEnabled(CommandId::kFullModelEditor));
  EXPECT_FALSE(commands.IsEnabled(CommandId::kCutOffs));

  // The administrator has none yet.
  LogInAs("Administrator", "");
  program.Login();
  EXPECT_EQ(program.document().user_group(), UserGroup::kAdministrator);
}

// Each login hands its right to change keyword maps to every database, also to those that are read
// or added after it; the viewer's "Edit map" follows it.
TEST_F(ProgramStart, EachLoginDecidesWhetherKeywordMapsMayBeEdited) {
  LogInAs("Advanced user", "");
  CDravexApp& program = Start();
  CSmartAllDatabases& list = program.document().databases();
  CSmartDatabase& first = *list.databases().front();
  first.ShowViewer(true);
  const auto edit_map_enabled = [&first] {
    return first.viewer()->IsEnabled(ViewerCommand::kEditMap, {});
  };
  EXPECT_TRUE(first.GetFlagProperty(db_property::kEnableEditMapping));
  EXPECT_TRUE(edit_map_enabled());

  const struct {
    const char* group;
    bool cancelled;
    bool may_edit;
  } logins[] = {{"Standard user", false, false},
                {"Administrator", false, true},
                {"Administrator", true, false},
                {"Advanced user", false, true}};
  for (const auto& login : logins) {
    editor.OnPage([login](PageUser& page) {
      page.Choose("User group", login.group);
      if (login.cancelled) page.Cancel();
    });
    program.Login();
    EXPECT_EQ(first.GetFlagProperty(db_property::kEnableEditMapping, true), login.may_edit)
        << login.group;
    EXPECT_EQ(edit_map_enabled(), login.may_edit) << login.group;
  }

  // The rule reads what the login set, and so does the editing itself.
  first.SetFlag(db_property::kEnableEditMapping, false);
  EXPECT_FALSE(edit_map_enabled());
  EXPECT_EQ(first.EditMapping(), CSmartDatabase::MapEdit::kRefused);
  // A standard user never may, whatever a database carries.
  first.SetFlag(db_property::kEnableEditMapping, true);
  program.document().set_user_group(UserGroup::kStandard);
  EXPECT_FALSE(edit_map_enabled());

  // A database added after the login, and a list stored by a standard user's run and read after
  // an advanced user's login.
  editor.OnPage([](PageUser& page) { page.Choose("User group", "Standard user"); });
  program.Login();
  CSmartDatabase* added = list.AddChild(std::make_unique<CKmrAscii>("Database2", ""));
  EXPECT_FALSE(added->GetFlagProperty(db_property::kEnableEditMapping, true));
  first.DestroyViewer();
  program.document().SaveDatabaseList();
  LogInAs("Advanced user", "");
  CDravexApp& next = Start();
  for (const CSmartDatabase* database : next.document().databases().databases()) {
    EXPECT_TRUE(database->GetFlagProperty(db_property::kEnableEditMapping)) << database->GetName();
  }
  EXPECT_EQ(next.document().databases().databases().size(), 2U);
}

TEST_F(ProgramStart, AnUnreadablePasswordFileAdmitsNobodyToTheGuardedGroups) {
  host.folder.Write(Host().folders.config / "passwords", "damaged");
  LogInAs("Administrator", "");
  editor.OnPage([](PageUser& page) { page.Cancel(); });
  EXPECT_EQ(Start().document().user_group(), UserGroup::kStandard);
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre(testing::HasSubstr((Host().folders.config / "passwords").native()),
                          testing::StartsWith("The password entered for Administrator")));
}

TEST_F(ProgramStart, TheLogKeepsItsNewestLinesFirstInLinesOfOneWidth) {
  CDravexApp& program = Start();
  editor.OnPage([](PageUser& page) { page.Check("Active"); });
  ASSERT_TRUE(program.log().EditProperties(editor));
  for (int step = 1; step <= 25; ++step) LogText(Format("Step %d\twith\r\nbreaks", step));

  const std::string log = host.folder.Read(Host().folders.data / "DRVXLog.log");
  ASSERT_EQ(log.size(), 1680U);
  EXPECT_THAT(log.substr(0, 80), testing::HasSubstr("\tStep 25 with  breaks "));
  EXPECT_THAT(log.substr(80, 80), testing::HasSubstr("\tStep 24 with"));
  EXPECT_EQ(log.substr(78, 2), "\r\n");

  // Switched on and kept, it logs again after a restart.
  app.reset();
  Start();
  LogText("After the restart");
  EXPECT_THAT(host.folder.Read(Host().folders.data / "DRVXLog.log").substr(0, 80),
              testing::HasSubstr("After the restart"));

  // Of a file far larger than the log grows, only the log's own lines are listed.
  AppendToFile(Host().folders.data / "DRVXLog.log", AsBytes(std::string(1'000'000, 'x')));
  editor.OnList([&](CSmartListDlg& /*list*/) {
    EXPECT_EQ(app->log().GetChildCount(), 21);
    return true;
  });
  EXPECT_TRUE(app->log().Edit(editor));
}

// Lines of another width or number would be read back out of step with the file's.
TEST_F(ProgramStart, ALogOfAnotherShapeStartsAFreshFile) {
  CDravexApp& program = Start();
  const Path file = Host().folders.data / "DRVXLog.log";
  const struct {
    const char* row;
    const char* value;
    bool deleted;
  } cases[] = {{"MaxLines", "20", false}, {"MaxLines", "30", true}, {"MaxChars", "100", true}};
  for (const auto& [row, value, deleted] : cases) {
    editor.OnPage([](PageUser& page) { page.Check("Active"); });
    ASSERT_TRUE(program.log().EditProperties(editor));
    LogText("Before the change");
    ASSERT_TRUE(FileExists(file));
    // A copy: clang 14 cannot capture a structured binding.
    editor.OnPage([row = row, value = value](PageUser& page) { page.Type(row, value); });
    ASSERT_TRUE(program.log().EditProperties(editor));
    EXPECT_EQ(FileExists(file), !deleted) << row << " " << value;
    EXPECT_EQ(host.prompts.TakeTexts(),
              deleted ? std::vector<std::string>{"Log params changed.  Log file is deleted."}
                      : std::vector<std::string>{})
        << row << " " << value;
  }
  LogText("After the change");
  EXPECT_EQ(host.folder.Read(file).size(), 100U);
}

// The document goes first and says how far its end has come, its last lines once all that it made
// has gone; the program's end is logged after.
TEST_F(ProgramStart, TheEndIsLoggedInTheOrderOfItsSteps) {
  CDravexApp& program = Start();
  editor.OnPage([](PageUser& page) { page.Check("Active"); });
  ASSERT_TRUE(program.log().EditProperties(editor));
  // Notes which lines come while the document's object tree is still there.
  struct TreeWatch : LogSink {
    void WriteLine(std::string_view text) override {
      if (CRootBrilliant::Current()) with_tree.emplace_back(text);
      log->WriteLine(text);
    }
    LogSink* log = GetLogSink();
    std::vector<std::string> with_tree;
  } watch;
  SetLogSink(&watch);
  app.reset();
  SetLogSink(nullptr);

  EXPECT_THAT(LogTexts(host.folder.Read(Host().folders.data / "DRVXLog.log")),
              ElementsAre("ExitInstance", "Doc Destructor: Finish", "Doc Destructor: DdeCloseOut",
                          "Doc Destructor: Start"));
  EXPECT_THAT(watch.with_tree, ElementsAre("Doc Destructor: Start"));
}

// Each line is written in place, through the descriptor that the walk to the file opened: a link
// that another user put at its name, leading to a file of the user's or to none, is not written
// through, and a write that fails says so and leaves the file as far as it came.
TEST_F(ProgramStart, TheLogIsWrittenInPlace) {
  CSmartLog& log = Start().log();
  editor.OnPage([](PageUser& page) { page.Check("Active"); });
  ASSERT_TRUE(log.EditProperties(editor));
  const Path file = Host().folders.data / "DRVXLog.log";
  ASSERT_TRUE(log.WriteEntry("First"));
  const FileIdentity identity = *IdentityOf(file);
  // The virtual memory that the program uses, in megabytes: all that it has mapped.
  const double mapped = StrToDouble(Split(AsChars(ReadFile("/proc/self/statm")), ' ').at(0)) *
                        static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
  EXPECT_NEAR(StrToDouble(Split(host.folder.Read(file), '\t').at(3)), mapped, mapped / 10);
  {
    const FileSizeLimit full_disk(80 + 40);
    EXPECT_FALSE(log.WriteEntry("Second"));
  }
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre(testing::StartsWith("Log file I/O problem: ")));
  EXPECT_EQ(host.folder.Read(file).size(), 120U);
  EXPECT_TRUE(log.WriteEntry("Third"));
  EXPECT_THAT(LogTexts(host.folder.Read(file)), ElementsAre("Third", "Second"));
  EXPECT_EQ(IdentityOf(file), identity);

  const Path precious = host.folder.Write("precious", "old");
  for (const Path& target : {precious, host.folder / "nowhere"}) {
    std::filesystem::remove(file);
    if (!PlantForeignLink(target, file)) GTEST_SKIP() << kCannotPlantForeignLink;
    EXPECT_FALSE(log.WriteEntry("Planted"));
    EXPECT_THAT(
        host.prompts.TakeTexts(),
        ElementsAre(Format("Log file could not be opened: %s: %s.", file, kForeignLinkReason)));
    std::filesystem::remove(file);
    EXPECT_TRUE(log.WriteEntry("Own again"));
  }
  EXPECT_EQ(host.folder.Read("precious"), "old");
  EXPECT_FALSE(FileExists(host.folder / "nowhere"));
}

// A log cut short (a full disk, a copy that stopped) ends at its last whole line: the lines before
// it move down as ever, and the new ones cover what is left of the broken one.
TEST_F(ProgramStart, TheLogCutShortGoesOnFromItsLastWholeLine) {
  CSmartLog& log = Start().log();
  editor.OnPage([](PageUser& page) { page.Check("Active"); });
  ASSERT_TRUE(log.EditProperties(editor));
  const Path file = Host().folders.data / "DRVXLog.log";
  const struct {
    std::size_t cut_at;
    std::vector<std::string> texts;
  } cases[] = {{0, {"New"}},
               {30, {"New"}},
               {80, {"New", "C"}},
               {200, {"New", "C", "B"}},
               {240, {"New", "C", "B", "A"}}};
  for (const auto& [cut_at, texts] : cases) {
    std::filesystem::remove(file);
    for (const char* text : {"A", "B", "C"}) ASSERT_TRUE(log.WriteEntry(text));
    std::filesystem::resize_file(file, cut_at);
    EXPECT_TRUE(log.WriteEntry("New")) << cut_at;
    const std::string lines = host.folder.Read(file);
    EXPECT_EQ(lines.size(), std::max<std::size_t>(texts.size() * 80, cut_at)) << cut_at;
    EXPECT_EQ(LogTexts(lines), texts) << cut_at;
  }
  EXPECT_THAT(host.prompts.TakeTexts(), testing::IsEmpty());

  // The log holds the newest line and 20 before it; what lies beyond them is left as it is.
  const std::string beyond(100'000, 'x');
  AppendToFile(file, AsBytes(beyond));
  for (int line = 0; line < 30; ++line) ASSERT_TRUE(log.WriteEntry("Beyond"));
  const std::string lines = host.folder.Read(file);
  constexpr std::size_t kLogBytes = 21 * 80;
  EXPECT_EQ(lines.size(), 320 + beyond.size());
  EXPECT_EQ(lines.substr(kLogBytes), beyond.substr(kLogBytes - 320));
  EXPECT_EQ(LogTexts(lines.substr(0, kLogBytes)), std::vector<std::string>(21, "Beyond"));
}

TEST_F(ProgramStart, ClearingTheLogSaysSoOnlyWhenTheFileIsGone) {
  CDravexApp& program = Start();
  host.folder.Write(Host().folders.data / "DRVXLog.log" / "in the way", "x");
  program.log().ClearLog();
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre(testing::StartsWith("Log file I/O problem: ")));

  std::filesystem::remove_all(Host().folders.data / "DRVXLog.log");
  program.log().ClearLog();
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre("The log files has been successfully cleared."));
}

TEST_F(ProgramStart, PositioningTheRangesHidesLegendAndFitUntilTheNextFit) {
  CDravexApp& program = Start();
  CDravexDoc& document = program.document();
  CDravexView view(document, window);
  const CommandTable commands = MakeCommandTable(program, view, {});
  const Path file = host.folder.Write("s1.asc", CountListText(RoundedGaussians({{50, 2, 10000}})));
  ASSERT_EQ(document.command().OpenData(file, ReadErrors::kShown), OpenResult::kOk);
  ASSERT_TRUE(commands.Run(CommandId::kAutoAnalysis));
  EXPECT_TRUE(commands.IsChecked(CommandId::kReport));

  ASSERT_TRUE(commands.Run(CommandId::kPositionRanges));
  EXPECT_TRUE(commands.IsChecked(CommandId::kPositionRanges));
  EXPECT_FALSE(document.page().legend().displayed());
  EXPECT_FALSE(document.page().layers().fitted_model);
  EXPECT_TRUE(document.page().layers().ranges);

  document.SetAnalysisState(AnalysisState::kNotAnalyzed);
  ASSERT_TRUE(commands.Run(CommandId::kFitData));
  EXPECT_TRUE(commands.IsChecked(CommandId::kReport));
  EXPECT_TRUE(document.page().legend().displayed());
  EXPECT_TRUE(document.page().layers().fitted_model);
  EXPECT_FALSE(document.page().layers().ranges);
  EXPECT_EQ(document.command().ProcessEquation("[ANALYSIS]"), "Manual analysis");
}

}  // namespace
}  // namespace dravex
