/*
 * Runs the two wizards from the view to the keywords, files and prompts they leave behind, on made
 * histograms whose peaks are known in advance. Each test writes a count list, opens it, lets
 * scripted dialogs stand in for the user, and reads results from the document. View, document and
 * dialogs share state: a dialog's script stays set until replaced, and a fit changes the model
 * that later steps start from, so the steps within a test cannot be reordered. The last test
 * covers the S-phase assessment of an ordinary analysis, which the wizards' models do without.
 */
#include <gmock/gmock.h>

#include "app/view/dravex_view.h"
#include "platform/text/numbers.h"
#include "report/objects/blocks/drag_text.h"
#include "support/test_document.h"

namespace dravex {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr const char* kPartitionFile = "ProlifWizardPartitions.txt";

// Three generations, each twice as many as the one before, one spacing of 19.19 apart.
const std::vector<GaussianPeak> kGenerations = {
    {200, 4, 1000}, {180.81, 4, 2000}, {161.62, 4, 4000}};

// A synchronized line with its G0-G1 peak at `g1`, and an S-phase between the peaks.
std::vector<GaussianPeak> SyncedCells(double g1) {
  // Each entry is position, SD and number of cells, and the widths scale with `g1`. For 75 the
  // peaks lie at 75 (SD 3) and 150 (SD 6), and the S-phase starts at 86.25 in humps of SD 3.75.
  std::vector<GaussianPeak> peaks = {{g1, 0.04 * g1, 12000}, {2 * g1, 0.08 * g1, 3000}};
  for (double f = 1.15; f < 1.9; f += 0.15) peaks.push_back({f * g1, 0.05 * g1, 500});
  return peaks;
}

// The document belongs to the base class, so it exists before `view` is made on it and outlives it
// at the end.
class Wizards : public testing::Test, public TestDocument {
 protected:
  // Through the Open Data dialog, as the user does it.
  OpenResult Choose(const std::string& name, const std::vector<GaussianPeak>& peaks) {
    // The content is a count list even where the name ends in .fcs.
    host.folder.Write(name, CountListText(RoundedGaussians(peaks)));
    file_dialogs.Choose(host.folder.path(), {name});
    return doc().ChooseDataFiles();
  }
  double Number(std::string_view keyword) {
    // A missing keyword reads as -999, not 0, so that a check for a value near zero, such as that
    // of Z_PROLIF_GEN16, cannot pass without the keyword.
    return StrToDouble(doc().data_file().GetAnalysisKeyword(keyword).value_or("-999"));
  }
  // The id must be in the present model, since the result is dereferenced unchecked. Take the
  // component anew after a restart.
  CComponent& Component(int id) { return *doc().model().definition().FindComponent(id); }
  // A view lives no longer than its document.
  void RestartWithView() {
    view.reset();
    Restart();
    view.emplace(doc(), window);
  }

