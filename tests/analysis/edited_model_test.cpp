// The model editors between an automatic analysis and the next fit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/editing/model_editors.h"
#include "support/analysis_rig.h"
#include "support/scripted_editor.h"
#include "support/test_fit.h"

namespace dravex {
namespace {

using Command = CSmartListDlg::Command;

class EditedModelTest : public testing::Test, protected AnalysisRig {
 protected:
  // Returns nothing because the fatal assertion at its end can only stand in a void function.
  void Analyze(const CycleCounts& cycle) {
    std::vector<int> counts;
    for (const double value : WithDebrisAndNoise(CycleCurve({cycle}))) {
      // Noise can take a channel that is nearly empty below zero, so a negative result becomes 0
      // counts.
      counts.push_back(std::max(RoundHalfAway(value), 0));
    }
    SetCounts(counts);
    ASSERT_TRUE(AnalyzeAutomatically());
  }

  // A keyword that is absent throws here and fails the test, so two lists never compare equal by
  // both lacking a result.
  std::vector<double> Percentages() const {
    return {Keyword("Z_Dip_G1").value(), Keyword("Z_Dip_S").value(), Keyword("Z_Dip_G2").value(),
            Keyword("Z_Debris").value()};
  }

  ScriptedEditor editor_;
};

TEST_F(EditedModelTest, QuickEditorTiesTheG2AtTheTypedLinearity) {
  Analyze({.g2 = 1200});
  // The G2 mean starts out floating, so that the ratio of exactly 1.95 after the fit has to come
  // from the editor and not from a tie that was there already.
  DetailOf(model, Component("Dip G2").id, kMeanDetail).depend_code = DependCode::kFloating;
  editor_.OnPage([](PageUser& page) {
    page.Check("Cycle1 G2M", false);
    page.Type("Linearity", "1.95");
    page.Type("Third cut number", "3");
  });
  ASSERT_TRUE(EditQuickModel(model, editor_, user_group));
  ASSERT_TRUE(Fit());

  EXPECT_EQ(model.GetName(), "1DA0n_DSD");
  EXPECT_EQ(Keyword("Z_Dip_G2G1Ratio"), 1.95);
  EXPECT_EQ(Keyword("DV_AUTODEBRIS_THIRDCUT"), 0);
}

TEST_F(EditedModelTest, ModelWithoutAnUnusedRangeFitsAsBefore) {
  // Taken before the editor runs, because the edit and the second fit change the same model that
  // these keywords come from.
  Analyze({.g2 = 1200});
  const std::vector<double> before = Percentages();

  // One path for Save and one for Open. Both are the same file, so Open reads back what Save has
  // just written.
  host.prompts.files = {host.folder / "Mine.dvm", host.folder / "Mine.dvm"};
  editor_.OnList([](CSmartListDlg& root) {
    root.list().SelectItem(root.list().FindItem("Ranges"));
    // Edit opens the list of ranges, which the second script handles. The range is therefore gone
    // before Save writes the model.
    root.Execute(Command::kEdit);
    root.Execute(Command::kSave);
    root.Execute(Command::kOpen);
    return true;
  });
  editor_.OnList([](CSmartListDlg& ranges) {
    ranges.list().SelectItem(1);
    ranges.Execute(Command::kDelete);
    return true;
  });
  ASSERT_EQ(EditFullModel(model, editor_, equations, {}), FullModelEdit::kConfirmed);
  ASSERT_TRUE(Fit());

  EXPECT_EQ(model.definition().GetRangeCount(), 5);
  EXPECT_EQ(Range("Dip G1").name, "Dip G1");
  // Compared without a tolerance: deleting the range and passing the model through a file may not
  // shift the fit at all.
  EXPECT_EQ(Percentages(), before);
}

TEST_F(EditedModelTest, CycleWhoseG2IsOffScaleStillHasItsBackground) {
  // With the G1 at channel 170, a G2 at about twice that would lie near 340, beyond the end of the
  // histogram.
  Analyze({.g1_channel = 170});
  EXPECT_FALSE(Component("Dip G2").active);
  EXPECT_GT(Keyword("Z_Dip_BAD").value(), 0.0);
}

}  // namespace
}  // namespace dravex
