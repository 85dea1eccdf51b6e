/*
 * Drives the document's commands from outside (open, analyze, fit, print, save, paste, drag) and
 * reads the outcome back through Evaluate, the texts of the page, the printer's pages and the
 * recorded prompts. Answers to dialogs are queued before the command that asks for them, and
 * recorded prompts stay until they are taken or cleared, so the order of lines within a test
 * matters. Open only loads a sample, while OpenAndAnalyze also leaves a fit and its results
 * behind.
 */
#include <gmock/gmock.h>

#include "report/graph/markers/scale.h"
#include "report/objects/blocks/drag_text.h"
#include "report/objects/page_geometry.h"
#include "support/fcs_builder.h"
#include "support/stored_form.h"
#include "support/test_document.h"

namespace dravex {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

class Command : public testing::Test, public TestDocument {
 protected:
  // Hands out the live list of pane 0, not a copy, so a test can clear the pane and then see only
  // what comes later.
  const std::vector<std::string>& Messages() { return host.status.panes[0]; }
};

TEST_F(Command, TakesAFileThroughToTheReport) {
  ASSERT_EQ(Open("s1.asc", {{50, 2, 10000}, {100, 4, 1000}}), OpenResult::kOk);
  // Pins the state before the analysis, so that the text expected further down can only come from
  // AutoAnalysis.
  EXPECT_EQ(Evaluate("[ANALYSIS]"), "Not analyzed");
  ASSERT_TRUE(command().AutoAnalysis());
  // Parts split by semicolons are joined without a separator; the quoted blank supplies the space
  // between "Automatic analysis" and "7.10".
  EXPECT_EQ(Evaluate("[ANALYSIS];\" \";[VERSION]"), "Automatic analysis 7.10");
  EXPECT_EQ(doc().model().GetName(), "1DA0n_DSD");
  ASSERT_TRUE(command().PrintReport());
  EXPECT_THAT(printer.pages.at(0), testing::IsSupersetOf({"Dravex V3.1(Win32)", "Dip G1",
                                                          "Channels", "File analyzed: s1.asc"}));
  EXPECT_THAT(host.prompts.shown, IsEmpty());
}

TEST_F(Command, AFailedOpenLeavesNothingOfThePreviousSample) {
  ASSERT_TRUE(OpenAndAnalyze());
  EXPECT_EQ(command().OpenData(host.folder / "missing", ReadErrors::kSilent),
            OpenResult::kCannotOpen);
  // The failed open must clear the earlier sample instead of falling back to it: the file name is
  // empty, and neither a fit nor an analysis finds data to work on.
  EXPECT_EQ(Evaluate("[FILE]"), "");
  EXPECT_FALSE(command().ExecuteModel());
  EXPECT_FALSE(command().AutoAnalysis());
  // The two counts agree only when no child has children of its own, so nothing is left below the
  // top level of the results.
  EXPECT_EQ(doc().results().CountDescendants(), doc().results().GetChildCount());
  EXPECT_THAT(host.prompts.shown, IsEmpty());

  // Shown, the failure gives the file and the system's reason: here a sparse file of 100 GB.
  const Path huge = host.folder.Write("huge.asc", "");
  // The 64-bit type is needed: 100 << 30 is 107,374,182,400, far beyond a 32-bit int.
  std::filesystem::resize_file(huge, std::uint64_t{100} << 30);
  EXPECT_EQ(command().OpenData(huge, ReadErrors::kShown), OpenResult::kCannotOpen);
  // Taking the texts also empties the record, which is why the next prompt is found at index 0
  // below.
  EXPECT_THAT(host.prompts.TakeTexts(),
              testing::ElementsAre(Format("File could not be opened\n%s: File too large.", huge)));

  const Path correlated =
      host.folder.Write("c.fcs", FcsBuilder::ListMode({"A"}).Set("$MODE", "C").Build());
  EXPECT_EQ(command().OpenData(correlated, ReadErrors::kShown), OpenResult::kUnsupported);
  EXPECT_EQ(host.prompts.shown.at(0).title, "Read Error");
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre("Error: Unsupported FCS type"));
}

