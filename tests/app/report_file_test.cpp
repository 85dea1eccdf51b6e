/*
 * Saves analyses as report files, reads them back and checks that texts, results, gates and page
 * layout return, and that a failed read or save leaves the document and the files on disk in a
 * known state. Most tests work through the document's command object; others save through a batch
 * of data files or through the automation interface. The host collects the messages shown, and
 * TakeTexts hands them over and clears them, so a check sees just those since the last one. Where
 * results must come from the file alone, the program is restarted or other data is analyzed in
 * between.
 */
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "app/automation/document_automation.h"
#include "platform/text/numbers.h"
#include "report/gates/region.h"
#include "report/gates/report_gate_plot.h"
#include "report/objects/blocks/drag_equations.h"
#include "report/objects/blocks/drag_keywords.h"
#include "support/faults.h"
#include "support/fcs_builder.h"
#include "support/stored_form.h"
#include "support/test_document.h"

namespace dravex {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Shown when the bytes are there but cannot be a valid report, such as another leading number or a
// graph too wide.
constexpr const char* kCorrupt =
    "Error opening report. May be unsupported version or corrupt. You should close and restart "
    "the program.";
// Shown when the file ends before the report does, an empty file included.
constexpr const char* kCutShort =
    "Error opening report. File or access error. You should close and restart the program.";

class ReportFile : public testing::Test, public TestDocument {
 protected:
  // The restart keeps anything in memory from standing in for what the file holds. A failed ASSERT
  // leaves just this helper: the calling test runs on with the failure recorded.
  void SaveAndReopen() {
    ASSERT_TRUE(command().SaveReport("r.dvx"));
    Restart();
    ASSERT_TRUE(command().OpenReport(host.folder / "r.dvx"));
  }
};

TEST_F(ReportFile, HoldsTheWholeAnalysisWithoutItsDataFile) {
  ASSERT_TRUE(OpenAndAnalyze("s1.a.fcs"));
  const std::string rcs = Evaluate("[DV_RCS]");
  const std::vector<std::string> texts = PageTexts();
  ASSERT_TRUE(command().SaveReport());
  const std::string saved = host.folder.Read("s1.a_fcs.dvx");
  // Compares the bytes as they lie in the file, so a changed field order, size or byte order fails
  // here even if the program could still read its own output.
  EXPECT_EQ(saved.substr(0, 20), AsChars(Hex("03000000 C2010000 90010000 32000000 32000000")));
  EXPECT_EQ(saved.substr(44, 4), AsChars(Hex("3333E340")));

  // With the data file gone, whatever the reopened report shows must come from the report itself.
  std::filesystem::remove(host.folder / "s1.a.fcs");
  Restart();
  ASSERT_TRUE(command().OpenReport(host.folder / "s1.a_fcs.dvx"));
  EXPECT_EQ(Evaluate("[DV_RCS]"), rcs);
  EXPECT_EQ(Evaluate("[ANALYSIS]"), "Automatic analysis");
  EXPECT_EQ(PageTexts(), texts);
  EXPECT_FALSE(doc().modified());
  ASSERT_TRUE(command().SaveReport("again.dvx"));
  // Saving what was read must give the same bytes, so nothing is lost, added or reordered on the
  // way through memory. Comparing inside EXPECT_TRUE keeps a failure from printing both binary
  // files.
  EXPECT_TRUE(host.folder.Read("again.dvx") == saved);

  // The report also carries the counts, so the model can be fitted again without the data file.
  EXPECT_TRUE(command().ExecuteModel());
  EXPECT_EQ(Evaluate("[Z_Dip_G1_Mean]").substr(0, 2), "50");
}

TEST_F(ReportFile, ADamagedOneLeavesAnEmptyUsableReport) {
  ASSERT_TRUE(OpenAndAnalyze());
  const Bytes whole = doc().WriteReport();
  std::vector<std::pair<Bytes, const char*>> cases = {{whole, kCorrupt}, {whole, kCorrupt}};
  cases[0].first[0] = 4;
  // The width is stored low byte first: 0x01 and 0x7D make 0x7D01, which is 32001.
  cases[1].first[4] = 0x01, cases[1].first[5] = 0x7D;  // A graph 32001 wide.
  // Cut at some 400 places over the whole report: cutting more often would mostly cut the gate's
  // counts again, which read alike all the way through, and take minutes under the sanitizers.
  const std::size_t step = std::max<std::size_t>(97, whole.size() / 400) | 1;
  // A report of 100000 bytes gives 100000 / 400 = 250, made odd as 251, and so 399 cuts; below
  // 38800 bytes the step stays at 97. An odd step reaches each offset within a four-byte field in
  // turn, instead of cutting at the same one every time. The full length is left out, since that
  // report is valid.
  for (std::size_t length = 0; length < whole.size(); length += step) {
    cases.emplace_back(Bytes(whole.begin(), whole.begin() + length), kCutShort);
  }
  for (const auto& [bytes, message] : cases) {
    EXPECT_FALSE(command().OpenReport(host.folder.Write("bad.dvx", bytes)));
    ASSERT_THAT(host.prompts.TakeTexts(), ElementsAre(message)) << bytes.size();
    ASSERT_FALSE(doc().HasData());
    ASSERT_TRUE(doc().path().empty());
  }
  // The same document, after all the failed reads, must still take data and analyze it.
  EXPECT_TRUE(OpenAndAnalyze());
  EXPECT_TRUE(doc().WriteReport().size() == whole.size());
}

// Unlike a damaged report, one that cannot be opened is noticed before the current report is given
// up, so the document writes the same bytes before and after.
TEST_F(ReportFile, AMissingOneChangesNothing) {
  ASSERT_TRUE(OpenAndAnalyze());
  const Bytes before = doc().WriteReport();
  EXPECT_FALSE(command().OpenReport(host.folder / "missing.dvx"));
  EXPECT_EQ(host.prompts.shown.size(), 1U);
  EXPECT_TRUE(doc().WriteReport() == before);
}

TEST_F(ReportFile, AFailedSaveKeepsTheFileAndTheModifiedMarkAndNamesTheReport) {
  ASSERT_TRUE(OpenAndAnalyze());
  host.folder.Write("r.dvx", "old");
  // Writes beyond 1000 bytes of a file fail from here to the end of the test, so the save breaks
  // off partway instead of at opening. That "old" is still there shows that the target is not
  // overwritten in place.
  const FileSizeLimit full_disk(1000);
  EXPECT_FALSE(command().SaveReport("r.dvx"));
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre(Format("Unable to save report document.\n%s: File too large.",
                                 host.folder / "r.dvx")));
  EXPECT_EQ(host.folder.Read("r.dvx"), "old");
  EXPECT_EQ(doc().title(), "r.dvx");
  EXPECT_EQ(doc().path(), host.folder / "r.dvx");
  EXPECT_TRUE(doc().modified());
}

