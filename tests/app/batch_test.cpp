/*
 * Runs batches of data files and of saved reports through a whole test document, driven as a user
 * would drive them: files chosen in a dialog, options set on a property page, commands sent to a
 * control bar, and timer ticks for the automatic mode. Starting a batch processes its first item
 * at once. Graphics and prints wait until the item is left, and a report is saved on arrival and
 * tried again on leaving. The tests then compare the files written, the messages shown, the status
 * pane and the batch index. Dialog answers and page handlers have to be set before the call that
 * opens the dialog. The later tests take away folders, permissions or disk space halfway to pin
 * down where a batch stops.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/batch/file_processor.h"
#include "app/batch/report_processor.h"
#include "app/view/status_panes.h"
#include "database/database_properties.h"
#include "database/record_definition.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "propertyui/rows/button_rows.h"
#include "support/faults.h"
#include "support/fcs_builder.h"
#include "support/field_map.h"
#include "support/other_user.h"
#include "support/test_document.h"

namespace dravex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// The samples of this user have their peaks at channels 50 and 100. Files that stand for another
// user's data are made with other peaks.
const std::vector<GaussianPeak> kPeaks = {{50, 2, 10000}, {100, 4, 1000}};

// Holds the steps that the tests share. The document, host, dialogs and bars come from
// TestDocument and are new for each test, so nothing is carried over from one batch test to the
// next.
class Batch : public testing::Test, public TestDocument {
 protected:
  Batch() { doc().root().Start(); }

  CDVFileProcessor& files() { return doc().file_processor(); }
  CDVReportProcessor& reports() { return doc().report_processor(); }
  BatchBars& bars() { return doc().batch_bars(); }

  // A histogram of list-mode events, whose "$FIL" names the file.
  Path WriteSample(const Path& name) {
    // The name may include folders, of which "$FIL" gets the last part alone: "data/a.fcs" is
    // stored as "a.fcs".
    const std::vector<int> counts = RoundedGaussians(kPeaks);
    return host.folder.Write(name, FcsBuilder::ListModeOf({counts.begin(), counts.end()})
                                       .Set("$FIL", name.filename())
                                       .Build());
  }

  // Chooses the files in "Open Data", with these options on the batch's page.
  void StartFileBatch(const Path& folder, const std::vector<std::string>& names,
                      const std::function<void(PageUser&)>& options = {}, bool all_files = false) {
    // Both answers are laid ready before ChooseDataFiles, which opens the dialog and then the page
    // before it returns. The page handler refers to the options parameter, which is valid for as
    // long as this call runs.
    file_dialogs.Choose(folder, names, all_files);
    editor.OnPage([&](PageUser& page) {
      if (options) options(page);
    });
    doc().ChooseDataFiles();
  }

  // The names of the files in the folder with this extension.
  std::vector<std::string> Outputs(std::string_view extension, const Path& folder = {}) const {
    // A directory is listed in no particular order, so results with more than one name have to be
    // compared unordered. An empty folder argument means the host folder itself.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(host.folder / folder)) {
      if (entry.path().extension() == extension) names.push_back(entry.path().filename());
    }
    return names;
  }

  // Counts by title and leaves the messages in the record, so the texts can still be taken
  // afterwards.
  int ReadErrors() const {
    return static_cast<int>(std::ranges::count(host.prompts.shown, "Read Error", &Message::title));
  }

  std::string PositionPane() { return GetStatusPaneTexts(doc())[1]; }

  // Makes Database1 store the file name of each analysis, from now on.
  CSmartDatabase& StoreFileNames() {
    // A file has to be open before "$FIL" can be found among the results and mapped to a field. It
    // is opened before the database is activated, so s0.fcs itself leaves no record.
    EXPECT_EQ(command().OpenData(WriteSample("s0.fcs"), ReadErrors::kShown), OpenResult::kOk);
    CSmartDatabase& database = *doc().databases().databases().front();
    EXPECT_TRUE(doc().results().FindByName("$FIL", true));
    MapFields(database, {"$FIL"}, KeywordsOf(doc()));
    database.ActivateDatabase(true);
    return database;
  }
};

TEST_F(Batch, AnAutomaticFileBatchGoesOnPastAnUnreadableFile) {
  const CSmartDatabase& database = StoreFileNames();
  WriteSample("data/a.fcs");
  host.folder.Write("data/b.fcs", "FCS3.0    damaged");
  WriteSample("data/c.fcs");
  StartFileBatch(host.folder / "data", {"a.fcs", "b.fcs", "c.fcs"}, [](PageUser& page) {
    page.Choose("Analysis", "Auto-analyze");
    page.Check("Save Report");
    page.Choose("Save Graphics", "Histogram");
    // Switched off for this batch alone: the database's own prompt flag is still set at the end.
    page.Check("Database prompt", false);
  });
  EXPECT_THAT(editor.titles, ElementsAre("Edit Properties for File processor"));
  EXPECT_TRUE(bars().file_bar().visible());
  EXPECT_EQ(doc().GetAnalysisState(), AnalysisState::kAutomatic);
  EXPECT_EQ(PositionPane(), "File 1 of 3");

  // The command starts the automatic mode but moves nothing by itself; the first tick goes on to
  // the second file.
  bars().Send(BatchCommand::kAutoAdvance);
  host.events.Tick();
  EXPECT_EQ(files().batch_index(), 1);
  // While the batch runs, the bar offers nothing but Stop, even on the file that could not be
  // read.
  EXPECT_FALSE(bars().file_bar().IsEnabled(BatchCommand::kNext));
  EXPECT_TRUE(bars().file_bar().IsEnabled(BatchCommand::kStop));
  host.events.Tick();
  EXPECT_EQ(files().batch_index(), 2);
  // One tick reaches the end and the others find no work, so the extra ticks show that a finished
  // batch stays where it is.
  host.events.Tick(3);

  EXPECT_FALSE(files().auto_mode());
  EXPECT_EQ(ReadErrors(), 1);
  // The damaged file leaves neither a report nor a graphic, and the files on either side of it get
  // both.
  EXPECT_THAT(Outputs(".dvx"), UnorderedElementsAre("a_fcs.dvx", "c_fcs.dvx"));
  EXPECT_THAT(Outputs(".wmf"), UnorderedElementsAre("hst_a.fcs.wmf", "hst_c.fcs.wmf"));
  EXPECT_EQ(PositionPane(), "File 3 of 3");
  EXPECT_TRUE(bars().file_bar().IsEnabled(BatchCommand::kFirst));
  EXPECT_FALSE(bars().file_bar().IsEnabled(BatchCommand::kLast));
  EXPECT_EQ(host.events.last_interval, std::chrono::milliseconds(100));

  std::ifstream records(database.database_file(), std::ios::binary);
  // A header and one record for each file that was analysed. The damaged file adds no record, not
  // even an empty one.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(records), {}),
            "$FIL\t\r\na.fcs\t\r\nc.fcs\t\r\n");
  EXPECT_TRUE(database.GetFlagProperty(db_property::kPrompt, true));
  EXPECT_THAT(host.prompts.TakeTexts(),
              testing::Not(testing::Contains(testing::StartsWith("Do you want to save"))));
}

// As a report that cannot be saved, each graphic that cannot be written is said.
TEST_F(Batch, EachGraphicThatCannotBeWrittenIsSaid) {
  for (const char* name : {"a.fcs", "b.fcs"}) WriteSample(Path("data") / name);
  StartFileBatch(host.folder / "data", {"a.fcs", "b.fcs"},
                 [](PageUser& page) { page.Choose("Save Graphics", "Histogram and Report"); });
  // Not even the superuser can write below a file.
  const Path blocked = host.folder.Write("blocked", "a file") / "reports";
  // Changed after the batch has started and before a.fcs is left, which is when its graphics are
  // written. The texts so far are dropped so that those of the next step stand alone.
  doc().SetReportFolder(blocked.native());
  host.prompts.TakeTexts();

  bars().Send(BatchCommand::kNext);
  const auto unwritable = [&](const char* name) {
    return Format(
        "The file \"%s\" could not be created, opened, or written to.\n%s: Not a directory.",
        blocked / name, blocked / name);
  };
  // The second graphic is tried although the first one failed, and the batch still goes on to
  // b.fcs.
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre(unwritable("hst_a.fcs.wmf"), unwritable("rpt_a.fcs.wmf")));
  EXPECT_EQ(doc().data_file().title(), "b.fcs");
}

// However the report folder was set since the start, by Save As or by a script, the page shows it
// as it is, and only a folder that the user changes on the page replaces it.
TEST_F(Batch, ThePageShowsTheReportFolderAndOnlyTheUserChangesItThere) {
  for (const char* name : {"a.fcs", "b.fcs"}) WriteSample(Path("data") / name);
  // Writing a file into it creates the folder, and parent_path gives the folder back.
  const std::string scripted = host.folder.Write("scripted/x", "").parent_path().native();
  command().SetReportPath(scripted);
  std::string shown;
  StartFileBatch(host.folder / "data", {"a.fcs", "b.fcs"}, [&](PageUser& page) {
    shown = page.Row<CFilePropertyItem>("Save Report Path").GetValue();
    page.Check("Save Report");
  });
  // The path was set without a slash at its end; the page and the profile both show it with one.
  EXPECT_EQ(shown, WithTrailingSlash(scripted));
  EXPECT_EQ(host.profile.GetString(kPathwaysSection, kReportFolderKey),
            WithTrailingSlash(scripted));
  EXPECT_THAT(Outputs(".dvx", "scripted"), ElementsAre("a_fcs.dvx"));

  // A folder that a script sets while the page is open is the one that the batch saves into.
  const std::string during = host.folder.Write("during/x", "").parent_path().native();
  StartFileBatch(host.folder / "data", {"a.fcs", "b.fcs"},
                 [&](PageUser& /*page*/) { command().SetReportPath(during); });
  EXPECT_EQ(doc().GetReportFolder(), WithTrailingSlash(during));
  EXPECT_EQ(files().GetStringProperty("SaveReportPath"), WithTrailingSlash(during));
  EXPECT_THAT(Outputs(".dvx", "during"), ElementsAre("a_fcs.dvx"));

  // A page that is cancelled changes nothing: the batch saves where it did.
  const std::string later = host.folder.Write("later/x", "").parent_path().native();
  command().SetReportPath(later);
  // Removed so that the report found there below can only come from the batch that starts next.
  std::filesystem::remove(host.folder / "during/a_fcs.dvx");
  StartFileBatch(host.folder / "data", {"a.fcs", "b.fcs"}, [](PageUser& page) {
    page.Row<CFilePropertyItem>("Save Report Path").SetValue({}, "/typed then cancelled");
    // Cancelling the page does not cancel the batch. It starts with the processor's earlier
    // settings, so the typed folder is dropped and the reports go to "during", although the
    // document's folder is now "later".
    page.Cancel();
  });
  EXPECT_EQ(files().GetStringProperty("SaveReportPath"), WithTrailingSlash(during));
  EXPECT_THAT(Outputs(".dvx", "later"), IsEmpty());
  EXPECT_THAT(Outputs(".dvx", "during"), ElementsAre("a_fcs.dvx"));

  // A folder typed on the page is the report folder, also one that is not there yet.
  const std::string chosen = (host.folder / "chosen").native();
  StartFileBatch(host.folder / "data", {"a.fcs", "b.fcs"}, [&](PageUser& page) {
    page.Row<CFilePropertyItem>("Save Report Path").SetValue({}, chosen);
  });
  EXPECT_EQ(doc().GetReportFolder(), WithTrailingSlash(chosen));
  // The profile keeps the folder as typed, while the document answers with a slash added.
  EXPECT_EQ(host.profile.GetString(kPathwaysSection, kReportFolderKey), chosen);
  // The folder does not exist, so saving into it fails; that message is dropped, as the test is
  // about the setting.
  host.prompts.TakeTexts();
}

