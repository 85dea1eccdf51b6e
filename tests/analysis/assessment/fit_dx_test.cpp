/*
 * Runs complete fits through AssessmentRig and checks what CFitDX makes of them: the coloured
 * diagnostic rows and the lines and keywords of the S-phase assessment. Where a test needs exact
 * numbers, a stored form is written by hand and loaded instead. The rig keeps its cut-offs, model
 * and keyword lines between calls, so the order of steps matters: the assessment is activated
 * before the fit it should appear in, and keyword lines are cleared before a recalculation.
 */
#include "analysis/assessment/fit_dx.h"

#include <gmock/gmock.h>

#include "support/assessment_rig.h"
#include "support/stored_form.h"

namespace dravex {
namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::IsSupersetOf;

constexpr const char* kAbsent = "(absent)";

// The thresholds stay in stored order; which of them is the better limit depends on the row.
struct StoredRow {
  double value;
  double first;
  double second;
};

// A stored form in which every row has the same value and thresholds.
Bytes StoredWith(int version, StoredRow row) {
  Archive archive = Archive::ForWriting();
  const auto write_rows = [&](int count) {
    for (int i = 0; i < count; ++i) {
      archive.ReservedText();
      for (double* number : {&row.value, &row.first, &row.second}) archive.Double(*number);
    }
  };
  // The six numbers differ so that a test can tell which position was read: the fourth, 4.0, comes
  // back as the diploid standard deviation.
  const auto write_six_numbers = [&] {
    for (double number : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}) archive.Double(number);
  };
  // The order of these writes is the format. Version 1 ends after four rows and twelve numbers;
  // version 2 adds two rows at the end.
  archive.ReservedInt32(version);
  write_six_numbers();
  write_rows(4);
  write_six_numbers();
  if (version == 2) write_rows(2);
  return archive.Written();
}

class FitDXTest : public testing::Test {
 protected:
  // A missing row becomes an empty one, so the comparison fails instead of the access.
  DiagnosticRow Row(int index) { return dx_.GetDiagnosticRow(index).value_or(DiagnosticRow{}); }
  double Number(std::string_view keyword) { return StrToDouble(rig_.Keyword(keyword)); }

  AssessmentRig rig_;
  // Bound to a member of rig_, which therefore has to be declared first.
  CFitDX& dx_ = rig_.diagnostics;
};

TEST_F(FitDXTest, GradesADiploidSample) {
  ASSERT_TRUE(rig_.Analyze(CycleCurve({{50, 10000, 0, 1000}}), {CycleAt(50)}));
  EXPECT_EQ(Row(CFitDX::kCv).value, "4.00");
  EXPECT_NEAR(StrToDouble(Row(CFitDX::kCellNumber).value), 11000, 30);
  EXPECT_EQ(Row(CFitDX::kCellNumber).color, CFitDX::kFairColor);
  EXPECT_EQ(Row(CFitDX::kCellsPerChannel).value, rig_.Keyword("Z_CycleEventsPerChannel"));
  EXPECT_EQ(Row(CFitDX::kAneuploidFraction),
            (DiagnosticRow{"Aneuploid Fraction", "n/a", CFitDX::kNotApplicableColor}));
  EXPECT_FALSE(dx_.HasAneuploidFraction());
  EXPECT_EQ(Row(CFitDX::kRcs).color, CFitDX::kGoodColor);
  EXPECT_EQ(dx_.GetDiagnosticRow(CFitDX::kRowCount), std::nullopt);
  EXPECT_THAT(dx_.assessment_lines(), ElementsAre("S-Phase Assessment not active."));
}

TEST_F(FitDXTest, ARowWithoutItsKeywordLineIsZero) {
  ASSERT_TRUE(rig_.AnalyzeAneuploid());
  EXPECT_NEAR(StrToDouble(Row(CFitDX::kAneuploidFraction).value), 40.0, 1.0);
  EXPECT_EQ(Row(CFitDX::kBad).value, rig_.Keyword("Z_TotalBAD"));

  // The cell number and aneuploid fraction are taken from keyword lines and fall back to 0 and
  // n/a; the RCS does not depend on them.
  rig_.equations.ClearKeywordLines();
  dx_.ComputeDiagnostics(rig_.model, rig_.equations);
  EXPECT_EQ(Row(CFitDX::kCellNumber).value, "0");
  EXPECT_EQ(Row(CFitDX::kAneuploidFraction).value, "n/a");
  EXPECT_NE(Row(CFitDX::kRcs).value, "0.00");
}

