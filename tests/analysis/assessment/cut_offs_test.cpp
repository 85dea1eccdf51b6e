/*
 * Checks the table of S-phase cut-offs against a profile kept by the test host, and the classes
 * that a distribution of draws gets from a pair of cut-offs. A CDlgSCutOffs reads the profile when
 * it is constructed, so the tests write their keys first and construct a second object to see what
 * was saved. The distribution tests need no host and work on draws fed in by hand.
 */
#include <gmock/gmock.h>

#include "analysis/assessment/dlg_s_cut_offs.h"
#include "analysis/assessment/s_phase_distribution.h"
#include "support/assessment_rig.h"

namespace dravex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class CutOffsTest : public testing::Test {
 protected:
  void Write(std::string_view key, std::string_view value) {
    host_.profile.WriteString("SCUTOFFS", key, value);
  }

  TestHost host_;
  ScriptedAssessmentDialogs dialogs_;
};

TEST_F(CutOffsTest, WithoutATableInTheProfileThereAreFourTissues) {
  Write("ASSESSMENT", "1");
  EXPECT_FALSE(CDlgSCutOffs().assessment_active());

  // ASSESSMENT alone does not switch it on; a CURTISSUE key has to be there too. Lung is no
  // default tissue, so Breast is used in its place.
  Write("CURTISSUE", "Lung");
  const CDlgSCutOffs cut_offs;
  EXPECT_TRUE(cut_offs.assessment_active());
  EXPECT_EQ(cut_offs.current_tissue(), "Breast");
  EXPECT_THAT(cut_offs.TissueNames(), ElementsAre("Colon", "Breast", "Prostate", "All"));
}

TEST_F(CutOffsTest, ReadsUpToTheCountSkippingShortValues) {
  Write("CURTISSUE", "COLON");
  Write("SCutOff1", "[colon][0][1][2][3][4][5][6]");
  Write("SCutOff2", "[Short][1][1][2]");
  Write("SCutOff3", "[Colon][1][7.5][x][3][4][5][6]");
  Write("SCutOff4", "[Old][0][1][2][3][4][5][6]");
  EXPECT_THAT(CDlgSCutOffs().TissueNames(), ElementsAre("colon", "Colon", "Old"));

  // The count limits the keys looked at, not the tissues found: the skipped SCutOff2 uses up one
  // of the three, so SCutOff4 is not reached.
  Write("NUMBOUNDARIES", "3");
  const CDlgSCutOffs cut_offs;
  EXPECT_THAT(cut_offs.TissueNames(), ElementsAre("colon", "Colon"));
  // COLON matches without regard to case, and of the two candidates the third entry is current.
  // Its unreadable [x] becomes 0 instead of dropping the entry.
  EXPECT_EQ(*cut_offs.GetCurrentCutOffs(),
            (CSCutOffs{"Colon", true, {{{{7.5, 0}, {3, 4}, {5, 6}}}}}));
}

TEST_F(CutOffsTest, AConfirmedEditIsThereAtTheNextStart) {
  CDlgSCutOffs cut_offs;
  EXPECT_FALSE(cut_offs.Edit(dialogs_));
  EXPECT_THAT(host_.profile.Keys("SCUTOFFS"), IsEmpty());

  cut_offs.SetCurrentTissue("Lung, left");
  dialogs_.edit = [](CutOffTable& table) {
    table.tissues[1] = {"Lung, left", true, {{{{2.5, 6}, {7, 8}, {9, 11.5}}}}};
  };
  EXPECT_TRUE(cut_offs.Edit(dialogs_));
  const CDlgSCutOffs next_start;
  EXPECT_EQ(next_start.table().tissues, cut_offs.table().tissues);
  EXPECT_EQ(next_start.current_tissue(), "Lung, left");
}

TEST_F(CutOffsTest, RemindsOnlyOfCutOffsThatAreInUseAndNotSet) {
  CDlgSCutOffs cut_offs;
  cut_offs.Remind(dialogs_, true);
  EXPECT_THAT(dialogs_.reminded, IsEmpty());
  dialogs_.edit = [](CutOffTable& table) { table.assessment_active = true; };
  cut_offs.Edit(dialogs_);

  dialogs_.choice = ReminderChoice::kSetNow;
  dialogs_.edit = [](CutOffTable& table) { table.tissues[1].is_set = true; };
  // With false the reminder is shown but no edit follows, so Breast is still unset for the next
  // call. That one runs the edit and returns true, and the third stays silent.
  EXPECT_FALSE(cut_offs.Remind(dialogs_, false));
  EXPECT_TRUE(cut_offs.Remind(dialogs_, true));
  EXPECT_FALSE(cut_offs.Remind(dialogs_, true));

  cut_offs.SetCurrentTissue("Colon");
  dialogs_.choice = ReminderChoice::kDisable;
  cut_offs.Remind(dialogs_, false);
  EXPECT_THAT(dialogs_.reminded, ElementsAre("Breast", "Breast", "Colon"));
  EXPECT_FALSE(cut_offs.assessment_active());
  EXPECT_FALSE(CDlgSCutOffs().assessment_active());
}