// A batch folder that is not there fails each report and each graphic alike, and none of them is
// written elsewhere. A report is said once for its file, however often it is tried.
TEST_F(Batch, GraphicsGoWhereTheirReportsGo) {
  for (const char* name : {"a.fcs", "b.fcs"}) WriteSample(Path("data") / name);
  const Path gone = host.folder / "gone";
  StartFileBatch(host.folder / "data", {"a.fcs", "b.fcs"}, [&](PageUser& page) {
    page.Check("Save Report");
    page.Choose("Save Graphics", "Histogram and Report");
    page.Row<CFilePropertyItem>("Save Report Path").SetValue({}, gone.native());
  });
  const auto missing = [&](const char* name) {
    return testing::HasSubstr(Format("%s: No such file or directory.", gone / name));
  };
  // On arrival the report alone is tried. The graphics of a.fcs belong to leaving it.
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre(missing("a_fcs.dvx")));

  bars().Send(BatchCommand::kNext);
  // Leaving a.fcs tries its report again without repeating the message, and writes its two
  // graphics. Then b.fcs arrives and its own report fails.
  EXPECT_THAT(
      host.prompts.TakeTexts(),
      ElementsAre(missing("hst_a.fcs.wmf"), missing("rpt_a.fcs.wmf"), missing("b_fcs.dvx")));
  // Coming back counts as a new visit, so the failure of the report of a.fcs is said again.
  bars().Send(BatchCommand::kFirst);
  EXPECT_THAT(
      host.prompts.TakeTexts(),
      ElementsAre(missing("hst_b.fcs.wmf"), missing("rpt_b.fcs.wmf"), missing("a_fcs.dvx")));
  EXPECT_THAT(Outputs(".wmf"), IsEmpty());
  EXPECT_THAT(Outputs(".dvx"), IsEmpty());
}