// A failed save names the report as the save did, so that the next Save goes where that one went
// and fails alike, and a close asks about that name: the report saved before is never written over
// with another analysis, however the failed save was made.
TEST_F(ReportFile, AfterAFailedSaveTheNextGoesWhereThatOneWent) {
  enum class Way { kSaveAs, kFileBatch, kScript };
  enum class Next { kSave, kCloseWithYes };
  // Three ways to fail a save, each followed by two ways to save again, make six cells. Each cell
  // starts the program anew, so the document's name and state do not come from the cell before.
  for (const Way way : {Way::kSaveAs, Way::kFileBatch, Way::kScript}) {
    for (const Next next : {Next::kSave, Next::kCloseWithYes}) {
      const std::string cell =
          Format("way %d, next %d", static_cast<int>(way), static_cast<int>(next));
      Restart();
      ASSERT_TRUE(OpenAndAnalyze("mine.asc"));
      ASSERT_TRUE(command().SaveReport("mine.dvx"));
      const std::string mine = host.folder.Read("mine.dvx");
      // Not even the superuser can write below a file.
      const Path blocked = host.folder.Write("blocked", "a file") / "reports";

      std::string name;
      switch (way) {
        case Way::kSaveAs:
          // Changes the analysis, so that writing it to mine.dvx by mistake would alter that file
          // and be noticed at the end of the cell.
          doc().model().SetAutoDebris(false, ApplySwitch::kYes);
          doc().SetModified();
          host.prompts.files = {blocked / "mine-v2.dvx"};
          EXPECT_FALSE(doc().SaveAs()) << cell;
          name = "mine-v2.dvx";
          break;
        case Way::kFileBatch:
          for (const char* sample : {"a.asc", "b.asc"}) {
            host.folder.Write(Path("data") / sample,
                              CountListText(RoundedGaussians({{60, 2, 10000}, {120, 4, 1000}})));
          }
          doc().SetReportFolder(blocked.native());
          file_dialogs.Choose(host.folder / "data", {"a.asc", "b.asc"}, true);
          editor.OnPage([](PageUser& page) {
            page.Choose("Analysis", "Auto-analyze");
            page.Check("Save Report");
          });
          doc().ChooseDataFiles();
          // The name is that of the first sample, a.asc with its dot turned into an underscore.
          // The batch must therefore stop at the failed save and not go on to b.asc, which would
          // replace the unsaved analysis.
          name = "a_asc.dvx";
          break;
        case Way::kScript: {
          DocumentAutomation automation(doc(), [] {});
          ASSERT_TRUE(automation.SetDataPath(host.folder.path().native()));
          host.folder.Write("other.asc",
                            CountListText(RoundedGaussians({{60, 2, 10000}, {120, 4, 1000}})));
          ASSERT_EQ(automation.OpenData("other.asc"), 0);
          ASSERT_TRUE(automation.AutoAnalysis());
          ASSERT_TRUE(automation.SetReportPath(blocked.native()));
          // An empty name lets the program derive one from the data file: other.asc becomes
          // other_asc.dvx in the report folder.
          EXPECT_FALSE(automation.SaveReport("")) << cell;
          name = "other_asc.dvx";
          break;
        }
      }
      const std::vector<std::string> told = host.prompts.TakeTexts();
      // The ways may show other messages too, so the failure is picked out by the full path it
      // names. The next save must then repeat it word for word, which proves that it went to the
      // same place.
      const auto said = std::ranges::find_if(told, [&](const std::string& text) {
        return text.find((blocked / name).native()) != std::string::npos;
      });
      ASSERT_NE(said, told.end()) << cell;
      const std::string failure = *said;
      EXPECT_EQ(doc().title(), name) << cell;
      EXPECT_EQ(doc().path(), blocked / name) << cell;
      ASSERT_TRUE(doc().modified()) << cell;

      if (next == Next::kSave) {
        EXPECT_FALSE(doc().Save()) << cell;
        EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre(failure)) << cell;
      } else {
        host.prompts.answers = {Answer::kYes};
        // Yes leads to a save that fails, so the close must be called off; going on would lose the
        // analysis.
        EXPECT_FALSE(doc().SaveModified()) << cell;
        EXPECT_THAT(host.prompts.TakeTexts(),
                    ElementsAre(Format("Save changes to %s?", name), failure))
            << cell;
      }
      EXPECT_TRUE(host.folder.Read("mine.dvx") == mine) << cell;
      EXPECT_TRUE(doc().modified()) << cell;
    }
  }
}

