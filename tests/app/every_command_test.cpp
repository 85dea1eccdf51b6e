// Every command of the menus and toolbars, run as each user group, on an empty program and on a
// batch of analysed files, with the real document and its scripted dialogs: an enabled command
// must do something that the user can see, and a disabled one must refuse to run.
#include <gmock/gmock.h>

#include <filesystem>
#include <set>

#include "app/batch/file_processor.h"
#include "app/dravex_app.h"
#include "app/view/dravex_view.h"
#include "app/view/program_commands.h"
#include "database/database_rig.h"
#include "support/test_document.h"

namespace dravex {
namespace {

using enum CommandId;

// What the user could notice of a command: a dialog, a message, paper, the clipboard, the browser,
// the main window, a file, or a change anywhere in the report.
struct Seen {
  std::size_t property_pages = 0;
  std::size_t file_dialogs = 0;
  int report_dialogs = 0;
  std::size_t messages = 0;
  std::size_t choices = 0;
  std::size_t printed = 0;
  std::size_t opened_in_browser = 0;
  std::size_t mailed = 0;
  std::size_t status_texts = 0;
  int frame_calls = 0;
  bool on_clipboard = false;
  std::set<Path> files;
  Bytes report;
  std::string title;
  std::vector<bool> ticks;
  int batch_index = -1;
  bool databases_auto_open = false;
  bool fit_status_shown = false;

  bool operator==(const Seen&) const = default;
  friend void PrintTo(const Seen& seen, std::ostream* out) {
    *out << seen.property_pages << " pages, " << seen.file_dialogs << " file dialogs, "
         << seen.report_dialogs << " report dialogs, " << seen.messages << " messages, "
         << seen.printed << " printed, " << seen.files.size() << " files, " << seen.report.size()
         << " bytes of report";
  }
};

struct Situation {
  UserGroup group;
  bool with_data;
  bool in_wizard = false;
};

class EveryCommand : public testing::TestWithParam<Situation>, public TestDocument {
 protected:
  EveryCommand() { document.reset(); }

  // The program as a normal start makes it, logged in as the group, and with the data: a batch of
  // three files of which the first is analysed.
  void StartProgram() {
    view.reset();
    app.reset();
    editor.OnPage([group = GetParam().group](PageUser& page) {
      page.Choose("User group", group == UserGroup::kStandard   ? "Standard user"
                                : group == UserGroup::kAdvanced ? "Advanced user"
                                                                : "Administrator");
    });
    DocumentServices services = Services(LaunchMode::kNormal);
    services.database_windows = &database_windows;
    app.emplace(services);
    app->Start({});
    ASSERT_EQ(app->document().user_group(), GetParam().group);
    // A new version of the program forgets the report folder, which would leave reports in the
    // working folder.
    app->document().SetReportFolder(host.folder.path().native());
    view.emplace(app->document(), window);
    table.emplace(MakeCommandTable(*app, *view,
                                   {.close = [this] { ++frame_calls; },
                                    .show_about = [this] { ++frame_calls; },
                                    .context_help = [this] { ++frame_calls; }}));
    if (!GetParam().with_data) return;
    for (const char* name : {"a.fcs", "b.fcs", "c.fcs"}) {
      host.folder.Write(Path("data") / name,
                        CountListText(RoundedGaussians({{50, 2, 10000}, {100, 4, 1000}})));
    }
    file_dialogs.Choose(host.folder / "data", {"a.fcs", "b.fcs", "c.fcs"});
    ASSERT_TRUE(table->Run(kOpenData));
    ASSERT_TRUE(table->Run(kAutoAnalysis));
    ASSERT_NE(app->document().GetAnalysisState(), AnalysisState::kNotAnalyzed);
    if (GetParam().in_wizard) {
      ASSERT_TRUE(table->Run(kProlifWizard));
      ASSERT_TRUE(app->document().prolif_wizard().active());
    }
  }

  Seen Look() {
    CDravexDoc& doc = app->document();
    Seen seen{.property_pages = editor.titles.size() + database_windows.object_editor.titles.size(),
              .file_dialogs = file_dialogs.titles.size(),
              .report_dialogs = window.dialogs.times_opened + assessment_dialogs.times_opened +
                                fit_observer.times_opened,
              .messages = host.prompts.shown.size(),
              .choices = host.prompts.choices_shown.size() + host.prompts.file_requests.size(),
              .printed = printer.pages.size() + printer.setups + printer.previews,
              .opened_in_browser = host.shell.opened.size(),
              .mailed = host.shell.mailed.size(),
              .status_texts = StatusTexts(),
              .frame_calls = frame_calls,
              .on_clipboard = clipboard.contents.text || clipboard.contents.bitmap ||
                              clipboard.contents.metafile,
              .report = doc.WriteReport(),
              .title = doc.title(),
              .batch_index = doc.file_processor().batch_index(),
              .databases_auto_open = app->auto_open_databases(),
              .fit_status_shown = doc.fitter().show_status()};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(host.folder.path())) {
      seen.files.insert(entry.path());
    }
    for (const CommandEntry& entry : table->entries()) {
      seen.ticks.push_back(table->IsChecked(entry.id));
    }
    return seen;
  }