// Two data files whose names differ only in the last dot give one report name: the second's save
// fails visibly and the first's report stays.
TEST_F(Batch, TheReportOfAnotherDataFileIsNotSavedOver) {
  // The dot becomes an underscore in a report's name, so both "tube7.fcs" and "tube7_fcs" lead to
  // "tube7_fcs.dvx". The second file has no extension, which is why the dialog has to show all
  // files.
  for (const char* name : {"tube7.fcs", "tube7_fcs"}) WriteSample(Path("data") / name);
  StartFileBatch(
      host.folder / "data", {"tube7.fcs", "tube7_fcs"},
      [](PageUser& page) {
        page.Choose("Analysis", "Auto-analyze");
        page.Check("Save Report");
      },
      true);
  const std::string first = host.folder.Read("tube7_fcs.dvx");
  host.prompts.TakeTexts();

  bars().Send(BatchCommand::kNext);
  EXPECT_EQ(doc().data_file().title(), "tube7_fcs");
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre(Format("Unable to save report document.\n%s already holds the report of "
                                 "%s, saved before; the report of %s is not saved over it.",
                                 host.folder / "tube7_fcs.dvx", host.folder / "data/tube7.fcs",
                                 host.folder / "data/tube7_fcs")));
  // Compared inside EXPECT_TRUE, so a difference does not print the contents of two whole reports.
  EXPECT_TRUE(host.folder.Read("tube7_fcs.dvx") == first);
}

TEST_F(Batch, AFileBatchKeepsItsFilesWhateverTheDialogShowsSince) {
  for (const char* name : {"A.fcs", "B.FCS", "C.fcs", "D.fcs"}) WriteSample(Path("first") / name);
  // Has the same name as a file of the batch. If the batch followed the dialog's folder, Next
  // would open this one.
  WriteSample("second/B.FCS");
  StartFileBatch(host.folder / "first", {"A.fcs", "B.FCS", "C.fcs", "D.fcs"});
  EXPECT_EQ(doc().data_file().title(), "A.fcs");

  // The user looks into the other folder and then cancels, so no new batch is started and the old
  // one keeps its list.
  file_dialogs.OnBrowser([&](FileBrowser& browser) {
    browser.tree().SelectPath((host.folder / "second").native());
    return false;
  });
  EXPECT_EQ(doc().ChooseDataFiles(), OpenResult::kCannotOpen);
  doc().SetReportFolder((host.folder / "second").native());
  bars().Send(BatchCommand::kNext);
  EXPECT_EQ(doc().data_file().path(), (host.folder / "first/B.FCS").native());
  EXPECT_EQ(PositionPane(), "File 2 of 4");
}