TEST_F(FitDXTest, ALimitBelongsToTheBetterGradeAndTheirOrderGivesTheDirection) {
  constexpr Color kGood = CFitDX::kGoodColor;
  constexpr Color kFair = CFitDX::kFairColor;
  constexpr Color kPoor = CFitDX::kPoorColor;
  // For the CV, 4 then 8 means that low is good: 8 is still fair, 8.01 is poor. Storing 8 then 4
  // turns this round. The cell number lists its fair limit first, so 10000 then 20000 means that
  // high is good. The aneuploid value is in percent and its limits are fractions, so 15 meets
  // 0.15.
  const struct {
    CFitDX::Row row;
    StoredRow stored;
    Color expected;
  } cases[] = {
      {CFitDX::kCv, {4, 4, 8}, kGood},
      {CFitDX::kCv, {8, 4, 8}, kFair},
      {CFitDX::kCv, {8.01, 4, 8}, kPoor},
      {CFitDX::kCv, {9, 8, 4}, kGood},
      {CFitDX::kCv, {3, 8, 4}, kPoor},
      {CFitDX::kCellNumber, {20000, 10000, 20000}, kGood},
      {CFitDX::kCellNumber, {10000, 10000, 20000}, kFair},
      {CFitDX::kCellNumber, {9999, 10000, 20000}, kPoor},
      {CFitDX::kAneuploidFraction, {5, 0.15, 0.25}, kPoor},
      {CFitDX::kAneuploidFraction, {15, 0.15, 0.25}, kFair},
      {CFitDX::kAneuploidFraction, {25, 0.15, 0.25}, kGood},
  };
  for (const auto& c : cases) {
    Load(dx_, StoredWith(2, c.stored));
    EXPECT_EQ(Row(c.row).color, c.expected) << "case " << &c - cases;
  }
}

TEST_F(FitDXTest, ComesBackFromItsStoredForms) {
  rig_.ActivateAssessment();
  ASSERT_TRUE(rig_.AnalyzeAneuploid());
  CFitDX read;
  EXPECT_EQ(Load(read, Store(dx_)), 0U);
  read.AdoptReport(dx_.assessment_lines(), rig_.model);
  for (int i = 0; i < CFitDX::kRowCount; ++i) EXPECT_EQ(read.GetDiagnosticRow(i), Row(i));
  EXPECT_EQ(read.standard_deviation(SPhase::kTotal), dx_.standard_deviation(SPhase::kTotal));
  EXPECT_TRUE(read.is_aneuploid());

  // Loaded over the earlier contents: the four rows of version 1 are replaced, and the cells per
  // channel, which it lacks, keep their value.
  EXPECT_EQ(Load(read, StoredWith(1, {7, 4, 8})), 0U);
  EXPECT_EQ(read.GetDiagnosticRow(CFitDX::kBad)->value, "7.00");
  EXPECT_EQ(read.GetDiagnosticRow(CFitDX::kCellsPerChannel), Row(CFitDX::kCellsPerChannel));
  EXPECT_EQ(read.standard_deviation(SPhase::kDiploid), 4.0);
  EXPECT_THROW(Load(read, StoredWith(3, {})), ArchiveError);
}