  std::size_t StatusTexts() const {
    std::size_t count = 0;
    for (const auto& pane : host.status.panes) count += pane.size();
    return count;
  }

  std::optional<CDravexApp> app;
  std::optional<CDravexView> view;
  std::optional<CommandTable> table;
  ScriptedDatabaseWindows database_windows;
  int frame_calls = 0;
};

TEST_P(EveryCommand, DoesItsJobWhenEnabledAndNothingWhenNot) {
  StartProgram();
  if (HasFatalFailure()) return;
  std::vector<CommandId> ids;
  for (const CommandEntry& entry : table->entries()) ids.push_back(entry.id);

  for (const CommandId id : ids) {
    StartProgram();
    if (HasFatalFailure()) return;
    const std::string name(table->Find(id).text);
    const bool enabled = table->IsEnabled(id);
    const bool ticked = table->IsChecked(id);
    const Seen before = Look();
    // Every dialog it opens is cancelled, as the scripts have no more answers.
    EXPECT_EQ(table->Run(id), enabled) << name;
    // Some commands go on in the program's timer.
    host.events.Tick();
    const Seen after = Look();
    if (!enabled) {
      EXPECT_EQ(after, before) << name << " ran while disabled";
    } else if (!ticked && id != kBatchResetProperties) {
      // Choosing again what is chosen already changes nothing, nor does resetting what is reset.
      EXPECT_NE(after, before) << name << " (" << static_cast<int>(id) << ") did nothing";
    }
    // Whatever it did, the program goes on: its rules can be asked and its page drawn.
    for (const CommandEntry& entry : table->entries()) table->IsEnabled(entry.id);
    RecordingSurface surface;
    app->document().page().Draw(surface);
  }
}

// Some commands are for some groups and some moments alone.
TEST_P(EveryCommand, OffersOnlyWhatTheGroupMayUseAndTheDataAllows) {
  StartProgram();
  if (HasFatalFailure()) return;
  const auto [group, with_data, in_wizard] = GetParam();
  EXPECT_EQ(table->IsEnabled(kProlifWizardQuit), in_wizard);
  EXPECT_EQ(table->IsEnabled(kSyncWizard), with_data && !in_wizard);
  EXPECT_EQ(table->IsEnabled(kNew), !in_wizard);
  EXPECT_EQ(table->IsEnabled(kFullModelEditor), group >= UserGroup::kAdvanced);
  EXPECT_EQ(table->IsEnabled(kCutOffs), group == UserGroup::kAdministrator);
  EXPECT_EQ(table->IsEnabled(kAutoAnalysis), with_data && !in_wizard);
  EXPECT_EQ(table->IsEnabled(kChooseModel), with_data && !in_wizard);
  for (const CommandId id : {kSetScaling, kPositionRanges, kFitData, kShowFitDiagnostics, kReport,
                             kAutoSaveReport, kPrintDirectly, kSaveHistogramGraphic,
                             kSaveReportGraphic, kProlifWizard, kBatchNext, kBatchLast}) {
    EXPECT_EQ(table->IsEnabled(id), with_data) << table->Find(id).text;
  }
  for (const CommandId id :
       {kSyncWizardOpenData, kSyncWizardQuit, kBatchPrevious, kBatchFirst, kBatchStop}) {
    EXPECT_FALSE(table->IsEnabled(id)) << table->Find(id).text;
  }
}

INSTANTIATE_TEST_SUITE_P(, EveryCommand,
                         testing::Values(Situation{UserGroup::kStandard, false},
                                         Situation{UserGroup::kStandard, true},
                                         Situation{UserGroup::kAdvanced, true},
                                         Situation{UserGroup::kAdministrator, false},
                                         Situation{UserGroup::kAdministrator, true},
                                         Situation{UserGroup::kStandard, true, true}),
                         [](const testing::TestParamInfo<Situation>& info) {
                           const char* group = info.param.group == UserGroup::kStandard ? "Standard"
                                               : info.param.group == UserGroup::kAdvanced
                                                   ? "Advanced"
                                                   : "Administrator";
                           return std::string(group) +
                                  (info.param.with_data ? "WithData" : "WithoutData") +
                                  (info.param.in_wizard ? "InAWizard" : "");
                         });

}  // namespace
}  // namespace dravex