TEST_F(Command, AFileOfTwoDatasetsAsksWhichOne) {
  const std::string first = FcsBuilder::ListMode({"FSC", "SSC"}).AddEvents({1, 2}, 10).Build(true);
  const std::string second = FcsBuilder::ListMode({"DNA"}).AddEvents({5}, 10).Build();
  // The choice counts from zero while the shown labels count from one: 1 picks "2. FCS3.0:  DNA",
  // and $P1N confirms it.
  host.prompts.choices = {1};
  ASSERT_EQ(command().OpenData(host.folder.Write("two.fcs", first + second), ReadErrors::kShown),
            OpenResult::kOk);
  ASSERT_EQ(host.prompts.choices_shown.size(), 1U);
  EXPECT_EQ(host.prompts.choices_shown[0].title, "Choose Dataset");
  EXPECT_THAT(host.prompts.choices_shown[0].items,
              ElementsAre("1. FCS3.0:  FSC, SSC", "2. FCS3.0:  DNA"));
  EXPECT_EQ(Evaluate("[$P1N]"), "DNA");
}

TEST_F(Command, ASmallerHistogramIsDrawnWithoutTheOldFitWindow) {
  // GetOptions is read into a local copy, so the new resolution takes effect only once SetOptions
  // hands it back.
  const auto resolution = [this](int channels) {
    ProgramOptions options = doc().config().GetOptions();
    options.desired_resolution = channels;
    doc().config().SetOptions(options);
  };
  resolution(1024);
  const Path large = host.folder.Write(
      "large.asc", CountListText(RoundedGaussians({{400, 8, 10000}, {800, 16, 1000}}, 1024)));
  ASSERT_EQ(command().OpenData(large, ReadErrors::kShown), OpenResult::kOk);
  ASSERT_TRUE(command().AutoAnalysis());
  // The fit has to reach past channel 800, or its window would not lie outside the 256 channels
  // opened next and the test would prove nothing.
  ASSERT_GT(doc().fitter().FittedChannels().last, 800);

  resolution(256);
  ASSERT_EQ(Open("small.asc", {{50, 2, 10000}}), OpenResult::kOk);
  ASSERT_EQ(doc().data_file().histogram().channels(), 256);
  EXPECT_THAT(PageTexts(), Contains("Channels"));
  // Draws the page once more under the fit command, where a leftover window ending past 800 would
  // point beyond the 256 channels.
  doc().SetCurrentCommand(CommandId::kFitData);
  EXPECT_THAT(PageTexts(), Contains("Channels"));
}

TEST_F(Command, NothingChangesTheDocumentDuringAFit) {
  int refusals = 0;
  // Runs from inside the fit, so each command here arrives while the document is busy.
  fit_observer.during_fit = [&] {
    const CData::Count counts[] = {1, 2};
    EXPECT_EQ(command().OpenData(host.folder / "s1.asc", ReadErrors::kShown),
              OpenResult::kCannotOpen);
    // The calls are chained with ||, so each one runs only if those before it returned false; a
    // single success ends the chain and fails the expectation.
    EXPECT_FALSE(command().AutoAnalysis() || command().ExecuteModel() ||
                 command().ReceiveDdeData(counts) || command().SetProperty("Standards=1") ||
                 command().NewReport() || command().OpenReport("r.dvx") || command().SaveReport() ||
                 doc().Save());
    // A print only draws the page; the fit goes on after it, and still turns others away.
    EXPECT_TRUE(command().PrintReport());
    EXPECT_TRUE(command().IsBusy());
    ++refusals;
  };
  EXPECT_TRUE(OpenAndAnalyze());
  // Without this count the test would also pass if the observer had not run at all.
  EXPECT_GT(refusals, 0);
  EXPECT_FALSE(command().IsBusy());
}

TEST_F(Command, DataFromAnotherProgramReplaceAllOfTheFile) {
  ASSERT_TRUE(OpenAndAnalyze());
  const CData::Count counts[] = {10, 20, 30, 40};
  ASSERT_TRUE(command().ReceiveDdeData(counts));
  // The range may end far past the four channels: the sum is still 10 + 20 + 30 + 40 = 100. With
  // no quoted blank between them, the three results run together.
  EXPECT_EQ(Evaluate("S[0,9999];[$P1N];[FILE]"), "100.00DNA_DDE_DATADDE_DATA");
  EXPECT_THAT(PageTexts(), Not(Contains(StartsWith("File analyzed"))));
}