TEST_F(Batch, ACorruptReportStopsTheBatchAndIsNeverSavedOver) {
  std::filesystem::create_directory(host.folder / "reports");
  ASSERT_TRUE(OpenAndAnalyze("s1.asc"));
  ASSERT_TRUE(command().SaveReport("r1.dvx", (host.folder / "reports").native()));
  // Both reports hold the same analysis, and the one between them is text that no reader accepts.
  ASSERT_TRUE(command().SaveReport("r3.dvx", (host.folder / "reports").native()));
  const std::string corrupt = "not a report at all";
  host.folder.Write("reports/r2.dvx", corrupt);

  file_dialogs.Choose(host.folder / "reports", {"r1.dvx", "r2.dvx", "r3.dvx"});
  editor.OnPage([](PageUser& page) { page.Choose("Save Report", "Re-save report"); });
  doc().ChooseReports();
  EXPECT_TRUE(bars().report_bar().visible());
  EXPECT_FALSE(bars().file_bar().visible());
  EXPECT_EQ(PositionPane(), "Report 1 of 3");
  // A re-saved report belongs into the folder it was read from. This folder does not exist, and
  // the check at the end proves that it was not created either.
  doc().SetReportFolder((host.folder / "elsewhere").native());
  host.prompts.TakeTexts();

  bars().Send(BatchCommand::kAutoAdvance);
  // The first tick reaches r2.dvx and stops the batch there; the other two have to change nothing.
  host.events.Tick(3);
  const std::string path = (host.folder / "reports/r2.dvx").native();
  EXPECT_THAT(
      host.prompts.TakeTexts(),
      testing::Contains(Format("Unable to open %s.  Batch report processing has stopped.", path)));
  EXPECT_FALSE(reports().auto_mode());
  EXPECT_EQ(reports().batch_index(), 1);

  // By hand the user can go on past the corrupt report. Leaving it must not save the page that is
  // still open over r2.dvx.
  bars().Send(BatchCommand::kNext);
  EXPECT_EQ(doc().title(), "r3.dvx");
  EXPECT_EQ(host.folder.Read("reports/r2.dvx"), corrupt);
  EXPECT_THAT(Outputs(".dvx", "reports"), UnorderedElementsAre("r1.dvx", "r2.dvx", "r3.dvx"));
  EXPECT_FALSE(std::filesystem::exists(host.folder / "elsewhere"));
}

TEST_F(Batch, AnAutomaticBatchTakesOneFilePerTickAndWaitsForDialogsAndFits) {
  for (const char* name : {"a.fcs", "b.fcs", "c.fcs", "d.fcs"}) WriteSample(Path("data") / name);
  StartFileBatch(host.folder / "data", {"a.fcs", "b.fcs", "c.fcs", "d.fcs"},
                 [](PageUser& page) { page.Choose("Analysis", "Auto-analyze"); });
  bars().Send(BatchCommand::kAutoAdvance);

  // The handler runs while the list is open, so these ticks arrive under a dialog and must not
  // move the batch. The first tick after it has closed does.
  editor.OnList([&](CSmartListDlg& /*dialog*/) {
    host.events.Tick(3);
    EXPECT_EQ(files().batch_index(), 0);
    return true;
  });
  editor.ShowChildren(doc().results());
  host.events.Tick();
  EXPECT_EQ(files().batch_index(), 1);

  // Neither the timer nor the bar starts an item while one is being fitted.
  int pumps = 0;
  // Called from within the fit of the third file, whose index is already set to 2. Both the tick
  // and the Next have to be ignored here; otherwise a second item would begin inside the first.
  fit_observer.during_fit = [&] {
    host.events.Tick();
    bars().Send(BatchCommand::kNext);
    EXPECT_EQ(files().batch_index(), 2);
    ++pumps;
  };
  host.events.Tick();
  // Makes sure that the handler ran at all, for otherwise its checks would have proved nothing.
  EXPECT_GT(pumps, 0);
  EXPECT_EQ(files().batch_index(), 2);

  // A fit that the user started from the menu holds the batch too, and Stop still gets through.
  fit_observer.during_fit = [&] {
    host.events.Tick();
    bars().Send(BatchCommand::kLast);
    bars().Send(BatchCommand::kStop);
  };
  // No tick is involved here, so the fit is the user's own. Last is refused during it, while Stop
  // ends the automatic mode at once.
  EXPECT_TRUE(command().AutoAnalysis());
  EXPECT_EQ(files().batch_index(), 2);
  EXPECT_FALSE(files().auto_mode());
}

TEST_F(Batch, AStoppedFitCancelsOnlyItsOwnItem) {
  for (const char* name : {"a.fcs", "b.fcs", "c.fcs"}) WriteSample(Path("data") / name);
  StartFileBatch(host.folder / "data", {"a.fcs", "b.fcs", "c.fcs"});
  // A request to stop a fit that is left over from before must not end the batch: the next tick
  // moves on and the automatic mode stays on.
  doc().fitter().status().RequestStop();
  bars().Send(BatchCommand::kAutoAdvance);
  host.events.Tick();
  EXPECT_EQ(files().batch_index(), 1);
  EXPECT_TRUE(files().auto_mode());

  // Escape pressed at a tick ends the automatic mode. The index has already moved to the third
  // file, but the document still shows the second.
  host.events.escape_pressed = true;
  host.events.Tick();
  EXPECT_EQ(files().batch_index(), 2);
  EXPECT_FALSE(files().auto_mode());
  // The item's file was left unopened.
  EXPECT_EQ(doc().data_file().title(), "b.fcs");
}

