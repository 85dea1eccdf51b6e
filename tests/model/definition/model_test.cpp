/*
 * Checks how a model lays out its components and ranges, and how its switches and linearity reach
 * them. In the standard layout ids 0 to 4 are debris, aggregates, two standards and apoptosis, and
 * each cycle then takes three ids from 5 on, for G1, G2 and S. Tests either build that layout
 * directly or start from a template model with other ids and have it rebuilt. Switches set with
 * ApplySwitch::kNo are only remembered until a later build, while kYes changes the components at
 * once.
 */
#include "model/definition/model.h"

#include <gtest/gtest.h>

#include "support/model_doubles.h"
#include "support/test_host.h"

namespace dravex {
namespace {

class ModelTest : public testing::Test {
 protected:
  CComponent& Component(int id) { return *model_.definition().FindComponent(id); }
  // Call this only for a component that has a range; in the standard layout the aggregates have
  // kNoRange.
  CModRange& RangeOf(int id) { return *model_.definition().GetRange(Component(id).range_id); }

  // Eighteen components whose peaks and ranges lie at ten times their ids.
  void BuildTemplateModel(std::string_view name) {
    CModelDefinition& definition = model_.definition();
    // A new model already holds default components and ranges, which would mix with the eighteen
    // added here.
    definition.RemoveAllComponents();
    definition.RemoveAllRanges();
    for (int id = 0; id < 18; ++id) {
      definition.AddRange({.id = id, .x_pos = 10 * id, .size = 7});
      CComponent& component =
          definition.AddComponent({.id = id, .range_id = id, .num_compartments = 2});
      // The details also carry the id: component 4 gets 40.5, then 3.0.
      component.AppendDetail({.final_value = 10 * id + 0.5});
      component.AppendDetail({.final_value = 3.0});
      // The curve's first channel is the old id, which lets a test trace each curve through a
      // rebuild.
      component.CreateModData(id, 100);
    }
    Component(0).code = ComponentCode::kAutoDebris;
    Component(3).code = ComponentCode::kTrapezoid;
    Component(8).code = ComponentCode::kUnused;
    Component(14).code = ComponentCode::kAutoAggregate;
    model_.SetName(name);
  }