// Keyword names ignore case, as those of data files do, whoever sends them.
TEST_F(Command, KeywordsFromAnotherProgramAreFoundWhateverTheirCase) {
  ASSERT_TRUE(OpenAndAnalyze());
  KeywordMap keywords;
  keywords.Set("$sample", "Biopsy 12");
  keywords.Set("Operator", "JS");
  ASSERT_TRUE(command().SetKeywords(keywords));
  EXPECT_EQ(Evaluate("[$SAMPLE];\" \";[$sample];\" \";[OPERATOR]"), "Biopsy 12 Biopsy 12 JS");
}

TEST_F(Command, AutomaticNamesStayInTheReportFolder) {
  EXPECT_EQ(command().MakeReportFileName(), "UNKNOWN.dvx");
  ASSERT_TRUE(OpenAndAnalyze("s1.fcs"));
  // With an empty path and no dialog the command makes up the name itself: "rpt_" for the report,
  // the data file's full name, then the extension of the graphic format.
  ASSERT_TRUE(command().SaveGraphic({}, Graphic::kReport, WithDialog::kNo));
  EXPECT_THAT(host.folder.Read("rpt_s1.fcs.wmf"), StartsWith("\xD7\xCD\xC6\x9A"));
  // The whole page, drawn: far more than the header and the frame of an empty one.
  EXPECT_GT(host.folder.Read("rpt_s1.fcs.wmf").size(), 4000U);
  ProgramOptions options = doc().config().GetOptions();
  options.graphic_format = GraphicFormat::kBitmap;
  doc().config().SetOptions(options);
  // No file name is queued, so the dialog gives none and the save returns false. The request still
  // records the suggestion, with "hst_" for the histogram and "dib" from the bitmap option.
  EXPECT_FALSE(command().SaveGraphic({}, Graphic::kHistogram, WithDialog::kYes));
  EXPECT_EQ(host.prompts.file_requests.at(0).file_name, "hst_s1.fcs.dib");
  // Cleared so that the next request is again the one at index 0.
  host.prompts.file_requests.clear();
  doc().config().ResetDefaults();

  // The folder part of the name must not lead out of the report folder: "../x.fcs" gives
  // "x_fcs.dvx". The report name turns the inner dot into an underscore; the graphic name below
  // keeps it.
  doc().data_file().OpenWithoutFile("../x.fcs");
  EXPECT_EQ(command().MakeReportFileName(), "x_fcs.dvx");

  host.prompts.files = {host.folder / "missing/a.wmf"};
  EXPECT_FALSE(command().SaveGraphic({}, Graphic::kHistogram, WithDialog::kYes));
  EXPECT_EQ(host.prompts.file_requests.at(0).file_name, "hst_x.fcs.wmf");
  // The one message belongs to the write into a folder that does not exist; the save given up in
  // the dialog above added none.
  EXPECT_EQ(host.prompts.shown.size(), 1U);
}

TEST_F(Command, TheExternalReferenceIsRescaledAndLimited) {
  EXPECT_FALSE(command().SetProperty("ExternalReference", "50"));
  ASSERT_TRUE(OpenAndAnalyze());
  // A second number gives the scale of the first: 120 of 1024 channels becomes 120 * 256 / 1024 =
  // 30. Without it the value is taken as it stands and limited to 0 through 255, so 300 gives 255
  // and -5 gives 0. The property name is matched in lower case too.
  for (const auto& [value, mean] : {std::pair{"120,1024", 30.0}, {"300", 255.0}, {"-5", 0.0}}) {
    EXPECT_TRUE(command().SetProperty("externalreference", value));
    EXPECT_EQ(doc().auto_settings().GetSettings().external_reference_mean, mean) << value;
  }
  EXPECT_FALSE(command().SetProperty("Colour=red"));
}