TEST_F(Batch, WhatReplacesTheItemDropsItsPendingSave) {
  for (const char* name : {"a.fcs", "b.fcs"}) WriteSample(Path("data") / name);
  StartFileBatch(host.folder / "data", {"a.fcs", "b.fcs"},
                 [](PageUser& page) { page.Choose("Save Graphics", "Report"); });
  // The first file is open and its graphic is still to be written, which the processor remembers
  // as pending item 0.
  EXPECT_EQ(files().pending_item(), 0);
  host.prompts.answers = {Answer::kNo};
  // A new report takes the place of the item, so there is no longer a page to draw its graphic
  // from. With -1 nothing is pending, and the Next below writes no file for a.fcs.
  ASSERT_TRUE(command().NewReport());
  EXPECT_EQ(files().pending_item(), -1);
  bars().Send(BatchCommand::kNext);
  EXPECT_THAT(Outputs(".wmf"), IsEmpty());

  // Leaving an item that stayed finishes it.
  bars().Send(BatchCommand::kPrevious);
  EXPECT_THAT(Outputs(".wmf"), ElementsAre("rpt_b.fcs.wmf"));
}

TEST_F(Batch, TheBarOffersWhatItsProcessorAllowsAndOnlyTheActiveOneHearsKeys) {
  CBatchControlBar& bar = bars().file_bar();
  // Collects the enabled commands in the order of their values, so the expected lists have to be
  // written in that order too.
  const auto offered = [&] {
    std::vector<BatchCommand> commands;
    for (int command = 0; command < kBatchCommandCount; ++command) {
      if (bar.IsEnabled(static_cast<BatchCommand>(command))) {
        commands.push_back(static_cast<BatchCommand>(command));
      }
    }
    return commands;
  };
  using enum BatchCommand;
  EXPECT_THAT(offered(), ElementsAre(kEditProperties, kResetProperties));
  const std::vector<std::pair<BatchState, std::vector<BatchCommand>>> cases = {
      {BatchState::kOneItem, {kRedo, kEditProperties, kResetProperties}},
      {BatchState::kAtFirst,
       {kNext, kLast, kAutoAdvance, kRedo, kEditProperties, kResetProperties, kChoose}},
      {BatchState::kAtLast, {kFirst, kPrevious, kRedo, kEditProperties, kResetProperties, kChoose}},
      {BatchState::kRunning, {kStop}},
      {BatchState::kNoBatch, {kEditProperties, kResetProperties}},
  };
  for (const auto& [state, commands] : cases) {
    // The bar has to follow the state that it is notified of. With a batch size of 0, the commands
    // offered cannot come from the size.
    files().SetInt(batch_property::kBatchSize, 0);
    files().Notify(static_cast<int>(state));
    EXPECT_EQ(offered(), commands) << static_cast<int>(state);
  }

  // Keys go to the bar shown or touched last, whatever it offers; the other ignores them.
  for (const char* name : {"a.fcs", "b.fcs", "c.fcs"}) WriteSample(Path("data") / name);
  StartFileBatch(host.folder / "data", {"a.fcs", "b.fcs", "c.fcs"});
  // The file batch was started last, so its bar is the active one and a key given to the report
  // bar does nothing. Send passes a command to whichever bar is active.
  bars().report_bar().OnCommand(kLast);
  EXPECT_EQ(files().batch_index(), 0);
  bars().Send(kLast);
  EXPECT_EQ(files().batch_index(), 2);
  bars().report_bar().MakeActive();
  bars().Send(kFirst);
  // The report bar is active now and has no batch to move. The file batch must not take the
  // command in its place.
  EXPECT_EQ(files().batch_index(), 2);
}

TEST_F(Batch, TheChosenItemIsProcessedAndResetKeepsThePlace) {
  for (const char* name : {"a.fcs", "b.fcs", "c.fcs"}) WriteSample(Path("data") / name);
  StartFileBatch(host.folder / "data", {"a.fcs", "b.fcs", "c.fcs"},
                 [](PageUser& page) { page.Check("Print Report"); });
  // Choices are counted from 0, so 2 is the third file, c.fcs.
  host.prompts.choices = {2};
  bars().Send(BatchCommand::kChoose);
  ASSERT_EQ(host.prompts.choices_shown.size(), 1U);
  EXPECT_EQ(host.prompts.choices_shown[0].title, "Choose Data File");
  EXPECT_EQ(host.prompts.choices_shown[0].prompt, "Choose the data file to process.");
  EXPECT_EQ(doc().data_file().title(), "c.fcs");
  // Choose drops what was pending for the item left.
  EXPECT_THAT(printer.pages, IsEmpty());

  bars().Send(BatchCommand::kResetProperties);
  EXPECT_EQ(files().batch_index(), 2);
  EXPECT_EQ(files().batch_size(), 3);
  // Resetting puts the folder back to the document's own and switches printing off, while the
  // index and the size of the batch stay.
  EXPECT_EQ(files().GetStringProperty("SaveReportPath"), host.folder.path().native() + "/");
  // Leaving c.fcs would print its report if the option were still set.
  bars().Send(BatchCommand::kFirst);
  EXPECT_THAT(printer.pages, IsEmpty());
}