// A name that the program makes from a data file's title may be that of another data file: the
// report that this run saved from the first is kept, and the second's save says why it failed.
TEST_F(ReportFile, ADerivedNameNeverReplacesTheReportOfOtherDataSavedInThisRun) {
  DocumentAutomation automation(doc(), [] {});
  ASSERT_TRUE(automation.SetDataPath(host.folder.path().native()));
  // Writes a sample with peaks at g1 and 2 * g1, so different g1 values give different reports. An
  // ASSERT that fails in here leaves the lambda only.
  const auto open_and_analyze = [&](const std::string& name, double g1) {
    host.folder.Write(name, CountListText(RoundedGaussians({{g1, 2, 10000}, {2 * g1, 4, 1000}})));
    ASSERT_EQ(automation.OpenData(name), 0);
    ASSERT_TRUE(automation.AutoAnalysis());
  };
  open_and_analyze("tube7.asc", 50);
  ASSERT_TRUE(automation.SaveReport(""));
  const std::string first = host.folder.Read("tube7_asc.dvx");

  // The dot of tube7.asc becomes an underscore, so both data files lead to tube7_asc.dvx. Peaks at
  // 70 and 140 instead of 50 and 100 would show if the first report were replaced.
  open_and_analyze("tube7_asc", 70);
  EXPECT_FALSE(automation.SaveReport(""));
  const std::string refused = Format(
      "Unable to save report document.\n%s already holds the report of %s, saved before; the "
      "report of %s is not saved over it.",
      host.folder / "tube7_asc.dvx", host.folder / "tube7.asc", host.folder / "tube7_asc");
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre(refused));
  EXPECT_FALSE(doc().Save()) << "the name is still the derived one";
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre(refused));
  EXPECT_TRUE(host.folder.Read("tube7_asc.dvx") == first);

  // A name that the script gives is its own choice.
  EXPECT_TRUE(automation.SaveReport("tube7_asc.dvx"));
  EXPECT_FALSE(host.folder.Read("tube7_asc.dvx") == first);
  // And the same data file saves again under its name.
  open_and_analyze("tube7.asc", 50);
  // The collision now runs the other way: the file holds the report of tube7_asc since the save by
  // explicit name, so tube7.asc is refused its own derived name.
  EXPECT_FALSE(automation.SaveReport(""));
  host.prompts.TakeTexts();
  // Saving by explicit name gives the file back to tube7.asc, and from then on the derived name
  // works again for that data file.
  EXPECT_TRUE(automation.SaveReport("tube7_asc.dvx"));
  EXPECT_TRUE(automation.SaveReport(""));
  EXPECT_THAT(host.prompts.shown, IsEmpty());
}

