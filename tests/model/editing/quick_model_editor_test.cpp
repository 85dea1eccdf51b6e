/*
 * These tests drive the quick model editor with a scripted page and check what it leaves in the
 * model. The fixture builds a standard model with one cycle, and Edit hands a page script to the
 * scripted editor before it runs EditQuickModel on that model. Model and editor last for the whole
 * test, so a second Edit starts from what the first one stored.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/editing/model_editors.h"
#include "support/model_doubles.h"
#include "support/scripted_editor.h"
#include "support/stored_form.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using testing::ElementsAre;

class QuickModelEditorTest : public testing::Test {
 protected:
  // The three S-phase compartments differ from the one compartment that a re-enabled S-phase gets,
  // so the tests can tell a kept count from a fresh one.
  QuickModelEditorTest() {
    CycleLayout cycle = CycleAt(50);
    cycle.g2m_dependency = DependCode::kFloating;
    cycle.s_phase_compartments = 3;
    BuildStandardModel(model_, {cycle});
  }

  bool Edit(std::function<void(PageUser&)> script, UserGroup user = UserGroup::kAdvanced) {
    editor_.OnPage(std::move(script));
    return EditQuickModel(model_, editor_, user);
  }

  TestHost host_;
  CModel model_;
  ScriptedEditor editor_;
};

TEST_F(QuickModelEditorTest, G2ThatBecomesDependentTakesTheNewRatio) {
  EXPECT_TRUE(Edit([](PageUser& page) {
    page.Check("Cycle1 G2M", false);
    page.Type("Linearity", "1.95");
  }));
  EXPECT_EQ(model_.GetName(), "1DA0n_DSD");
  EXPECT_EQ(DetailOf(model_, 6, kMeanDetail).multiply, 1.95);
  EXPECT_EQ(DetailOf(model_, 6, kSdDetail).multiply, 1.95);
  EXPECT_EQ(model_.definition().FindComponent(7)->num_compartments, 3);
}

TEST_F(QuickModelEditorTest, SwitchesReachTheComponents) {
  Edit([](PageUser& page) {
    page.Check("AutoDebris", false);
    page.Check("AutoAggregates", false);
    page.Check("AutoLinearity");
    page.Choose("Internal standards", "1");
    page.Check("Cycle1 S-Phase", false);
  });
  EXPECT_EQ(model_.GetName(), "1nn1n_DnF");
  EXPECT_TRUE(model_.auto_linearity());
  EXPECT_TRUE(model_.definition().GetRange(1)->used);
  EXPECT_EQ(model_.definition().FindComponent(kDebrisId)->num_compartments, 0);

  // The edit before switched the S-phase off, and that drops its compartment count: it comes back
  // with 1, not with the 3 of the fixture.
  Edit([](PageUser& page) { page.Check("Cycle1 S-Phase"); });
  EXPECT_EQ(model_.definition().FindComponent(7)->num_compartments, 1);
}

TEST_F(QuickModelEditorTest, CutsOutOfOrderAreSwitchedOff) {
  // Each pair holds the typed and the stored settings. A cut below the one before it becomes 0 and
  // takes the later cut with it: 2, 1, 12 is stored as 2, 0, 0 although 12 is above 2. Equal cuts,
  // as in 2, 8, 8, are in order and stay.
  const std::pair<AutoDebrisSettings, AutoDebrisSettings> cases[] = {
      {{100, 2, 1, 12}, {100, 2, 0, 0}},
      {{100, 1, 5, 3}, {100, 1, 5, 0}},
      {{100, 1, 0, 12}, {100, 1, 0, 0}},
      {{100, 2, 8, 8}, {100, 2, 8, 8}}};
  for (const auto& typed_and_stored : cases) {
    Edit([typed = typed_and_stored.first](PageUser& page) {
      page.Type("First cut number", std::to_string(typed.first_cut));
      page.Type("Second cut number", std::to_string(typed.second_cut));
      page.Type("Third cut number", std::to_string(typed.third_cut));
    });
    EXPECT_EQ(model_.auto_debris_settings(), typed_and_stored.second);
  }
}

TEST_F(QuickModelEditorTest, StandardUserSeesNoCuts) {
  Edit(
      [](PageUser& page) {
        EXPECT_THAT(page.Captions(), ElementsAre("AutoDebris", "AutoAggregates", "Linearity",
                                                 "AutoLinearity", "Internal standards", "G2M",
                                                 "Cycle1 G2M", "S-Phase", "Cycle1 S-Phase"));
      },
      UserGroup::kStandard);
  EXPECT_EQ(model_.auto_debris_settings(), AutoDebrisSettings{});
}

TEST_F(QuickModelEditorTest, CancelAndOtherLayoutsChangeNothing) {
  const Bytes before = Store(model_);
  EXPECT_FALSE(Edit([](PageUser& page) {
    page.Check("AutoDebris", false);
    page.Cancel();
  }));
  EXPECT_EQ(Store(model_), before);

  model_.SetName("Sync Wizard Model");
  // The editor returns false for this layout before it shows a page, so the one title in the list
  // comes from the cancelled edit above.
  EXPECT_FALSE(EditQuickModel(model_, editor_, UserGroup::kAdministrator));
  EXPECT_THAT(editor_.titles, ElementsAre("Quick Model Editor"));
}

}  // namespace
}  // namespace dravex