  std::optional<CDravexView> view{std::in_place, doc(), window};
};

TEST_F(Wizards, TheProliferationWizardCountsGenerationsAndWritesTheirPartitions) {
  ASSERT_EQ(Choose("prolif.fcs", kGenerations), OpenResult::kOk);
  wizard_dialogs.prolif = [](ProlifSheet& sheet) {
    EXPECT_EQ(sheet.pages().parent_position, 200.0);
    // Set only this once. The fit of next.asc, after a restart, still writes the table, so the
    // choice has to travel with the report.
    sheet.pages().export_partitions = true;
  };
  view->RunProlifWizard();
  ASSERT_TRUE(doc().prolif_wizard().active());
  EXPECT_EQ(doc().model().GetName(), "Proliferation Wizard Model");
  // Halving each generation back to its founders gives 1000 + 2000/2 + 4000/4 = 3000 cells for the
  // 7000 counted: the index is 7000/3000 = 2.33, and the undivided share 1000/3000 = 0.33.
  EXPECT_NEAR(Number("Z_PROLIF_INDEX"), 2.33, 0.005);
  EXPECT_NEAR(Number("Z_NONPROLIF_FRACTION"), 0.33, 0.005);
  EXPECT_NEAR(Number("Z_UPPER_GEN_PROLIF_INDEX"), 4.00, 0.005);
  EXPECT_NEAR(Number("Z_GEN_SPACING"), 19.19, 0.005);
  EXPECT_EQ(doc().data_file().GetAnalysisKeyword("Z_PloidyStatus"), std::nullopt);

  const std::string table = host.folder.Read(kPartitionFile);
  EXPECT_THAT(table, testing::StartsWith("Prolif Wizard Partitions\r\nFile\tprolif.fcs\r\n"
                                         "Regions\t10\r\nScale\t0\t256\r\nGen10\t0.00\t"));
  const std::size_t parent = table.rfind("Parent\t");
  ASSERT_NE(parent, std::string::npos);
  // The 7 skips "Parent" and its tab, so the number read is the first one in the parent's row.
  EXPECT_NEAR(StrToDouble(table.substr(parent + 7)), 190.98, 0.02);
  EXPECT_THAT(table, EndsWith("\t256.00\r\n"));

  // Nothing but a fit writes the table.
  ASSERT_TRUE(command().SaveReport("prolif.dvx"));
  // Removed after the save, so that a table found below could come only from opening the report.
  std::filesystem::remove(host.folder / kPartitionFile);
  RestartWithView();
  ASSERT_TRUE(command().OpenReport(host.folder / "prolif.dvx"));
  EXPECT_FALSE(FileExists(host.folder / kPartitionFile));
  EXPECT_TRUE(doc().prolif_wizard().active());
  EXPECT_NEAR(Number("Z_PROLIF_INDEX"), 2.33, 0.005);

  ASSERT_EQ(Open("next.asc", {{200, 4, 1000}, {180.81, 4, 1000}, {161.62, 4, 1000}}),
            OpenResult::kOk);
  ASSERT_TRUE(command().ExecuteModel());
  // Equal generations come from 1000 + 1000/2 + 1000/4 = 1750 founders, for 3000 cells counted.
  EXPECT_NEAR(Number("Z_PROLIF_INDEX"), 3000.0 / 1750.0, 0.005);
  EXPECT_THAT(host.folder.Read(kPartitionFile), HasSubstr("File\tnext.asc\r\n"));

  // All fifteen generations; those without cells change nothing.
  wizard_dialogs.prolif = [](ProlifSheet& sheet) {
    EXPECT_TRUE(sheet.adjusting());
    sheet.pages().generations = 15;
  };
  view->RunProlifWizard();
  EXPECT_EQ(Component(CProlifWizard::kLastGenerationId).num_compartments, 1);
  EXPECT_NEAR(Number("Z_PROLIF_INDEX"), 3000.0 / 1750.0, 0.005);
  EXPECT_NEAR(Number("Z_PROLIF_GEN16"), 0.0, 0.01);
  // The parent has a region too, so fifteen generations make sixteen.
  EXPECT_THAT(host.folder.Read(kPartitionFile), HasSubstr("Regions\t16\r\n"));
}

TEST_F(Wizards, TheProliferationWizardLocksAnSdThatCannotBeEstimated) {
  ASSERT_EQ(Choose("prolif.fcs", kGenerations), OpenResult::kOk);
  view->RunProlifWizard();
  // The only peak is at 40, far from the parent's 200, which leaves the fit nothing to estimate
  // the parent's SD from.
  ASSERT_EQ(Open("empty.asc", {{40, 3, 5000}}), OpenResult::kOk);
  CDetail& sd = *Component(CProlifWizard::kParentId).GetDetail(kSdDetail);
  // Copied before the fit, because `sd` refers to the model's own detail. The lock must fall back
  // to this value.
  const double last_good = sd.final_value;
  command().ExecuteModel();
  EXPECT_THAT(host.prompts.TakeTexts(),
              testing::Contains(HasSubstr("The Prolif Wizard has set the SD of the Parent")));
  EXPECT_EQ(sd.depend_code, DependCode::kFixed);
  EXPECT_EQ(sd.estimated_value, last_good);
  EXPECT_TRUE(doc().prolif_wizard().settings().lock_sd);
}

TEST_F(Wizards, TheSyncWizardFollowsItsPeakOrStops) {
  ASSERT_EQ(Choose("sync.fcs", SyncedCells(75)), OpenResult::kOk);
  EXPECT_FALSE(doc().sync_wizard().active());
  view->RunSyncWizard();
  ASSERT_TRUE(doc().sync_wizard().active());
  const CModRange& range = *doc().model().definition().GetRange(CSynchWizard::kG1Range);
  // The range reaches 8 channels to either side of the peak: 75 gives 67 to 83, and 95 below gives
  // a start of 87. `range` refers to the model's own object, so the later checks see it move.
  EXPECT_EQ(range.x_pos, 67);
  EXPECT_EQ(range.x_pos + range.size, 83);
  // This fails for missing keywords too: three times -999 is not -999.
  EXPECT_NEAR(Number("Z_DIPS_C1") + Number("Z_DIPS_C2") + Number("Z_DIPS_C3"), Number("Z_DIPS"),
              1e-6);
  EXPECT_GT(Number("Z_DIPS"), 5.0);
  EXPECT_EQ(doc().data_file().GetAnalysisKeyword("Z_DIPS_C4"), std::nullopt);

  // "Open data and analyze..."
  const int last_seen =
      TruncateToInt(Component(CSynchWizard::kG0G1Id).GetDetail(kMeanDetail)->final_value);
  host.folder.Write("shifted.fcs", CountListText(RoundedGaussians(SyncedCells(95))));
  file_dialogs.Choose(host.folder.path(), {"shifted.fcs"});
  view->OpenDataForWizard();
  // One entry in all: the first run, which built the model, offered no adjustment. The pair is the
  // peak found in the new data and the place where the last fit left it.
  ASSERT_THAT(wizard_dialogs.offered, ElementsAre(std::pair(std::optional(95), last_seen)));
  EXPECT_EQ(range.x_pos, 87);
  EXPECT_NEAR(Number("Z_DIPG1MEAN"), 95.0, 0.5);

  ASSERT_EQ(Open("again.asc", SyncedCells(130)), OpenResult::kOk);
  wizard_dialogs.adjustment = SyncAdjustment::kStop;
  // Stopping fails the command before the range moves, and leaves the new data without the
  // wizard's keywords.
  EXPECT_FALSE(command().ExecuteModel());
  EXPECT_EQ(range.x_pos, 87);
  EXPECT_EQ(doc().GetAnalysisState(), AnalysisState::kNotAnalyzed);
  EXPECT_EQ(doc().data_file().GetAnalysisKeyword("Z_DIPS"), std::nullopt);

  // Locked where it was last seen, which is where the fit starts.
  wizard_dialogs.adjustment = SyncAdjustment::kLockG0G1;
  const CDetail& mean = *Component(CSynchWizard::kG0G1Id).GetDetail(kMeanDetail);
  // The stopped fit left the mean from the 95 data. The peak now lies near 130, so an exact match
  // after the fit shows that the mean was held and not fitted again.
  const double locked_at = mean.final_value;
  ASSERT_TRUE(command().ExecuteModel());
  EXPECT_EQ(mean.depend_code, DependCode::kFixed);
  EXPECT_EQ(mean.final_value, locked_at);
  EXPECT_EQ(Component(CSynchWizard::kG0G1Id).range_id, kNoRange);
  EXPECT_EQ(doc().sync_wizard().settings().mode, G0G1Mode::kLock);

  // Two files are a batch, which the wizard leaves to the batch bar.
  file_dialogs.Choose(host.folder.path(), {"shifted.fcs", "sync.fcs"});
  // Empties the list, so that the texts taken next come from this call alone.
  host.prompts.TakeTexts();
  view->OpenDataForWizard();
  EXPECT_THAT(host.prompts.TakeTexts(),
              testing::Contains("Since you have selected more than one file, use the File Batch "
                                "toolbar to process them."));
  EXPECT_EQ(doc().GetAnalysisState(), AnalysisState::kNotAnalyzed);

  // A report of the wizard's model computes the wizard's keywords again.
  ASSERT_TRUE(command().ExecuteModel());
  const double shifted_s = Number("Z_DIPS");
  ASSERT_TRUE(command().SaveReport("sync.dvx"));
  RestartWithView();
  ASSERT_TRUE(command().OpenReport(host.folder / "sync.dvx"));
  EXPECT_TRUE(doc().sync_wizard().active());
  // Compared exactly: the same model on the same data must give the same number after the restart.
  EXPECT_EQ(Number("Z_DIPS"), shifted_s);
  ASSERT_EQ(Open("later.asc", SyncedCells(75)), OpenResult::kOk);
  ASSERT_TRUE(command().ExecuteModel());
  EXPECT_NE(Number("Z_DIPS"), shifted_s);
  EXPECT_NEAR(Number("Z_DIPS_C1") + Number("Z_DIPS_C2") + Number("Z_DIPS_C3"), Number("Z_DIPS"),
              1e-6);
}

TEST_F(Wizards, OneWizardAtATimeAndNoAssessmentOfTheirModels) {
  // The assessment is switched on first, so that its absence below is due to the wizard's model
  // and not to the setting, which stays on.
  assessment_dialogs.edited = doc().cut_offs().table();
  assessment_dialogs.edited->assessment_active = true;
  doc().EditCutOffs();
  ASSERT_EQ(Choose("sync.fcs", SyncedCells(75)), OpenResult::kOk);
  view->RunSyncWizard();
  EXPECT_THAT(doc().diagnostics().assessment_lines(),
              ElementsAre("S-Phase Assessment not active."));
  EXPECT_TRUE(doc().cut_offs().assessment_active());
  EXPECT_THAT(assessment_dialogs.reminders, IsEmpty());

  wizard_dialogs.prolif = [](ProlifSheet&) { ADD_FAILURE() << "Two wizards at once"; };
  view->RunProlifWizard();
  // Used up in order: the first quit is declined and leaves the wizard active, the second ends it.
  host.prompts.answers = {Answer::kNo, Answer::kYes};
  view->QuitSyncWizard();
  EXPECT_TRUE(doc().sync_wizard().active());
  view->QuitSyncWizard();
  EXPECT_FALSE(doc().sync_wizard().active());
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre("Are you finished using the Sync Wizard?",
                                                    "Are you finished using the Sync Wizard?"));
}