// A report is known by the file it is: reached by another spelling of its path, as through the
// user's own link to its folder, it is the same report, and so is its data file.
TEST_F(ReportFile, ADerivedNameKnowsTheReportByTheFileItIs) {
  DocumentAutomation automation(doc(), [] {});
  const auto open_and_analyze = [&](const std::string& name, double g1) {
    host.folder.Write(name, CountListText(RoundedGaussians({{g1, 2, 10000}, {2 * g1, 4, 1000}})));
    ASSERT_EQ(automation.OpenData(name), 0);
    ASSERT_TRUE(automation.AutoAnalysis());
  };
  const Path real = host.folder / "real";
  std::filesystem::create_directory(real);
  std::filesystem::create_directory_symlink(real, host.folder / "link");
  std::filesystem::create_directory_symlink(host.folder.path(), host.folder / "data link");
  ASSERT_TRUE(automation.SetDataPath(host.folder.path().native()));
  ASSERT_TRUE(automation.SetReportPath(real.native()));
  open_and_analyze("tube7.asc", 50);
  ASSERT_TRUE(automation.SaveReport(""));
  const std::string first = host.folder.Read("real/tube7_asc.dvx");

  // The same folder under another spelling: comparing paths as text would find no earlier report
  // here and write over the first one.
  ASSERT_TRUE(automation.SetReportPath((host.folder / "link").native()));
  open_and_analyze("tube7_asc", 70);
  EXPECT_FALSE(automation.SaveReport(""));
  // The message names the report by the path that was asked for, through the link, not by the one
  // it was first saved under.
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre(Format("Unable to save report document.\n%s already holds the report "
                                 "of %s, saved before; the report of %s is not saved over it.",
                                 host.folder / "link/tube7_asc.dvx", host.folder / "tube7.asc",
                                 host.folder / "tube7_asc")));
  EXPECT_TRUE(host.folder.Read("real/tube7_asc.dvx") == first);

  // The first data file, reached through a link of its own, saves over its report again.
  ASSERT_TRUE(automation.SetDataPath((host.folder / "data link").native()));
  // Data file and report are now both reached through links, and both must be recognized for the
  // save to be allowed.
  open_and_analyze("tube7.asc", 50);
  EXPECT_TRUE(automation.SaveReport(""));
  EXPECT_THAT(host.prompts.shown, IsEmpty());
}