TEST_F(FitDXTest, AssessesADiploidSampleAndLeavesTheFitAsItWas) {
  ASSERT_TRUE(rig_.AnalyzeDiploid(14));
  // Taken with the assessment off, to show that switching it on leaves no trace in the stored
  // model.
  const Bytes unassessed = Store(rig_.model);
  rig_.ActivateAssessment();
  ASSERT_TRUE(rig_.AnalyzeDiploid(14));
  EXPECT_EQ(Store(rig_.model), unassessed);

  EXPECT_THAT(
      dx_.assessment_lines(),
      ElementsAre("S-Phase Assessment:", "NOTE: S-PHASE CUTOFFS HAVE NOT BEEN SET.", " ",
                  "Tissue Type: Breast", "Model type: Diploid", "Diploid S: High",
                  "    Calculated p-value: p<0.01", "    S-Phase Cutoff(s): 5.0 and 10.0", " "));
  EXPECT_EQ(rig_.Keyword("Z_PloidyStatus"), "Diploid");
  EXPECT_EQ(rig_.Keyword("Z_DiploidS_Class"), "High");
  EXPECT_EQ(rig_.Keyword("Z_DiploidS_PValue"), "0.01");
  EXPECT_EQ(rig_.Keyword("Z_DiploidS_Bnd"), "5.0 and 10.0");
  EXPECT_NEAR(dx_.fitted_percent(SPhase::kDiploid), 14.0, 1.0);
  EXPECT_THAT(Number("Z_DiploidS_Std"), testing::AllOf(testing::Gt(0.0), testing::Lt(0.8)));
  EXPECT_EQ(rig_.Keyword("Z_TotalS_Std"), rig_.Keyword("Z_DiploidS_Std"));
  EXPECT_EQ(rig_.Keyword("Z_AneuploidS_Std"), "0.00");

  // A newly opened sample blanks the assessment; the errors stay until the next fit.
  const double deviation = dx_.standard_deviation(SPhase::kDiploid);
  // A deviation of zero would make the checks after the reset pass for the wrong reason.
  ASSERT_GT(deviation, 0.0);
  dx_.ResetResults();
  EXPECT_THAT(dx_.assessment_lines(), Each(""));
  EXPECT_EQ(dx_.fitted_percent(SPhase::kDiploid), 0.0);
  EXPECT_EQ(dx_.standard_deviation(SPhase::kDiploid), deviation);
  EXPECT_EQ(dx_.standard_deviation(SPhase::kTotal), deviation);

  ASSERT_TRUE(rig_.AnalyzeDiploid(2));
  EXPECT_THAT(dx_.assessment_lines(), Contains("Diploid S: Low"));
}

TEST_F(FitDXTest, InvalidCutOffsSpoilOnlyTheirOwnFraction) {
  // The total pair runs from 20 down to 10 and is invalid; the aneuploid pair keeps its default.
  // Lung is marked as set, so the note about unset cut-offs does not appear.
  rig_.EditCutOffs([](CutOffTable& table) {
    table = {.tissues = {{"Lung", true}}, .current_tissue = "lung", .assessment_active = true};
    table.tissues[0].percent[SPhase::kTotal] = {20, 10};
  });
  ASSERT_TRUE(rig_.AnalyzeAneuploid());
  const auto lung =
      ElementsAre("S-Phase Assessment:", " ", "Tissue Type: Lung", "Model type: Aneuploid",
                  "Aneuploid S: Intermediate", "    Calculated p-value: p<0.01",
                  "    S-Phase Cutoff(s): 10.0 and 20.0", " ", "S-Phase cutoffs are invalid.");
  EXPECT_THAT(dx_.assessment_lines(), lung);
  EXPECT_EQ(rig_.Keyword("Z_TotalS_Class"), kAbsent);
  EXPECT_EQ(rig_.Keyword("Z_DiploidS_Std"), "0.00");

  // Without a current tissue the cut-offs in use stay.
  rig_.cut_offs.SetCurrentTissue("Lun");
  // Lun is only the start of a name and matches no tissue, so this call changes nothing; the refit
  // then renews the lines.
  dx_.LoadCutOffs(rig_.cut_offs);
  ASSERT_TRUE(rig_.fitter.CalculateModel());
  EXPECT_THAT(dx_.assessment_lines(), lung);
}

