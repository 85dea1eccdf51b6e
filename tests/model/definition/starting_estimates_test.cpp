/*
 * Checks how a model gets from range windows to starting values and to the set of components that
 * take part in a fit. A fake estimator stands in for the curve analysis. EstimateAllRanges asks it
 * for a result per range and leaves peaks in its store, SetInitialEstimates copies stored results
 * into the details, and ResolveDependentDetails then works out the details tied to others. The
 * steps have to run in that order, since each reads what the one before it left behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "model/definition/model.h"
#include "support/model_doubles.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using testing::ElementsAre;

// Finds a peak in the middle of whatever window it is given.
struct MidpointEstimator final : RangeEstimator {
  ChannelSpan ShownChannels() const override { return shown; }
  GaussianEstimate AnalyzePeak(int first, int last) override {
    window = {first, last};
    // The mean is divided as a double, so a window of 0 to 5 gives 2.5. The other figures are
    // constants, which lets a test predict every detail by hand.
    return {.mean = (first + last) / 2.0, .height = 100, .sd = 2.5, .correlation = 0.99};
  }
  ExponentialEstimate FitExponential(int first, int last, int, int, double, double) override {
    window = {first, last};
    return {.first = 1.0 * first, .amplitude = 30, .rate = 0.25, .last = 1.0 * last};
  }
  void StoreResult(int index, const GaussianEstimate& peak, Color) override { peaks[index] = peak; }
  void StoreResult(int, const ExponentialEstimate&, Color) override {}
  // An empty result means that no peak was stored for the index. SetInitialEstimates depends on
  // this to tell an unanalysed peak from a real one.
  std::optional<GaussianEstimate> StoredEstimate(int index) const override {
    return peaks.contains(index) ? std::optional(peaks.at(index)) : std::nullopt;
  }

  ChannelSpan shown{0, 255};
  ChannelSpan window;
  std::map<int, GaussianEstimate> peaks;
};

class StartingEstimatesTest : public testing::Test {
 protected:
  StartingEstimatesTest() { BuildStandardModel(model_, {CycleAt(50)}); }

  CComponent& Component(int id) { return *model_.definition().FindComponent(id); }
  CModRange& RangeOf(int id) { return *model_.definition().GetRange(Component(id).range_id); }

  std::vector<double> Values(int id) {
    std::vector<double> values;
    for (const auto& detail : Component(id).details()) values.push_back(detail->final_value);
    return values;
  }

  // Keeps the order of the definition, which is why the expectations can use ElementsAre.
  std::vector<int> ActiveIds() {
    std::vector<int> ids;
    for (const auto& component : model_.definition().components()) {
      if (component->active) ids.push_back(component->id);
    }
    return ids;
  }

  TestHost host_;
  CModel model_;
  MidpointEstimator analysis_;
};

TEST_F(StartingEstimatesTest, RangesAreClippedToTheShownChannels) {
  // A peak range fixes its end before its start is clipped: -10 with size 60 ends at 50 and
  // becomes 0 to 50. A debris range clips the start first and then adds the size, giving 0 to 60.
  // A size of 0 is widened to 5 channels, and a range that starts beyond the last channel shrinks
  // to that channel.
  const struct {
    int component;
    int x_pos;
    int size;
    ChannelSpan window;
  } cases[] = {{5, 250, 20, {250, 255}},
               {5, 100, 0, {100, 105}},
               {5, 300, 9, {255, 255}},
               {5, -10, 60, {0, 50}},
               {kDebrisId, -10, 60, {0, 60}}};
  for (const auto& c : cases) {
    CModRange& range = RangeOf(c.component);
    range.x_pos = c.x_pos;
    range.size = c.size;
    model_.EstimateInitialValues(analysis_, range.id);
    EXPECT_EQ(analysis_.window, c.window) << c.x_pos;
  }
  // Range 4 still holds the last peak case, 0 to 50. Its midpoint is 25, and an SD of 2.5 makes
  // the CV 2.5*100/25 = 10.
  EXPECT_EQ(model_.EstimateInitialValues(analysis_, 4),
            "Gaussian Fit: 4 pp: 25.00 ph: 100.00 cv: 10.00 cc: 0.99 rcs: 0.00");
  EXPECT_EQ(model_.EstimateInitialValues(analysis_, 0),
            "Exponential Fit: 0 start: 0 amp: 30.00 rate: 0.25 end: 60 cc: 0.00");
  EXPECT_EQ(model_.EstimateInitialValues(analysis_, 99), "");
}

TEST_F(StartingEstimatesTest, EstimatesReachTheDetails) {
  analysis_.shown = {3, 250};
  RangeOf(5).x_pos = 58;
  // G2 is tied to G1 by this factor, so a G1 of 60 with SD 2.5 puts the upper end of S at 60*1.9 =
  // 114 with SD 2.5*1.9 = 4.75.
  model_.SetLinearity(1.9);
  model_.EstimateAllRanges(analysis_);
  ASSERT_TRUE(model_.SetInitialEstimates(analysis_));
  model_.ResolveDependentDetails();

  EXPECT_THAT(Values(kDebrisId), ElementsAre(3, 0, 250));
  EXPECT_THAT(Values(kAggregatesId), ElementsAre(3, 1, 250, 0.95));
  EXPECT_THAT(Values(5), ElementsAre(60, 2.5));
  EXPECT_THAT(Values(7), ElementsAre(60, 2.5, 114, 4.75));
}

TEST_F(StartingEstimatesTest, PeakNeedsAResultButAWeibullHasDefaults) {
  EXPECT_FALSE(model_.SetInitialEstimates(analysis_));
  EXPECT_THAT(host_.prompts.TakeTexts(), ElementsAre("No estimate found"));

  Component(5).code = ComponentCode::kWeibull;
  // A Weibull has four details where the peak had two, so two more are appended before the
  // defaults can be filled in.
  Component(5).AppendDetail({});
  Component(5).AppendDetail({});
  EXPECT_TRUE(model_.SetInitialEstimates(analysis_));
  EXPECT_THAT(Values(5), ElementsAre(50, 20, 255, 3));

  model_.EstimateAllRanges(analysis_);
  model_.SetInitialEstimates(analysis_);
  // The expected width is written as a product because EXPECT_EQ compares doubles exactly, and a
  // typed 7.7 might differ in the last bit.
  EXPECT_EQ(Values(5)[kWidthDetail], 2.5 * 3.08);
}

TEST_F(StartingEstimatesTest, InactivityFollowsTheDependencies) {
  model_.UpdateActiveStates();
  EXPECT_THAT(ActiveIds(), ElementsAre(0, 1, 5, 6, 7));

  // No component has id 99, so G2 drops out. S takes its upper end from G2 and goes with it,
  // although its own details were not touched.
  DetailOf(model_, 6, kSdDetail).depend_component_id = 99;
  model_.UpdateActiveStates();
  EXPECT_THAT(ActiveIds(), ElementsAre(0, 1, 5));

  // A G1 mean of zero and a debris range that does not exist each switch off their own component.
  // Aggregates need neither and stay.
  DetailOf(model_, 5, kMeanDetail).final_value = 0.0;
  Component(kDebrisId).range_id = 99;
  model_.UpdateActiveStates();
  EXPECT_THAT(ActiveIds(), ElementsAre(1));
}

TEST_F(StartingEstimatesTest, SdIsInterpolatedAndCircularTiesEnd) {
  CComponent& peak = model_.definition().AddComponent({.id = 8, .active = true});
  peak.AppendDetail({.final_value = 75});
  CDetail& sd =
      peak.AppendDetail({.depend_code = DependCode::kInterpolate, .depend_component_id = 7});
  // Channel 75 is halfway between the two ends of S at 50 and 100, so the SD comes out halfway
  // between the SDs of those ends.
  model_.ResolveDependentDetails();
  EXPECT_EQ(sd.final_value, 3.0);

  sd.depend_component_id = 5;  // A peak has no second SD to interpolate towards.
  // This detail is tied to itself with 1 added each time it is resolved. The value of 10 shows
  // that resolving stops after ten rounds instead of looping for ever. The SD keeps its earlier 3
  // because nothing can be interpolated.
  peak.AppendDetail({.depend_code = DependCode::kDependent,
                     .depend_component_id = 8,
                     .depend_detail_id = 2,
                     .add = 1.0});
  model_.ResolveDependentDetails();
  EXPECT_THAT(Values(8), ElementsAre(75, 3, 10));

  model_.MirrorSingleCompartmentDetails();
  EXPECT_THAT(Values(8), ElementsAre(75, 3, 75));
}

TEST_F(StartingEstimatesTest, FitStartsAtTheDebrisAndDropsWhatLiesOutside) {
  DetailOf(model_, kDebrisId, kLowerBoundDetail).estimated_value = 12.7;
  // G1 at 150 moves G2 to 300, past the last channel, so G2 and the S phase that ends there are
  // dropped from the fit. The first fitted channel is the debris bound of 12.7 cut to 12.
  DetailOf(model_, 5, kMeanDetail).final_value = 150;
  model_.ResolveDependentDetails();
  model_.SetFitRange(0, 255);

  EXPECT_THAT(ActiveIds(), ElementsAre(0, 1, 5));
  EXPECT_EQ(model_.fit_first_channel(), 12);
  EXPECT_EQ(model_.fit_last_channel(), 253);
  EXPECT_TRUE(model_.FindAutoAggregate());
  EXPECT_EQ(model_.aggregates_component_id(), kAggregatesId);
}

}  // namespace
}  // namespace dravex