TEST_F(Batch, AReportBatchFitsWithItsOwnLinearityChoiceAndAddsZoomGraphsOnce) {
  std::filesystem::create_directory(host.folder / "reports");
  // The first report is saved without a zoom graph, the second after one has been added. This
  // difference is what the counts below rest on.
  ASSERT_TRUE(OpenAndAnalyze("s1.asc"));
  ASSERT_TRUE(command().SaveReport("r1.dvx", (host.folder / "reports").native()));
  doc().InsertYZoomGraph();
  ASSERT_TRUE(command().SaveReport("r2.dvx", (host.folder / "reports").native()));

  std::vector<bool> linearity;
  // Noted during the fit, because the batch sets its choice in the model for the fit alone.
  // Afterwards the model has its own setting back.
  fit_observer.during_fit = [&] { linearity.push_back(doc().model().auto_linearity()); };
  file_dialogs.Choose(host.folder / "reports", {"r1.dvx", "r2.dvx"});
  editor.OnPage([](PageUser& page) {
    page.Choose("Analysis", "Fit and do autolinearity");
    page.Check("AutoAddZoomObjects");
    page.Choose("Save Report", "Re-save report");
  });
  doc().ChooseReports();
  // Without a fit the list would be empty, and back() is undefined on an empty list.
  ASSERT_FALSE(linearity.empty());
  EXPECT_TRUE(linearity.back());
  EXPECT_FALSE(doc().model().auto_linearity());
  const auto zoom_graphs = [&] {
    return page().objects().FindAll<CDrag>(DragObjectType::kZoomGraph).size();
  };
  // A report without zoom graphs gets two. The second report has one already and is left with it.
  EXPECT_EQ(zoom_graphs(), 2U);

  bars().Send(BatchCommand::kNext);
  EXPECT_EQ(doc().title(), "r2.dvx");
  EXPECT_EQ(zoom_graphs(), 1U);
  bars().Send(BatchCommand::kFirst);
  // The first report was saved with its two graphs when it was left. Coming back to it must not
  // make four.
  EXPECT_EQ(zoom_graphs(), 2U);
}

TEST_F(Batch, ABatchOfTheOtherKindStopsTheOneWhoseBarItHides) {
  for (const char* name : {"a.fcs", "b.fcs", "c.fcs"}) WriteSample(Path("data") / name);
  StartFileBatch(host.folder / "data", {"a.fcs", "b.fcs", "c.fcs"});
  ASSERT_TRUE(command().SaveReport("r1.dvx") && command().SaveReport("r2.dvx"));
  bars().Send(BatchCommand::kAutoAdvance);

  file_dialogs.Choose(host.folder.path(), {"r1.dvx", "r2.dvx"});
  doc().ChooseReports();
  EXPECT_FALSE(bars().file_bar().visible());
  EXPECT_FALSE(files().auto_mode());
  // The file batch was running when the reports were chosen. If it still were, these ticks would
  // replace r1.dvx with a data file.
  host.events.Tick(2);
  EXPECT_EQ(files().batch_index(), 0);
  EXPECT_EQ(doc().title(), "r1.dvx");
}

// For an ordinary user, a report folder that becomes read-only halfway through an automatic batch
// fails each later file's report, said once for the file in the words of a failed save, though
// the report is tried twice; the batch goes on to its end.
TEST_F(Batch, AReportFolderThatBecomesReadOnlySaysEachFailedReportOnce) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  std::vector<std::string> names;
  for (int n = 0; n < 6; ++n) names.push_back(WriteSample(Format("data/s%d.fcs", n)).filename());
  ShareWithEveryone(host.folder.path());
  const Path reports = host.folder / "reports";

  // The batch runs in a process of an ordinary user, who owns the report folder; it hands back
  // what it was told.
  int told[2];
  // The batch runs in another process, whose messages this one cannot see in memory. The pipe
  // brings them back.
  ASSERT_EQ(pipe(told), 0);
  OtherUserProcess user([&] {
    close(told[0]);
    // Created inside the other process so that its user owns the folder and may change the
    // permissions later on.
    std::filesystem::create_directory(reports);
    StartFileBatch(host.folder / "data", names, [&](PageUser& page) {
      page.Check("Save Report");
      page.Row<CFilePropertyItem>("Save Report Path").SetValue({}, reports.native());
    });
    bars().Send(BatchCommand::kAutoAdvance);
    host.events.Tick(2);
    // Two ticks have brought the batch to s2.fcs, whose report was saved on arrival. From here on
    // no file can be created in the folder, so the second save of s2 is the first to fail.
    chmod(reports.c_str(), 0555);
    host.events.Tick(names.size());
    std::string texts;
    // A message can hold line breaks, so a null character ends each text. The batch's final state
    // follows as the last piece.
    for (const std::string& text : host.prompts.TakeTexts()) texts += text + '\0';
    texts += Format("index %d, auto %d", files().batch_index(), files().auto_mode());
    // The exit code is 0 only if the whole text went into the pipe, so a shortened list fails at
    // Wait and not in a puzzling comparison.
    return write(told[1], texts.data(), texts.size()) == static_cast<ssize_t>(texts.size()) ? 0 : 1;
  });
  // read reports the end only when no writing end is open any more. With this one left open, the
  // loop below would wait forever.
  close(told[1]);
  std::string texts;
  char buffer[4096];
  for (ssize_t got; (got = read(told[0], buffer, sizeof buffer)) > 0;) texts.append(buffer, got);
  close(told[0]);
  // Waited for after the pipe has been read to its end, since a process blocked on a full pipe
  // would not finish.
  ASSERT_EQ(user.Wait(), 0);

  std::vector<std::string> reports_told;
  // Keeps the messages that name the report folder and passes over the rest, including the last
  // piece with the index.
  for (const std::string& text : Split(texts, '\0')) {
    if (text.find(reports.native()) != std::string::npos) reports_told.push_back(text);
  }
  const auto refused = [&](const char* name) {
    return Format("Please restart Dravex. %s: Permission denied.", reports / name);
  };
  EXPECT_THAT(reports_told, ElementsAre(refused("s2_fcs.dvx"), refused("s3_fcs.dvx"),
                                        refused("s4_fcs.dvx"), refused("s5_fcs.dvx")));
  EXPECT_TRUE(texts.ends_with("index 6, auto 0")) << texts;
  // Only the first save of s2 was made before.
  EXPECT_THAT(Outputs(".dvx", "reports"),
              UnorderedElementsAre("s0_fcs.dvx", "s1_fcs.dvx", "s2_fcs.dvx"));
}