TEST_F(ReportFile, AProgramKilledWhileSavingLeavesTheOldOrTheNewFileWhole) {
  ASSERT_TRUE(OpenAndAnalyze());
  ASSERT_TRUE(command().SaveReport("r.dvx"));
  const std::string old = host.folder.Read("r.dvx");
  // The long text makes the new file differ from the old in size as well as content, so a partly
  // written or mixed file matches neither.
  window.dialogs.text = {std::string(20000, 'x'), DefaultTextStyle()};
  ASSERT_TRUE(page().Insert(DragObjectType::kText, {}));
  ASSERT_TRUE(command().SaveReport("r.dvx"));
  const std::string changed = host.folder.Read("r.dvx");
  ASSERT_NE(changed, old);

  // The different delays let the kill fall at different stages of a save, or before the first one
  // has begun, when the old file is simply still there.
  for (const int delay_ms : {0, 1, 2, 3, 5, 8}) {
    host.folder.Write("r.dvx", old);
    const pid_t saver = fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
      // The child never leaves this loop, so it cannot run on into the rest of the test; the
      // signal alone ends it.
      for (;;) command().SaveReport("r.dvx");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    kill(saver, SIGKILL);
    // Waits until the child is gone, so that nothing writes to the file while it is read and no
    // dead process is left behind.
    waitpid(saver, nullptr, 0);
    const std::string left = host.folder.Read("r.dvx");
    ASSERT_TRUE(left == old || left == changed) << delay_ms << " ms: " << left.size() << " bytes";
  }
}

TEST_F(ReportFile, UnsavedChangesAreOnlyDroppedWithConsent) {
  ASSERT_TRUE(OpenAndAnalyze());
  // One answer for each NewReport: the first is cancelled at the question, the second says Yes but
  // gets no file name, and the third says Yes and saves as kept.dvx. Only then may the data be
  // dropped.
  host.prompts.answers = {Answer::kCancel, Answer::kYes, Answer::kYes};
  host.prompts.files = {std::nullopt, host.folder / "kept.dvx"};
  EXPECT_FALSE(command().NewReport());
  EXPECT_FALSE(command().NewReport());
  EXPECT_TRUE(doc().HasData());
  EXPECT_TRUE(command().NewReport());
  EXPECT_FALSE(doc().HasData());
  EXPECT_TRUE(FileExists(host.folder / "kept.dvx"));
}

TEST_F(ReportFile, TheFixedObjectsAreFoundAgainWhateverTheirOrder) {
  const std::vector<int> counts = RoundedGaussians({{50, 2, 10000}, {100, 4, 1000}});
  const Path file = host.folder.Write(
      "events.fcs", FcsBuilder::ListModeOf({counts.begin(), counts.end()}).Build());
  // The enabled gate brings further graphs onto the page, so the report graph is not the only
  // object of its type.
  list_mode_dialogs.while_defining_gates = [](CFMListMode& reader) {
    reader.gate(0).SetEnabled(true);
  };
  ASSERT_EQ(command().OpenData(file, ReadErrors::kShown), OpenResult::kOk);
  EXPECT_EQ(page().graph().x_title(), "Channels (DNA)");

  window.dialogs.text = {"My note", DefaultTextStyle()};
  window.dialogs.keywords = "P=[$par]";
  ASSERT_TRUE(page().Insert(DragObjectType::kText, {}));
  // The note goes behind everything and the report graph in front of it, so the stored order
  // differs from the order of creation. Finding the fixed objects by their position would now pick
  // the wrong ones.
  page().objects().SendToBack(*page().objects().Objects().back());
  ASSERT_TRUE(page().Insert(DragObjectType::kKeywords, {}));
  page().objects().BringToFront(page().graph_object());
  const Rect graph = page().graph_object().GetRect();
  ASSERT_TRUE(command().SaveReport("r.dvx"));
  ASSERT_TRUE(command().NewReport());
  ASSERT_TRUE(command().OpenReport(host.folder / "r.dvx"));

  EXPECT_THAT(PageTexts(), testing::IsSupersetOf({"My note", "P=3"}));
  EXPECT_EQ(page().objects().FindAll<CDragGraph>().size(), 4U);
  EXPECT_EQ(page().graph_object().GetRect(), graph);
  // The report graph, though a gate graph now lies before it: extents are in 1/100 mm.
  command().Copy("Histogram");
  ASSERT_TRUE(clipboard.contents.metafile);
  // A page unit is a thousandth of an inch, or 2.54 hundredths of a millimetre, so a graph 1000
  // units wide gives an extent of 2540.
  EXPECT_EQ(clipboard.contents.metafile->x_extent, RoundHalfAway(graph.Width() * 2.54));
  ASSERT_TRUE(OpenAndAnalyze());
  EXPECT_EQ(page().graph().x_title(), "Channels");
  EXPECT_THAT(PageTexts(), testing::Not(Contains("P=3")));
}