TEST_F(Command, PastedTextGoesIntoTheSelectedTextOrANewOne) {
  ASSERT_TRUE(OpenAndAnalyze());
  command().Paste();
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre("There is nothing to paste in the clipboard."));

  // Reset here so that the check at the end reflects the pastes and not the analysis.
  doc().SetModified(false);
  clipboard.contents.text = "first";
  command().Paste();
  // The newest object is last in the list. Selected, it takes the next paste as its new text, so
  // "first" disappears from the page.
  page().objects().Objects().back()->Select(true);
  clipboard.contents.text = "second";
  command().Paste();
  EXPECT_THAT(PageTexts(), testing::AllOf(Contains("second"), Not(Contains("first"))));
  EXPECT_TRUE(doc().modified());

  command().Copy("results");
  EXPECT_THAT(clipboard.contents.text.value(), testing::HasSubstr("File analyzed: s1.asc"));
}

// However full the page, a new object lands at one place by the scroll position, so that it is seen
// and printed.
TEST_F(Command, NewObjectsLandByTheScrollPositionOnAFullPage) {
  ASSERT_TRUE(OpenAndAnalyze());
  window.dialogs.text = {"My note", DefaultTextStyle()};
  window.dialogs.keywords = "P=[$par]";
  const Point scroll{1000, 4000};
  // A busy page: six objects already where new ones land.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(page().Insert(DragObjectType::kSolidRect, scroll));

  // Lines take in room for an arrow head at either end; the box of fit diagnostics fits its rows.
  const struct {
    DragObjectType type;
    // Boxes start 500 to the right of the scroll position and level with it: 1000 + 500 = 1500 and
    // 4000. A line or arrow has the same 1000 by 1000 extent widened by 62 on each side, from 1500
    // - 62 = 1438 to 2500 + 62 = 2562.
    Rect rect;
  } cases[] = {
      {DragObjectType::kText, {1500, 4000, 3500, 4500}},
      {DragObjectType::kArrow, {1438, 3938, 2562, 5062}},
      {DragObjectType::kLine, {1438, 3938, 2562, 5062}},
      {DragObjectType::kSolidRect, {1500, 4000, 2500, 5000}},
      {DragObjectType::kSolidEllipse, {1500, 4000, 2500, 5000}},
      {DragObjectType::kFitDiagnostics, {1500, 4000, 1500, 4000}},
      {DragObjectType::kKeywords, {1500, 4000, 4500, 5000}},
  };
  const Rect sheet = page().PageRect();
  for (const auto& [type, rect] : cases) {
    ASSERT_TRUE(page().Insert(type, scroll));
    const Rect placed = page().objects().Objects().back()->GetRect();
    // The size of this box depends on its rows, so only the corner is compared; the table repeats
    // the corner as right and bottom.
    if (type == DragObjectType::kFitDiagnostics) {
      EXPECT_EQ(placed.TopLeft(), rect.TopLeft());
    } else {
      EXPECT_EQ(placed, rect) << static_cast<int>(type);
    }
    EXPECT_TRUE(placed.left >= sheet.left && placed.top >= sheet.top &&
                placed.right <= sheet.right && placed.bottom <= sheet.bottom)
        << static_cast<int>(type);
  }
  clipboard.contents.text = "pasted";
  command().Paste();
  // Paste works from the page's own scroll position, here the origin: the same 2000 by 500 text
  // box, again moved 500 to the right.
  EXPECT_EQ(page().objects().Objects().back()->GetRect(), (Rect{500, 0, 2500, 500}));
}

TEST_F(Command, ADroppedRangeIsEstimatedAgain) {
  ASSERT_EQ(Open("s1.asc", {{50, 2, 10000}, {100, 4, 1000}}), OpenResult::kOk);
  doc().SetCurrentCommand(CommandId::kPositionRanges);
  CModelDefinition& definition = doc().model().definition();
  // A reference into the model's definition: the values set here reach the marker through
  // UpdateAllViews, and the result of the drag is read back from the same object.
  CModRange& range = *definition.FindRangeByEstimateType(TypeOfEstimate::kGaussian, 0);
  range.used = true, range.x_pos = 20, range.size = 12, range.y_pos = 50;
  doc().UpdateAllViews();

  CRange& marker = *RangeMarkers::MarkerOf(range);
  const Rect place = marker.GetRange();
  const Point label{place.left + 20, place.top + place.Height() / 2 + 20};
  // Measured from the marker's left edge, not from the grabbed point, so that the edge itself
  // lands on channel 44. The size stays 12, which puts the right end at 44 + 12 = 56, as the
  // message says.
  const int distance = page().graph().ChannelToPixelX(44) - place.left;
  ASSERT_TRUE(window.Drag(marker, label, {label.x + distance, label.y}));
  EXPECT_EQ(range.x_pos, 44);
  EXPECT_EQ(range.size, 12);
  EXPECT_THAT(Messages(), Contains(StartsWith("Left: 44 Right: 56 Top: ")));
  EXPECT_THAT(Messages().back(), StartsWith("Gaussian Fit: "));
}