// Another member of the shared folder renames the batch's folders away and renames folders of
// their own into their places, between two files or during a fit: the batch stops and says so,
// reads nothing of theirs, and writes nothing into their folders.
TEST_F(Batch, ABatchKeepsTheFoldersItWasGiven) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  enum class Swapped { kBoth, kDataOnly };
  enum class When { kBetweenFiles, kDuringAFit };
  struct Cell {
    Swapped swapped;
    When when;
    const char* refused;  // The folder that the batch says is no longer its own.
    int index;            // Where the batch stays.
  };
  // Next has moved the batch to index 1 before the folders change. A swap between files holds it
  // there, while a swap during a fit happens at the first tick, in the fit of index 2. With both
  // folders swapped, it is the report folder that is named.
  const Cell cells[] = {
      {Swapped::kBoth, When::kBetweenFiles, "reports", 1},
      {Swapped::kBoth, When::kDuringAFit, "reports", 2},
      {Swapped::kDataOnly, When::kBetweenFiles, "data", 1},
      {Swapped::kDataOnly, When::kDuringAFit, "data", 2},
  };
  const std::vector<std::string> names = {"s0.fcs", "s1.fcs", "s2.fcs", "s3.fcs", "s4.fcs"};
  int number = 0;
  for (const Cell& cell : cells) {
    const std::string where = Format("cell %d", number);
    // The swap renames folders for good, so each cell works in a shared folder of its own.
    const Path shared = host.folder / Format("shared%d", number++);
    for (const std::string& name : names) WriteSample(shared / "data" / name);
    std::filesystem::create_directory(shared / "reports");
    ShareWithEveryone(shared);
    // Their files have the same names, and other data.
    ASSERT_TRUE(AsOtherUser([&] {
      for (const std::string& name : names) {
        // Other peaks and another "$FIL" make these files recognisable if the batch should read
        // one by mistake.
        const std::vector<int> counts = RoundedGaussians({{100, 4, 10000}, {200, 8, 1000}});
        host.folder.Write(
            shared / "their data" / name,
            FcsBuilder::ListModeOf({counts.begin(), counts.end()}).Set("$FIL", "theirs").Build());
      }
      std::filesystem::create_directory(shared / "their reports");
      return 0;
    })) << where;
    const auto swap = [&] {
      return AsOtherUser([&] {
        for (const char* folder : {"data", "reports"}) {
          if (cell.swapped == Swapped::kDataOnly && folder == std::string("reports")) continue;
          // The old folder has to be moved away first, since a folder cannot be renamed onto one
          // that still holds files. An error number other than 0 makes the step count as failed.
          if (std::rename((shared / folder).c_str(),
                          (shared / Format("%s.away", folder)).c_str()) ||
              std::rename((shared / Format("their %s", folder)).c_str(),
                          (shared / folder).c_str())) {
            return errno;
          }
        }
        return 0;
      });
    };

    StartFileBatch(shared / "data", names, [&](PageUser& page) {
      page.Choose("Analysis", "Auto-analyze");
      page.Check("Save Report");
      page.Row<CFilePropertyItem>("Save Report Path").SetValue({}, (shared / "reports").native());
      page.Choose("Save Graphics", "Histogram and Report");
    });
    bars().Send(BatchCommand::kNext);
    bool swapped = false;
    if (cell.when == When::kBetweenFiles) {
      swapped = swap();
    } else {
      fit_observer.during_fit = [&] {
        // The handler may be called many times in a fit, but the swap can be done once: a second
        // try would find "their data" gone.
        if (!swapped) swapped = swap();
      };
    }
    host.prompts.TakeTexts();
    bars().Send(BatchCommand::kAutoAdvance);
    host.events.Tick(names.size());
    // The handler refers to variables of this pass of the loop, so it must not stay in place after
    // them.
    fit_observer.during_fit = {};
    // Had the swap failed or never been reached, the checks below would pass or fail for the wrong
    // reason.
    ASSERT_TRUE(swapped) << where;

    EXPECT_THAT(host.prompts.TakeTexts(),
                testing::Contains(Format("The folder %s is no longer the one that this batch was "
                                         "given.\nBatch file processing has stopped.",
                                         shared / cell.refused)))
        << where;
    EXPECT_FALSE(files().auto_mode()) << where;
    EXPECT_EQ(files().batch_index(), cell.index) << where;
    EXPECT_NE(doc().data_file().GetKeyword("$FIL"), "theirs") << where;
    // After a full swap the other member's folder is the one called "reports". When the data alone
    // was swapped, it still has its first name.
    const Path their_reports =
        shared / (cell.swapped == Swapped::kBoth ? "reports" : "their reports");
    EXPECT_TRUE(std::filesystem::is_empty(their_reports)) << where;
    // The next command is refused alike.
    bars().Send(BatchCommand::kNext);
    EXPECT_THAT(host.prompts.TakeTexts(),
                ElementsAre(testing::HasSubstr("Batch file processing has stopped.")))
        << where;
    EXPECT_EQ(files().batch_index(), cell.index) << where;
    EXPECT_TRUE(std::filesystem::is_empty(their_reports)) << where;
  }
}