TEST_F(Wizards, AWizardLeavesAModelItDidNotBuildAlone) {
  ASSERT_TRUE(OpenAndAnalyze());
  view->RunSyncWizard();
  wizard_dialogs.analyze = false;
  // Runs only at the second start, after the model has been renamed. The first start has already
  // replaced the analyzed model with the wizard's own.
  wizard_dialogs.sync = [](SyncSheet& sheet) {
    EXPECT_FALSE(sheet.can_edit());
    EXPECT_EQ(sheet.pages().start, WizardStart::kNewModel);
  };
  // The new name alone is enough for the wizard to disown the model it built.
  doc().model().SetName("Mine");
  host.prompts.answers = {Answer::kNo};
  view->RunSyncWizard();
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre("The Sync Wizard can't edit this model. It was not created by the wizard",
                          "Are you finished using the Sync Wizard?"));
  EXPECT_EQ(doc().model().GetName(), "Mine");
}

TEST_F(Wizards, ADiploidSampleIsGradedAndItsAssessmentKeptWithItsReport) {
  ASSERT_TRUE(OpenAndAnalyze());
  const CFitDX& diagnostics = doc().diagnostics();
  EXPECT_EQ(diagnostics.GetDiagnosticRow(CFitDX::kCellNumber)->color, CFitDX::kFairColor);
  EXPECT_EQ(diagnostics.GetDiagnosticRow(CFitDX::kAneuploidFraction)->value, "n/a");

  assessment_dialogs.edited = doc().cut_offs().table();
  assessment_dialogs.edited->assessment_active = true;
  doc().EditCutOffs();
  // 50,000 events, `percent` of them in an S-phase that spreads evenly between the peaks.
  const auto write = [&](const std::string& name, double percent) {
    // For 14 percent `s` is 7000, leaving 38000 cells in the first peak and 5000 in the second.
    // The nine humps from 82 to 138 share `s`, so the total stays 50,000. Changing the step or the
    // bounds means changing the 9 as well.
    const double s = 500 * percent;
    std::vector<GaussianPeak> peaks = {{75, 3, 45000 - s}, {150, 6, 5000}};
    for (double channel = 82; channel < 145; channel += 7) peaks.push_back({channel, 4, s / 9});
    return host.folder.Write(name, CountListText(RoundedGaussians(peaks)));
  };
  ASSERT_EQ(command().OpenData(write("high.asc", 14), ReadErrors::kShown), OpenResult::kOk);
  ASSERT_TRUE(command().AutoAnalysis());
  EXPECT_THAT(assessment_dialogs.reminders, ElementsAre("Breast"));
  // 14 percent lies above the upper cutoff of 10.0, hence High. The 2 percent of low.asc lies
  // below 5.0, hence Low.
  EXPECT_THAT(diagnostics.assessment_lines(),
              testing::IsSupersetOf({"NOTE: S-PHASE CUTOFFS HAVE NOT BEEN SET.", "Diploid S: High",
                                     "    Calculated p-value: p<0.01",
                                     "    S-Phase Cutoff(s): 5.0 and 10.0"}));
  // Saved before low.asc is analyzed, so that the page says Low when the report is opened again
  // and High can come only from the report.
  ASSERT_TRUE(command().SaveReport("high.dvx"));
  ASSERT_EQ(command().OpenData(write("low.asc", 2), ReadErrors::kShown), OpenResult::kOk);
  ASSERT_TRUE(command().AutoAnalysis());
  EXPECT_THAT(page().assessment().text(), HasSubstr("Diploid S: Low"));
  ASSERT_TRUE(command().OpenReport(host.folder / "high.dvx"));
  EXPECT_THAT(page().assessment().text(), HasSubstr("Diploid S: High"));
}

}  // namespace
}  // namespace dravex