TEST_F(FitDXTest, ASingleCycleThatIsNotDiploidIsAssessedAsAneuploid) {
  rig_.ActivateAssessment();
  ASSERT_TRUE(rig_.Analyze(CycleCurve({{75, 30000, 15000, 5000}}),
                           {CycleAt(75, "An1", PloidyClass::kAneuploid)}));
  EXPECT_THAT(dx_.assessment_lines(), IsSupersetOf({"Model type: Aneuploid", "Aneuploid S: High"}));
}

TEST_F(FitDXTest, AModelWithoutTheStandardLayoutIsAssessedOnEmptyHistograms) {
  // With no draws the p-value is 1.00, and the verdict depends only on whether the two cut-offs
  // are equal.
  const struct {
    CutOffPair diploid;
    const char* verdict;
    const char* cut_offs;
  } cases[] = {
      {{5, 10}, "Low to Intermediate (?)", "5.0 and 10.0"},
      {{7, 7}, "Low (Borderline) (?)", "7.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.verdict);
    rig_.EditCutOffs([&](CutOffTable& table) {
      table.assessment_active = true;
      for (CSCutOffs& tissue : table.tissues) tissue.percent[SPhase::kDiploid] = c.diploid;
    });
    // A standard fit comes first, so that there are results that could leak into the next one.
    ASSERT_TRUE(rig_.AnalyzeDiploid(14));
    const std::string rcs = rig_.Keyword("Z_RCS");
    // The new name is enough to take the model out of the standard layout; CalculateModel then
    // refits it without building it again.
    rig_.model.SetName("Sync Wizard Model");
    rig_.equations.ClearKeywordLines();
    ASSERT_TRUE(rig_.fitter.CalculateModel());

    EXPECT_THAT(
        dx_.assessment_lines(),
        ElementsAre("S-Phase Assessment:", "NOTE: S-PHASE CUTOFFS HAVE NOT BEEN SET.", " ",
                    "Tissue Type: Breast", "Model type: Diploid",
                    std::string("Diploid S: ") + c.verdict, "    Calculated p-value: p<1.00",
                    std::string("    S-Phase Cutoff(s): ") + c.cut_offs, " "));
    EXPECT_EQ(rig_.Keyword("Z_DiploidS_Class"), c.verdict);
    EXPECT_EQ(rig_.Keyword("Z_DiploidS_PValue"), "1.00");
    // Nothing of the sample before passes on.
    EXPECT_EQ(rig_.Keyword("Z_DiploidS_Std"), "0.00");
    EXPECT_EQ(rig_.Keyword("Z_TotalS_Std"), "0.00");
    EXPECT_THAT(dx_.distribution(SPhase::kDiploid).counts(), Each(0U));
    EXPECT_EQ(dx_.fitted_percent(SPhase::kDiploid), 0.0);
    EXPECT_EQ(rig_.Keyword("Z_RCS"), rcs);
    EXPECT_EQ(Row(CFitDX::kCv).value, "0.00");
  }
}

TEST_F(FitDXTest, ACancelledExperimentIsAssessedOnTheDrawsItMade) {
  ASSERT_TRUE(rig_.AnalyzeDiploid(14));
  const Bytes unassessed = Store(rig_.model);
  rig_.ActivateAssessment();
  ScriptedFitObserver observer;
  rig_.fitter.status().SetObserver(&observer);

  // The cancel leaves a usable histogram: 1 draw at 0% and 21 draws at 10%.
  const struct {
    const char* cancelled_at;
    unsigned draws;
  } cases[] = {{"Percent done: 0%", 1}, {"Percent done: 10%", 21}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cancelled_at);
    observer.cancel_when = [&] { return observer.progress.line2 == c.cancelled_at; };
    ASSERT_TRUE(rig_.AnalyzeDiploid(14));
    EXPECT_THAT(dx_.assessment_lines(), Contains("Diploid S: High"));
    EXPECT_EQ(rig_.Keyword("Z_DiploidS_Class"), "High");
    const auto counts = dx_.distribution(SPhase::kDiploid).counts();
    // Negative draws are not binned, so the sum equals the draws made only because a fraction near
    // 14 stays above zero.
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0U), c.draws);
    EXPECT_EQ(Store(rig_.model), unassessed);
  }
}

}  // namespace
}  // namespace dravex