// The same for a report batch: the folder that another member puts in the place of its own is
// neither read nor written.
TEST_F(Batch, AReportBatchKeepsTheFolderItWasGiven) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  const Path shared = host.folder / "shared";
  std::filesystem::create_directories(shared / "reports");
  ShareWithEveryone(shared);
  ASSERT_TRUE(OpenAndAnalyze("s1.asc"));
  for (const char* name : {"r1.dvx", "r2.dvx", "r3.dvx"}) {
    ASSERT_TRUE(command().SaveReport(name, (shared / "reports").native()));
  }
  const std::vector<std::string> names = {"r1.dvx", "r2.dvx", "r3.dvx"};
  ASSERT_TRUE(AsOtherUser([&] {
    // The same names as the reports of the batch, so a batch that went by the path alone would
    // find a file for each.
    for (const std::string& name : names) host.folder.Write(shared / "theirs" / name, "theirs");
    return 0;
  }));
  file_dialogs.Choose(shared / "reports", names);
  editor.OnPage([](PageUser& page) { page.Choose("Save Report", "Re-save report"); });
  doc().ChooseReports();
  ASSERT_TRUE(AsOtherUser([&] {
    // rename returns 0 on success, so the result is 0 only when both have worked. If the first
    // fails, the second is not tried.
    return std::rename((shared / "reports").c_str(), (shared / "mine").c_str()) ||
           std::rename((shared / "theirs").c_str(), (shared / "reports").c_str());
  }));
  host.prompts.TakeTexts();

  bars().Send(BatchCommand::kNext);
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre(Format("The folder %s is no longer the one that this batch was given.\n"
                                 "Batch report processing has stopped.",
                                 shared / "reports")));
  // The refusal comes before anything is changed: the first report stays open and the batch keeps
  // its place.
  EXPECT_EQ(doc().title(), "r1.dvx");
  EXPECT_EQ(PositionPane(), "Report 1 of 3");
  EXPECT_THAT(Outputs(".dvx", shared / "reports"),
              UnorderedElementsAre("r1.dvx", "r2.dvx", "r3.dvx"));
  for (const std::string& name : names) {
    // The names alone would look the same after a save, so the contents are checked too.
    EXPECT_EQ(host.folder.Read(shared / "reports" / name), "theirs") << name;
  }
}

// Cancel at the question about unsaved changes leaves a report batch where it was; the next Next
// opens the report that comes next, so none is skipped.
TEST_F(Batch, CancelAtSaveChangesLeavesTheReportBatchWhereItWas) {
  ASSERT_TRUE(OpenAndAnalyze("s1.asc"));
  for (const char* name : {"r1.dvx", "r2.dvx", "r3.dvx"}) ASSERT_TRUE(command().SaveReport(name));
  file_dialogs.Choose(host.folder.path(), {"r1.dvx", "r2.dvx", "r3.dvx"});
  doc().ChooseReports();
  EXPECT_EQ(doc().title(), "r1.dvx");
  // The user analyses another sample on the page, which the batch has nothing to save of.
  ASSERT_TRUE(OpenAndAnalyze("s2.asc"));
  bars().Send(BatchCommand::kAutoAdvance);
  host.prompts.TakeTexts();

  host.prompts.answers = {Answer::kCancel};
  // Moving on asks about the changed page first. Cancel keeps the other sample on it, leaves the
  // index at 0 and ends the automatic mode, so the question does not come back at the next tick.
  host.events.Tick();
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre("Save changes to r1.dvx?"));
  EXPECT_EQ(reports().batch_index(), 0);
  EXPECT_EQ(PositionPane(), "Report 1 of 3");
  EXPECT_EQ(doc().data_file().title(), "s2.asc");
  EXPECT_FALSE(reports().auto_mode());

  host.prompts.answers = {Answer::kNo};
  // The index was not moved by the cancelled step, so this opens r2.dvx and not r3.dvx.
  bars().Send(BatchCommand::kNext);
  EXPECT_EQ(doc().title(), "r2.dvx");
  EXPECT_EQ(PositionPane(), "Report 2 of 3");
}

// A report that cannot be saved again stops the batch on it, and says so; the batch moves on only
// once it has been saved.
TEST_F(Batch, AReportThatCannotBeSavedAgainStopsTheBatchOnIt) {
  ASSERT_TRUE(OpenAndAnalyze("s1.asc"));
  for (const char* name : {"r1.dvx", "r2.dvx", "r3.dvx"}) ASSERT_TRUE(command().SaveReport(name));
  const std::string r1 = host.folder.Read("r1.dvx");
  host.prompts.TakeTexts();
  const std::string refused = Format(
      "Unable to save report document.\n%s: File too large.\nBatch report processing has "
      "stopped.",
      host.folder / "r1.dvx");
  {
    // Holds until the end of the block and makes writing a larger file fail, as on a full disk.
    // Reading the reports still works.
    const FileSizeLimit full_disk(1000);
    file_dialogs.Choose(host.folder.path(), {"r1.dvx", "r2.dvx", "r3.dvx"});
    editor.OnPage([](PageUser& page) { page.Choose("Save Report", "Re-save report"); });
    doc().ChooseReports();
    EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre(refused));

    bars().Send(BatchCommand::kAutoAdvance);
    host.events.Tick(3);
    // Three ticks give one message, since the first failure ends the automatic mode.
    EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre(refused));
    EXPECT_FALSE(reports().auto_mode());
    EXPECT_EQ(doc().title(), "r1.dvx");
    EXPECT_EQ(PositionPane(), "Report 1 of 3");
  }
  // The failed saves have not cut short or replaced the report that was there.
  EXPECT_TRUE(host.folder.Read("r1.dvx") == r1);

  // With the limit gone, leaving the item saves r1.dvx without a message, and the batch can move
  // on.
  bars().Send(BatchCommand::kNext);
  EXPECT_THAT(host.prompts.TakeTexts(), IsEmpty());
  EXPECT_EQ(doc().title(), "r2.dvx");
  EXPECT_EQ(PositionPane(), "Report 2 of 3");
}

}  // namespace
}  // namespace dravex