  TestHost host_;
  CModel model_;
  RecordedKeywords keywords_;
};

TEST_F(ModelTest, ResetRestoresTheDefinitionAndKeepsTheSwitches) {
  BuildStandardModel(model_, {CycleAt(50)});
  model_.SetLinearity(1.9);
  model_.SetAutoLinearity(true);
  // The values are brought into range: -4 becomes 50, 9 becomes 2, 99 becomes 10 and -1 becomes 0.
  model_.SetAutoDebrisSettings({-4, 9, 99, -1});
  EXPECT_EQ(model_.auto_debris_settings(), (AutoDebrisSettings{50, 2, 10, 0}));

  model_.ResetToDefaults();
  EXPECT_EQ(model_.layout_name(), "Default");
  EXPECT_EQ(model_.GetName(), "1DA0n_DSD");
  // The linearity value survives the reset, but automatic linearity goes back to off and the
  // debris settings to their defaults.
  EXPECT_EQ(model_.linearity(), 1.9);
  EXPECT_FALSE(model_.auto_linearity());
  EXPECT_EQ(model_.auto_debris_settings(), AutoDebrisSettings{});
  EXPECT_EQ(model_.definition().GetComponentCount(), 3);
  EXPECT_EQ(model_.definition().GetRangeCount(), 10);
  // These are 0.001 and 0.05 in single precision widened to double, so the exact comparison holds
  // only with all these digits.
  EXPECT_EQ(model_.definition().GetFitSetting(FitSetting::kInitialLambda), 0.0010000000474974513);
  EXPECT_EQ(model_.definition().GetFitSetting(FitSetting::kConvergence), 0.05000000074505806);
}

TEST_F(ModelTest, StandardLayoutNeedsEveryCycleWhole) {
  EXPECT_FALSE(model_.HasStandardLayout());
  BuildStandardModel(model_, {});
  EXPECT_FALSE(model_.HasStandardLayout());
  BuildStandardModel(model_, {CycleAt(50), CycleAt(70, "An1", PloidyClass::kAneuploid)});
  EXPECT_TRUE(model_.HasStandardLayout());

  model_.SetName("Sync Wizard Model");
  EXPECT_FALSE(model_.HasStandardLayout());
  // A neutral name comes first, so that the next refusal can only be due to the changed code of
  // component 9, in the second cycle.
  model_.SetName("Mine");
  Component(9).code = ComponentCode::kWeibull;
  EXPECT_FALSE(model_.HasStandardLayout());
}

TEST_F(ModelTest, FixedComponentsTakeThePeaksInOrder) {
  model_.SetNumberOfStandards(1, ApplySwitch::kNo);
  model_.SetAutoDebris(false, ApplySwitch::kNo);
  FixedPeaks peaks;
  peaks.channels = {5, 250};
  // One peak serves three possible takers: the first standard gets it, while the second standard
  // and apoptosis are left with -1 for place and size.
  peaks.peaks = {{20, 5}};
  model_.BuildDefaultComponents(peaks, {"Trout", ""});

  EXPECT_EQ(RangeOf(0),
            (RangeFields{0, false, "Debris", 5, 20, 250, TypeOfEstimate::kDebris, 0xFAC0C0}));
  // The range is as wide as the peak's 5 and starts at 18, which is 20 less half of 5 in whole
  // numbers.
  EXPECT_EQ(RangeOf(2), (RangeFields{1, true, "Trout", 18, 30, 5, {}, 0x808080}));
  EXPECT_EQ(RangeOf(3), (RangeFields{2, false, "Stnd2", -1, 40, -1, {}, 0xC0C0C0}));
  EXPECT_EQ(RangeOf(4), (RangeFields{3, false, "Apop", -1, 40, -1, {}, 0xFAFA00}));
  EXPECT_TRUE(!Component(0).active && Component(0).num_compartments == 1);
  EXPECT_TRUE(Component(1).active && Component(1).range_id == kNoRange);
  EXPECT_EQ(DetailOf(model_, 2, kMeanDetail).final_value, 20.0);
}

TEST_F(ModelTest, SwitchesReachComponentsAndRangesOnlyWhenApplied) {
  BuildStandardModel(model_, {CycleAt(50)});
  model_.SetAutoDebris(false, ApplySwitch::kNo);
  EXPECT_TRUE(Component(kDebrisId).active);

  model_.SetAutoDebris(false, ApplySwitch::kYes);
  model_.SetAutoAggregates(false, ApplySwitch::kYes);
  model_.SetApoptosis(true, ApplySwitch::kYes);
  model_.SetNumberOfStandards(1, ApplySwitch::kYes);
  for (const int id : {0, 1, 2, 3, 4}) {
    // Of the five fixed components only the first standard and apoptosis were switched on.
    const bool on = id == kFirstStandardId || id == kApoptosisId;
    EXPECT_EQ(Component(id).num_compartments, on ? 1 : 0) << id;
    // The id is tested first so that RangeOf is not called for the aggregates, which have no
    // range.
    EXPECT_TRUE(id == kAggregatesId || RangeOf(id).used == on) << id;
  }
  // Against the default 1DA0n_DSD, debris and aggregates turn to n, the count of standards to 1
  // and apoptosis to A.
  EXPECT_EQ(model_.BuildModelCode(), "1nn1A_DSD");
}

TEST_F(ModelTest, LinearityReachesWhatFollowsAG1) {
  CycleLayout hidden_g2 = CycleAt(50);
  hidden_g2.s_phase_depends_on_g1 = true;
  CycleLayout floating_g2 = CycleAt(70, "An1", PloidyClass::kAneuploid);
  // A floating G2 is not tied to its G1, so linearity must leave component 9 at 2.0.
  floating_g2.g2m_dependency = DependCode::kFloating;
  BuildStandardModel(model_, {hidden_g2, floating_g2});

  EXPECT_TRUE(model_.SetLinearity(2.1));
  // In the first cycle G2 (6) follows G1 by the linearity. The S phase (7) hangs on G1 alone, so
  // its lower end keeps 1.0 and its upper end takes 2.1. In the second cycle the S phase (10)
  // keeps 1.0.
  const struct {
    int component;
    int detail;
    double multiply;
  } cases[] = {{6, 0, 2.1}, {6, 1, 2.1}, {7, 0, 1.0}, {7, 2, 2.1},
               {7, 3, 2.1}, {9, 1, 2.0}, {10, 2, 1.0}};
  for (const auto& c : cases) {
    EXPECT_EQ(DetailOf(model_, c.component, c.detail).multiply, c.multiply) << c.component;
  }
  // The aggregates hold half the linearity: 2.1 / 2 is 1.05.
  EXPECT_EQ(DetailOf(model_, kAggregatesId, kLinearityDetail).estimated_value, 1.05);

  model_.SetAutoAggregates(false, ApplySwitch::kNo);
  floating_g2.name = "Dip";
  BuildStandardModel(model_, {floating_g2});
  // With aggregates off and the only G2 floating, nothing takes the linearity, hence false.
  EXPECT_FALSE(model_.SetLinearity(1.9));
}

TEST_F(ModelTest, TemplateModelIsRebuiltInTheStandardLayout) {
  BuildTemplateModel("F_DIP_TET");
  // Applying the switches now would address components by their standard ids, while these still
  // have template ids.
  model_.SetNumberOfStandards(1, ApplySwitch::kNo);
  model_.SetApoptosis(true, ApplySwitch::kNo);
  ASSERT_TRUE(model_.IsTemplateLayout());

  model_.RebuildStandardModel(FixedPeaks{}, {}, keywords_, {});

  EXPECT_EQ(model_.GetName(), "2DA1A_DSn_TSF");
  EXPECT_TRUE(model_.HasStandardLayout());
  EXPECT_FALSE(keywords_.lines.empty());
  // Each place tells the old id: 80 comes from component 8, 160 from 16 and 170 from 17.
  EXPECT_EQ(RangeOf(kDebrisId).x_pos, 80);
  EXPECT_EQ(RangeOf(kFirstStandardId).x_pos, 160);
  EXPECT_EQ(RangeOf(kApoptosisId).x_pos, 170);
  // The numbers fit the details of old component 4: 40.5 less 3.0 is 37.5, rounded to 38, and
  // twice 3.0 is the size 6.
  EXPECT_EQ(RangeOf(8), (RangeFields{6, true, "An1 G1", 38, 60, 6, {}, 0x00FFFA}));
  EXPECT_EQ(Component(7).code, ComponentCode::kTrapezoid);
  EXPECT_EQ(Component(7).num_compartments, 2);
  // The S phase of the first cycle must now point at that cycle's G1 under its new id.
  EXPECT_EQ(DetailOf(model_, 7, kUpperBoundDetail).depend_component_id, 5);
  // Each curve starts at the id of the component that it came from.
  for (const auto& [id, old_id] : {std::pair{0, 8}, {1, 14}, {3, 17}, {4, 15}, {5, 1}, {10, 6}}) {
    EXPECT_EQ(Component(id).GetModData()->first_channel(), old_id);
  }
}

TEST_F(ModelTest, TemplateNameChoosesTheCyclesEvenWhenComponentsAreMissing) {
  for (const auto& [name, cycles] : {std::pair{"P_DIP", 1}, {"P_AN1", 2}, {"P_AN2", 3}}) {
    // Each round starts again from the default single cycle, so further cycles can come only from
    // the template name.
    model_.ResetToDefaults();
    model_.SetName(name);
    model_.RebuildStandardModel(FixedPeaks{}, {}, keywords_, {});
    EXPECT_EQ(model_.definition().CountCellCycles(), cycles) << name;
  }
}

}  // namespace
}  // namespace dravex