SPhaseDistribution DistributionOf(const std::vector<std::pair<double, int>>& draws) {
  SPhaseDistribution distribution;
  for (const auto& [percent, times] : draws) {
    for (int i = 0; i < times; ++i) distribution.AddDraw(percent);
  }
  return distribution;
}

TEST(SPhaseDistributionTest, BinsByRoundingAndDropsNegativeDraws) {
  const SPhaseDistribution distribution = DistributionOf({{-0.3, 5}, {96.5, 1}, {250.0, 1}});
  EXPECT_EQ(distribution.counts()[0], 0U);
  // 96.5 rounds up to 97 and 250 falls into the last bin, 99. The deviation comes from the bins:
  // mean 98, squares 1 + 1, divided by 2 - 1.
  EXPECT_EQ(distribution.counts()[97], 1U);
  EXPECT_EQ(distribution.counts()[99], 1U);
  EXPECT_DOUBLE_EQ(distribution.StandardDeviation(), std::sqrt(2.0));
  EXPECT_EQ(DistributionOf({{7, 1}}).StandardDeviation(), 0.0);
}

TEST(SPhaseDistributionTest, ClassesFollowTheMassBetweenTheCutOffs) {
  // The p-value is the share of draws outside the reported class, at least 0.01: with 20, 60 and
  // 20 draws the class Intermediate to High covers 80, which leaves 0.20. Without draws it is
  // 1.00.
  const struct {
    std::vector<std::pair<double, int>> draws;
    CutOffPair fractions;
    const char* expected;
  } cases[] = {
      {{{7, 100}}, {0.05, 0.10}, "Intermediate|0.01|5.0 and 10.0"},
      {{{2, 95}, {7, 5}}, {0.05, 0.10}, "Low|0.05|5.0 and 10.0"},
      {{{10, 100}}, {0.05, 0.10}, "High|0.01|5.0 and 10.0"},
      {{{7, 100}}, {0.075, 0.20}, "Low to Intermediate|0.01|7.5 and 20.0"},
      {{{2, 20}, {7, 60}, {12, 20}}, {0.05, 0.10}, "Intermediate to High (?)|0.20|5.0 and 10.0"},
      {{{2, 35}, {7, 60}, {12, 5}}, {0.05, 0.10}, "Low to Intermediate|0.05|5.0 and 10.0"},
      {{{2, 2}, {7, 38}, {12, 60}}, {0.05, 0.10}, "Intermediate to High|0.02|5.0 and 10.0"},
      {{{2, 50}, {7, 50}}, {0.05, 0.05}, "Low (Borderline) (?)|0.50|5.0"},
      {{{2, 30}, {7, 70}}, {0.05, 0.05}, "High (Borderline) (?)|0.30|5.0"},
      // Cut-offs above 100 % are reported as they were set.
      {{{99, 100}}, {0.05, 7.0}, "Intermediate|0.01|5.0 and 700.0"},
      {{{99, 100}}, {1.5, 2.0}, "Low|0.01|150.0 and 200.0"},
      {{{2, 50}, {99, 50}}, {0.05, 1.5}, "Low to Intermediate|0.01|5.0 and 150.0"},
      {{}, {1.5, 2.0}, "Low to Intermediate (?)|1.00|150.0 and 200.0"},
      {{}, {1.5, 1.5}, "Low (Borderline) (?)|1.00|150.0"},
      {{{7, 100}}, {0.10, 0.05}, "invalid"},
      {{{7, 100}}, {-0.01, 0.05}, "invalid"},
  };
  for (const auto& c : cases) {
    const auto result = DistributionOf(c.draws).Classify(c.fractions);
    // Classify returns nothing for a negative cut-off or a pair in falling order.
    EXPECT_EQ(result ? result->name + "|" + result->p_value + "|" + result->cut_offs : "invalid",
              c.expected);
  }
}

}  // namespace
}  // namespace dravex