// The region's edges lie on the first and the last page unit of channels 10 and 20.
void GateOverChannelsTenToTwenty(CRegion& region) {
  const Rect area = region.page();
  // The edges start out swapped, each at the far side of the area, so that the first matching unit
  // replaces them and later ones can only widen the region.
  int left = area.right, right = area.left, bottom = area.top, top = area.bottom;
  // Several page units can fall into one channel. Taking the least x of channel 10 and the
  // greatest of channel 20 puts both channels wholly inside.
  for (int x = area.left; x <= area.right; ++x) {
    const int channel = region.DataPoint({x, area.bottom}).x;
    if (channel == 10) left = std::min(left, x);
    if (channel == 20) right = std::max(right, x);
  }
  // On the page y grows downwards while the channels grow upwards, so the lower channel takes the
  // greatest y and the upper one the least.
  for (int y = area.top; y <= area.bottom; ++y) {
    const int channel = region.DataPoint({area.left, y}).y;
    if (channel == 10) bottom = std::max(bottom, y);
    if (channel == 20) top = std::min(top, y);
  }
  // The fifth corner repeats the first to close the outline.
  const std::array<Point, 5> corners = {
      {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}}};
  for (int index = 0; index < SizeOf(corners); ++index) region.SetVertex(index, corners[index]);
}

TEST_F(ReportFile, KeepsTheGateAndItsShareOfTheEvents) {
  FcsBuilder fcs = FcsBuilder::ListMode({"FSC", "SSC", "DNA"});
  // Each scatter value carries a whole DNA histogram, read at 256 channels.
  const std::vector<int> counts = RoundedGaussians({{50, 2, 800}, {100, 4, 200}});
  std::uint64_t each = 0;
  // The four values lie just on either side of the gate's two edges. With eight values to a
  // channel, 79 falls in channel 9 and 168 in channel 21, outside, while 80 falls in 10 and 167 in
  // 20, inside; the 120 of the other axis is in channel 15. An edge off by one channel would
  // change the share.
  for (const double fsc : {79, 80, 167, 168}) {
    for (int channel = 0; channel < SizeOf(counts); ++channel) {
      if (counts[channel] > 0) fcs.AddEvents({fsc, 120, channel * 4.0}, counts[channel]);
      if (fsc == 79) each += counts[channel];
    }
  }
  list_mode_dialogs.while_defining_gates = [](CFMListMode& reader) {
    reader.gate(0).SetEnabled(true);
    reader.gate(0).SetParameters(0, 1);
    GateOverChannelsTenToTwenty(ReportGatePlot::Of(reader.gate(0)).region());
  };
  ASSERT_EQ(command().OpenData(host.folder.Write("gated.fcs", fcs.Build()), ReadErrors::kShown),
            OpenResult::kOk);
  // Two of the four scatter values pass the gate, each with one whole DNA histogram, hence twice
  // the events of one and a share of 50.00 percent.
  EXPECT_EQ(doc().data_file().histogram().Total(), 2 * each);
  ASSERT_TRUE(command().AutoAnalysis());
  const auto expect_gate = [this] {
    EXPECT_EQ(Evaluate("[DV_GATE1];\", \";[DV_GATE1_PERCENT]"), "FSC vs. SSC, 50.00");
  };
  expect_gate();

  SaveAndReopen();
  expect_gate();
  ASSERT_TRUE(command().ExecuteModel());
  expect_gate();
}