// Beyond the shown window a range is drawn squeezed at the plot's right edge; a click there or a
// drag straight down must not read that place back as its channels.
TEST_F(Command, ARangeBeyondTheShownWindowKeepsItsChannels) {
  ASSERT_EQ(Open("s1.asc", {{50, 2, 10000}, {100, 4, 1000}}), OpenResult::kOk);
  doc().SetCurrentCommand(CommandId::kPositionRanges);
  CGraph& graph = page().graph();
  // Automatic scaling must be off for the window of 0 to 70 to hold. The range from 96 to 104 then
  // lies wholly beyond it.
  graph.SetAutoScale(false, GraphAxes::kX);
  graph.x_scale().minimum = 0, graph.x_scale().maximum = 70;
  CModRange& range =
      *doc().model().definition().FindRangeByEstimateType(TypeOfEstimate::kGaussian, 0);
  range.used = true, range.x_pos = 96, range.size = 8, range.y_pos = 50;
  doc().UpdateAllViews();
  ASSERT_EQ(graph.x_scale().shown_maximum, 70);

  CRange& marker = *RangeMarkers::MarkerOf(range);
  const Rect place = marker.GetRange();
  const Point label{place.left + 10, place.top + place.Height() / 2 + 20};
  // Emptied so that the list checked below holds only what the click itself reports: an estimate,
  // and no new "Left:" position.
  host.status.panes[0].clear();
  ASSERT_TRUE(marker.BeginTrack({label}));
  window.EndDrag();
  EXPECT_EQ(range.x_pos, 96);
  EXPECT_EQ(range.size, 8);
  // It is estimated again all the same.
  EXPECT_THAT(Messages(), ElementsAre(StartsWith("Gaussian Fit: ")));

  // Only the height changes. Page coordinates grow downwards, so moving 300 down lowers y_pos
  // below 50 while the channels stay.
  ASSERT_TRUE(window.Drag(marker, label, {label.x, label.y + 300}));
  EXPECT_EQ(range.x_pos, 96);
  EXPECT_EQ(range.size, 8);
  EXPECT_LT(range.y_pos, 50);
}

TEST_F(Command, TheScaleRectangleChoosesTheFittedChannels) {
  ASSERT_TRUE(OpenAndAnalyze());
  doc().EnterScaleMode();
  const Rect scale = page().scale().GetRect();
  const int right = page().graph().ChannelToPixelX(80);
  // Both points lie 10 inside the right edge, so the drag moves that edge exactly onto the pixel
  // of channel 80.
  ASSERT_TRUE(window.Drag(page().scale(), {scale.right - 10, scale.top + 10},
                          {right - 10, scale.top + 10}));
  doc().LeaveScaleMode();
  EXPECT_EQ(page().graph().x_scale().shown_maximum, 80);
  // The fit runs after scale mode has been left and must keep to the chosen window, ending at
  // channel 80 or before.
  ASSERT_TRUE(command().ExecuteModel());
  EXPECT_LE(doc().fitter().FittedChannels().last, 80);
}

TEST_F(Command, ThePageFollowsThePrinter) {
  printer.sheet = PrinterPage{.printable = {8000, 10600}};
  // The sheet is set first because the restarted document takes its page size from it; the graph
  // keeps its own place on the page.
  Restart();
  EXPECT_EQ(page().PageRect(), (Rect{0, 0, 8000, 10600}));
  EXPECT_EQ(page().graph_object().GetRect(), (Rect{500, 500, 5000, 4500}));
}

}  // namespace
}  // namespace dravex