TEST_F(ReportFile, OneWithoutItsFixedObjectsGetsNewOnes) {
  ASSERT_TRUE(OpenAndAnalyze());
  // Marks even the objects that the document relies on as deletable. The flag is set before saving
  // and used after reopening, so it has to be stored as well.
  for (CDrag* object : page().objects().Objects()) object->set_user_deletable(true);
  SaveAndReopen();
  page().objects().DeleteObjects(CDragDocMaster::Scope::kUserDeletable);
  // The results object was deleted with the rest, so running the model has to make a new one
  // before it can show its lines.
  ASSERT_TRUE(command().ExecuteModel());
  EXPECT_THAT(page().results().lines(), testing::Not(IsEmpty()));
  EXPECT_THAT(PageTexts(), Contains("Dip G1"));
}

TEST_F(ReportFile, OneSavedWhilePositioningRangesCanLeaveThatMode) {
  ASSERT_TRUE(OpenAndAnalyze());
  doc().SetCurrentCommand(CommandId::kPositionRanges);
  SaveAndReopen();
  EXPECT_TRUE(page().layers().ranges);
  // Leaving the mode must work from the stored state alone, as the reopened document never entered
  // it by command; otherwise the graph would stay fixed.
  doc().SetCurrentCommand(CommandId::kReport);
  EXPECT_TRUE(page().graph_object().movable());
}

TEST_F(ReportFile, StoresTheRangeMarkersWhereAMovedGraphTookThem) {
  ASSERT_TRUE(OpenAndAnalyze());
  const Rect before = page().RangeObjects().front()->GetRange();
  ASSERT_TRUE(window.Drag(page().graph_object(), {1000, 1200}, {2000, 2200}));
  // Written before any view is updated. The markers must already have moved by the drag's 1000
  // units each way; if they followed only at the next redraw, the second write would differ from
  // this one.
  const Bytes saved = doc().WriteReport();
  EXPECT_EQ(page().RangeObjects().front()->GetRange(), before.Moved(1000, 1000));
  doc().UpdateAllViews();
  EXPECT_TRUE(doc().WriteReport() == saved);
}

TEST_F(ReportFile, KeepsItsOwnAssessmentAndItsStandardsFlags) {
  assessment_dialogs.edited = doc().cut_offs().table();
  assessment_dialogs.edited->assessment_active = true;
  doc().EditCutOffs();
  ASSERT_TRUE(OpenAndAnalyze());
  EXPECT_THAT(assessment_dialogs.reminders, ElementsAre("Breast"));
  const std::string assessment = page().assessment().text();
  EXPECT_THAT(assessment, testing::HasSubstr("Diploid S: Low"));
  // Set on the model directly, after the analysis, so the flag differs from what the analysis
  // itself used and can come back only from the report.
  doc().model().definition().FindComponent(2)->generate_debris = false;
  const std::string total_s = Evaluate("[Z_TotalS]");
  // Makes sure the result is a number: an error text would compare equal after reopening too and
  // prove nothing.
  ASSERT_TRUE(ParseDouble(total_s)) << total_s;
  ASSERT_TRUE(command().SaveReport("r.dvx"));

  // Other data with another peak pattern is analyzed in the same document, so the assessment and
  // the model in memory are no longer those of the saved report.
  Open("two.asc", {{50, 2, 10000}, {80, 3, 10000}, {160, 6, 1000}});
  ASSERT_TRUE(command().AutoAnalysis());
  // Without a different assessment here, the comparison after reopening would pass even if nothing
  // were read back.
  ASSERT_NE(page().assessment().text(), assessment);
  ASSERT_TRUE(command().OpenReport(host.folder / "r.dvx"));
  EXPECT_EQ(page().assessment().text(), assessment);
  EXPECT_FALSE(doc().model().definition().FindComponent(2)->generate_debris);
  EXPECT_EQ(Evaluate("[Z_TotalS]"), total_s);
}

}  // namespace
}  // namespace dravex
