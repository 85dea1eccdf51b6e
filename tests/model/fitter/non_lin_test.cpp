/*
 * These tests run CNonLin, the fitter that matches a model's components to a histogram, on curves
 * whose true areas and positions are known. The fixture sets a histogram, builds a model that
 * starts slightly off, and attaches an observer that records progress and can cancel; a test then
 * changes model, data or settings and calls Run. Results are read back from the components and
 * from the fitter's solution, which have to agree. The derived LinearitySearchTest covers the
 * search that fits one candidate linearity after another and then fits the best one again.
 */
#include "model/fitter/non_lin.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "model/fitter/dip_g2m.h"
#include "support/stored_form.h"
#include "support/test_fit.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::Gt;
using testing::IsEmpty;
using testing::StartsWith;

constexpr int kG1 = kFirstCycleId;
constexpr int kG2 = kG1 + 1;
constexpr int kS = kG1 + 2;
constexpr const char* kUnable = "The modeler is unable to model the current data.";

class NonLinTest : public testing::Test {
 protected:
  NonLinTest() {
    fit_.SetHistogram(WithDebrisAndNoise(CycleCurve({{}})));
    fit_.BuildModel({CycleAt(74)});
    fitter_.status().SetObserver(&observer_);
  }

  // This replaces the model that the fixture built, so kG1, kG2 and kS no longer apply: component
  // 0 is G1, 1 is G2-M and 2 is the S-phase. Histogram and data stay as they were.
  void UseDefaultModel(double mean, double sd) {
    fit_.model.ResetToDefaults();
    DetailOf(fit_.model, 0, kMeanDetail).estimated_value = mean;
    DetailOf(fit_.model, 0, kSdDetail).estimated_value = sd;
  }

  // The settings can only be replaced as a whole here, so the current ones are read first and
  // written back with one changed. The array ends at kShapeHalfWidth, and a setting numbered above
  // it would not fit.
  void SetFitSetting(FitSetting setting, double value) {
    std::vector<double> values(static_cast<int>(FitSetting::kShapeHalfWidth) + 1);
    for (int i = 0; i < SizeOf(values); ++i) {
      values[i] = fit_.model.definition().GetFitSetting(static_cast<FitSetting>(i));
    }
    values[static_cast<int>(setting)] = value;
    fit_.model.definition().SetFitSettings(values);
  }

  TestHost host_;
  // The fitter keeps a pointer to the observer, so the observer is declared before fit_ and is
  // destroyed after it. The reference fitter_ must follow fit_, which it is bound to.
  ScriptedFitObserver observer_;
  TestFit fit_;
  CNonLin& fitter_ = fit_.fitter;
};

TEST_F(NonLinTest, TheDefaultModelRecoversAKnownCycle) {
  const double root_two_pi = std::sqrt(2 * std::numbers::pi);
  // A peak's area is its height times its SD times the root of two pi: about 15,040 for G1 and
  // 3,008 for G2-M, next to 3,000 in the S-phase. Of 21,048 events these are the 71.45, 14.29 and
  // 14.25 percent expected below.
  fit_.SetHistogram(
      CycleCurve({{.g1 = 2000 * 3 * root_two_pi, .s = 40 * 75, .g2 = 200 * 6 * root_two_pi}}));
  UseDefaultModel(73.5, 3.6);
  ASSERT_TRUE(fit_.Run());

  const double events = fit_.Area(0) + fit_.Area(1) + fit_.Area(2);
  EXPECT_NEAR(100 * fit_.Area(0) / events, 71.45, 0.02);
  EXPECT_NEAR(100 * fit_.Area(2) / events, 14.25, 0.02);
  EXPECT_NEAR(100 * fit_.Area(1) / events, 14.29, 0.02);
  EXPECT_NEAR(fit_.Value(0, kMeanDetail), 75.0, 0.02);
  EXPECT_NEAR(fit_.Value(1, kMeanDetail), 150.0, 0.02);
  EXPECT_NEAR(100 * fit_.Value(0, kSdDetail) / fit_.Value(0, kMeanDetail), 4.0, 0.02);
  EXPECT_NEAR(fitter_.centroids()[1], 150.0, 0.02);

  // The mean of 15,000 events with an SD of 3 is known to 0.024; G2-M adds a little.
  EXPECT_NEAR(fitter_.solution().parameter_errors[0], 0.023, 0.002);
  EXPECT_NEAR(fitter_.solution().coefficient_errors[0], 2000 / std::sqrt(15000.0), 1.0);

  const CModData& g1 = *fit_.Component(0).GetModData();
  EXPECT_EQ(g1.ValueAt(g1.first_channel()), 0U);
  EXPECT_GT(g1.ValueAt(g1.first_channel() + 1), 0U);
  // The stored curve is trimmed evenly around the mean, so its first and last channel add up to
  // twice 75. Its first channel is the zero just outside the peak.
  EXPECT_EQ(g1.first_channel() + g1.last_channel(), 150);
  EXPECT_NEAR(fitter_.model_channels()[75], fit_.data.GetAt(75), 1.0);
  EXPECT_THAT(fit_.completed, ElementsAre(true));
  EXPECT_THAT(host_.prompts.shown, IsEmpty());
}

TEST_F(NonLinTest, TheRcsDividesByEachCountAndCountsTheWholeWindow) {
  fit_.data.SetChannelRange(10, 250);
  UseDefaultModel(74, 3);
  ASSERT_TRUE(fit_.Run());

  const FitSolution& solution = fitter_.solution();
  // The curve is worked out again from the solution, apart from the fitter's own code. Each peak
  // is integrated over the width of a channel, from k - 0.5 to k + 0.5, with G2-M at twice the
  // mean and SD. The S-phase is a plateau that rises at the G1 mean and falls at twice that mean.
  const std::vector<double> model = [&] {
    const double mean = solution.parameters[0];
    const double sd = solution.parameters[1];
    const auto below = [](double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); };
    std::vector<double> curve(256);
    for (int k = 0; k < 256; ++k) {
      for (const int n : {1, 2}) {
        curve[k] += fit_.Area(n - 1) * (below((k + 0.5 - n * mean) / (n * sd)) -
                                        below((k - 0.5 - n * mean) / (n * sd)));
      }
      curve[k] +=
          solution.coefficients[2] * (below((k - mean) / sd) - below((k / 2.0 - mean) / sd));
    }
    return curve;
  }();
  double chi_square = 0.0;
  // The sum stops two channels short of the window's end, but the degrees of freedom use the full
  // window: 250 - 10 + 1 = 241 channels, less 3 coefficients and 2 parameters.
  for (int k = 10; k <= 248; ++k) {
    const double count = fit_.data.GetAt(k);
    // An empty channel is divided by 0.5, since its own count would mean a division by zero.
    chi_square += std::pow(model[k] - count, 2) / (count == 0.0 ? 0.5 : count);
  }
  EXPECT_NEAR(fitter_.rcs() / (chi_square / (241 - 3 - 2)), 1.0, 5e-4);
}

TEST_F(NonLinTest, ANegativeHeightBecomesZero) {
  fit_.SetHistogram(CycleCurve({{.s = 30000, .g2 = -1000}}));
  UseDefaultModel(75, 3);
  // With no iterations allowed, only the solve for the heights at the starting values takes place.
  // That is enough to clear the negative height, and it leaves the parameter errors at zero.
  SetFitSetting(FitSetting::kMaxIterations, 0);
  ASSERT_TRUE(fit_.Run());
  EXPECT_EQ(fit_.Area(1), 0.0);
  EXPECT_EQ(fit_.Component(1).GetModData(), nullptr);
  EXPECT_GT(fit_.Area(2), 0.0);
  EXPECT_EQ(fitter_.iterations(), 0);
  EXPECT_THAT(fitter_.solution().parameter_errors, Each(0.0));
}

TEST_F(NonLinTest, AnEmptyAggregateCurveDoesNotSpoilTheOtherCoefficients) {
  // Doublets of a G1 peak at 180 would lie near channel 360, past the end of the histogram, so the
  // active aggregate component has an empty curve.
  fit_.SetHistogram(CycleCurve({{.g1_channel = 180, .s = 0, .g2 = 0}}));
  fit_.BuildModel({CycleAt(178)});
  ASSERT_TRUE(fit_.Run());
  EXPECT_TRUE(fit_.Component(kAggregatesId).active);
  EXPECT_EQ(fit_.Area(kAggregatesId), 0.0);
  EXPECT_NEAR(fit_.Area(kG1), 15000, 30);
}

TEST_F(NonLinTest, DebrisFollowsTheCutNumbers) {
  const auto debris_with = [](TestFit& fit, int second, int third) {
    fit.model.SetAutoDebrisSettings({.second_cut = second, .third_cut = third});
    EXPECT_TRUE(fit.Run());
    return fit.Area(kDebrisId);
  };
  const double five = debris_with(fit_, 5, 0);
  EXPECT_EQ(debris_with(fit_, 5, 5), five);

  TestFit fresh;
  fresh.SetHistogram(WithDebrisAndNoise(CycleCurve({{}})));
  fresh.BuildModel({CycleAt(74)});
  // fit_ has already run with other cut numbers and the new fit has not. Equal areas show that no
  // debris from the earlier cuts is carried over.
  EXPECT_EQ(debris_with(fit_, 8, 0), debris_with(fresh, 8, 0));
  EXPECT_NE(fit_.Area(kDebrisId), five);
}

TEST_F(NonLinTest, APeakThatMakesNoAggregatesIsCutFromTheirSource) {
  const auto aggregates_centroid = [&] {
    EXPECT_TRUE(fit_.Run());
    return fitter_.centroids()[kAggregatesId];
  };
  std::vector<double> histogram = CycleCurve({{}});
  for (double& count : histogram) count += 20;
  fit_.SetHistogram(histogram);
  fit_.model.SetAutoDebris(false, ApplySwitch::kYes);
  const double with_g1 = aggregates_centroid();
  fit_.Component(kG1).generate_aggs = false;
  const double by_estimate = aggregates_centroid();
  fit_.found_peak = {68, 79};  // The estimate is 74 with an SD of 2.96.
  // Two SDs around the estimate, 74 - 5.92 and 74 + 5.92, cover the same whole channels as the
  // found peak of 68 to 79, so both cut the same piece from the source. The wider peak below has
  // to change the result.
  EXPECT_EQ(aggregates_centroid(), by_estimate);
  fit_.found_peak = {60, 90};
  EXPECT_THAT(aggregates_centroid(),
              testing::AllOf(testing::Ne(by_estimate), testing::Ne(with_g1)));
  EXPECT_NE(by_estimate, with_g1);
}

TEST_F(NonLinTest, WheneverItIsCancelledTheResultIsAnAcceptedState) {
  ASSERT_TRUE(fit_.Run());
  // The first run goes to its end, and its chart is the list of accepted states. Each later run is
  // cancelled at a different pump and must end with an RCS from this list, never with that of a
  // rejected trial step.
  const std::vector<double> accepted_rcs = observer_.progress.chart;
  ASSERT_GT(accepted_rcs.size(), 2U);

  // The loop starts at this pump, so a stop at an earlier one is not tried.
  constexpr int kPumpsOfInitialSolves = 4;
  const int chances = observer_.pumps;
  for (int pump = kPumpsOfInitialSolves; pump <= chances; ++pump) {
    observer_.pumps = 0;
    observer_.cancel_when = [&] { return observer_.pumps == pump; };
    ASSERT_TRUE(fit_.Run());
    EXPECT_TRUE(fitter_.status().stop_requested());
    EXPECT_THAT(accepted_rcs, testing::Contains(testing::DoubleNear(fitter_.rcs(), 1e-9))) << pump;
    // The component must hold the same SD as the solution, so a cancelled run may not leave the
    // values of a trial step in the model.
    EXPECT_EQ(fit_.Value(kG1, kSdDetail), fitter_.solution().parameters[1]) << pump;
  }
  EXPECT_EQ(observer_.times_closed, observer_.times_opened);
}

TEST_F(NonLinTest, ASingularCurvatureEndsTheFitAtItsStartingValues) {
  // The curve does not depend on the stickiness at all.
  DetailOf(fit_.model, kAggregatesId, kStickinessDetail).depend_code = DependCode::kFloating;
  ASSERT_TRUE(fit_.Run());
  EXPECT_EQ(fitter_.iterations(), 1);
  EXPECT_DOUBLE_EQ(fit_.Value(kG1, kSdDetail),
                   DetailOf(fit_.model, kG1, kSdDetail).estimated_value);
  // The first chart entry is the RCS at the starting values, so the failed iteration has changed
  // nothing.
  EXPECT_NEAR(fitter_.rcs(), observer_.progress.chart[0], 1e-9);
}

TEST_F(NonLinTest, HostileFitSettingsEndWithFiniteResults) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::pair<FitSetting, double> cases[] = {
      {FitSetting::kInitialLambda, nan},   {FitSetting::kInitialLambda, 0},
      {FitSetting::kLambdaFactor, 1},      {FitSetting::kDerivativeStep, 0},
      {FitSetting::kDerivativeStep, 1e30}, {FitSetting::kShapeHalfWidth, 1e300}};
  for (const auto& [setting, value] : cases) {
    UseDefaultModel(60, 1);
    SetFitSetting(setting, value);
    ASSERT_TRUE(fit_.Run());
    // One sum checks three results at once: a NaN or an infinity in one of them makes the sum not
    // finite.
    EXPECT_TRUE(std::isfinite(fitter_.rcs() + fit_.Value(0, kMeanDetail) + fit_.Area(0)))
        << static_cast<int>(setting) << " = " << value;
  }
}

TEST_F(NonLinTest, NeedsFiveEvents) {
  fit_.SetHistogram({0, 1, 3, 0});
  // The counts add up to 4, one event too few; the next histogram has 5 and passes.
  EXPECT_FALSE(fitter_.CheckDataSufficient());
  EXPECT_THAT(host_.prompts.TakeTexts(), ElementsAre(kUnable));
  fit_.SetHistogram({0, 1, 3, 1});
  EXPECT_TRUE(fitter_.CheckDataSufficient());
}

TEST_F(NonLinTest, AFailedSetUpIsToldOnceAndIsNoResult) {
  fit_.model.SetAutoLinearity(true);
  fit_.Component(kS).code = ComponentCode::kUnused;
  EXPECT_FALSE(fit_.Run());
  // The linearity search is on, yet the fault is told once and not once for each candidate.
  // TakeTexts empties the list, so the next check sees only later messages.
  EXPECT_THAT(host_.prompts.TakeTexts(), ElementsAre("Illegal Multicut Model Component Detected."));

  UseDefaultModel(300, 3);
  EXPECT_FALSE(fit_.Run());
  fitter_.SetData(nullptr);
  EXPECT_FALSE(fit_.Run());
  EXPECT_THAT(host_.prompts.TakeTexts(), ElementsAre(kUnable, kUnable));

  EXPECT_THAT(fit_.completed, ElementsAre(false, false, false));
  EXPECT_THAT(fit_.diagnosed, IsEmpty());
  // The 16 matches the number of candidates in the linearity search of the first run, and the 3
  // matches the three runs that failed.
  EXPECT_EQ(fit_.equation_updates, 16 + 3);
}

TEST_F(NonLinTest, WithoutItsWindowProgressGoesToTheStatusBar) {
  fitter_.set_show_status(false);
  fit_.batch_goes_on = false;
  ASSERT_TRUE(fit_.Run());
  const std::vector<std::string>& texts = host_.status.panes[StatusTexts::kProgressPane];
  EXPECT_EQ(texts.front(), "Initializing...");
  EXPECT_EQ(texts.back(), Format("Iteration: %d   RCS: %.2f", fitter_.iterations(), fitter_.rcs()));
  EXPECT_EQ(observer_.times_opened, 0);
  // The stop comes from batch_goes_on here; it is passed on even though no status window was
  // opened.
  EXPECT_TRUE(fitter_.status().stop_requested());
}

TEST_F(NonLinTest, DipG2MSplitsTheTetraploidPeak) {
  CycleLayout diploid = CycleAt(50);
  diploid.g2m_active = false;
  diploid.s_phase_depends_on_g1 = true;
  // Doublets of the diploid G1 at 50 would also lie near channel 100 and take a share of the peak
  // that this test divides, so aggregates are switched off.
  fit_.model.SetAutoAggregates(false, ApplySwitch::kNo);
  fit_.model.SetAutoDebris(false, ApplySwitch::kNo);
  fit_.SetHistogram(CycleCurve({{50, 8000, 1200, 0}, {100, 1500, 400, 300}}));
  fit_.BuildModel({diploid, CycleAt(101, "An1", PloidyClass::kTetraploid)});
  constexpr int kTetraploidG1 = kG1 + kComponentsPerCycle;
  ASSERT_TRUE(fit_.Run());
  // The peak at channel 100 holds 1,500 events. The diploid G2-M is given a tenth of its G1, 800
  // of 8,000, and the tetraploid G1 keeps the other 700.
  EXPECT_NEAR(fit_.Area(kG2), 800, 3);
  EXPECT_NEAR(fit_.Area(kTetraploidG1), 700, 10);
  EXPECT_TRUE(fit_.Component(kG2).active);
  EXPECT_EQ(fit_.Value(kG2, kMeanDetail), fit_.Value(kTetraploidG1, kMeanDetail));

  fit_.Component(kTetraploidG1).SetCoefficient(0, 500);
  // Fractions of 0 and 1 switch the split off, so the 500 just set must survive both calls.
  for (const double off : {0.0, 1.0}) ApplyDipG2M(fit_.model, off);
  EXPECT_EQ(fit_.Area(kTetraploidG1), 500);
  ApplyDipG2M(fit_.model, 0.08);
  // A share of 0.08 asks for 640 of the 8,000 events, but the tetraploid peak has only 500. The
  // G2-M takes all of them and no area falls below zero.
  EXPECT_EQ(fit_.Area(kG2), 500);
  EXPECT_EQ(fit_.Area(kTetraploidG1), 0);
}

TEST_F(NonLinTest, ComesBackFromItsStoredForm) {
  fit_.data.SetChannelRange(5, 250);
  fit_.stored_equations = "lines";
  ASSERT_TRUE(fit_.Run());

  TestFit read;
  EXPECT_EQ(Load(read.fitter, Store(fitter_)), 0U);
  EXPECT_EQ(read.fitter.model_channels(), fitter_.model_channels());
  EXPECT_EQ(read.stored_equations, "lines");
  // The stored range is back, but without a histogram there are no channels to fit. Once one with
  // 100 channels is set, the range of 5 to 250 is cut at 99.
  EXPECT_LE(read.fitter.FittedChannels().count(), 0);
  read.SetHistogram(std::vector<double>(100));
  EXPECT_EQ(read.fitter.FittedChannels(), (ChannelSpan{5, 99}));
  EXPECT_THROW(Load(read.fitter, Hex("04000000")), ArchiveError);
}

TEST_F(NonLinTest, OlderVersionsBringTheComponentsCurves) {
  Archive old = Archive::ForWriting();
  for (const int version_first_last : {2, 0, 255}) old.ReservedInt32(version_first_last);
  old.Count(0, 0);
  std::vector<std::unique_ptr<CModData>> curves;
  // Each curve starts at the channel equal to its id, so entry 1 of the G1 curve is channel kG1 +
  // 1. The 77 found there shows that the curve went to the component with the same id.
  for (int id = 0; id < 20; ++id) curves.push_back(std::make_unique<CModData>(id, 30));
  curves[kG1]->values()[1] = 77;
  old.Objects(curves);
  old.ReservedText();

  EXPECT_EQ(Load(fitter_, old.Written()), 0U);
  EXPECT_EQ(fit_.Component(kG1).GetModData()->ValueAt(kG1 + 1), 77U);
}

class LinearitySearchTest : public NonLinTest {
 protected:
  LinearitySearchTest() {
    fit_.SetHistogram(WithDebrisAndNoise(CycleCurve({{75, 60000, 12000, 12000, 1.96}})));
    fit_.model.SetAutoLinearity(true);
  }

  std::ptrdiff_t Candidates() { return std::ranges::count(fit_.diagnosed, FitPurpose::kCandidate); }
};

TEST_F(LinearitySearchTest, TriesSixteenCandidatesAndEndsAtTheBest) {
  ASSERT_TRUE(fit_.Run());
  // The candidates start at 1.900 and go up in steps of 0.01, so sixteen of them reach 2.05. The
  // message pane then gets one text for each, one for the final fit and "Ready", 18 in all.
  EXPECT_EQ(Candidates(), 16);
  EXPECT_EQ(fit_.diagnosed.back(), FitPurpose::kResult);
  EXPECT_THAT(fit_.completed, ElementsAre(true));
  EXPECT_NEAR(fit_.model.linearity(), 1.96, 1e-9);
  EXPECT_NEAR(fit_.Value(kG2, kMeanDetail) / fit_.Value(kG1, kMeanDetail), 1.96, 1e-9);
  EXPECT_EQ(observer_.times_opened, 1);

  const std::vector<std::string>& texts = host_.status.panes[StatusTexts::kMessagePane];
  ASSERT_EQ(texts.size(), 18U);
  EXPECT_EQ(texts[0], "Testing linearity factor: 1.900. Best: 1.900 RCS: 9000.00");
  EXPECT_THAT(texts[16],
              StartsWith("Recalculate the model with the best linearity setting: 1.960"));
  EXPECT_EQ(texts[17], "Ready");
}

TEST_F(LinearitySearchTest, AnIncrementThatDoesNotAdvanceCountsAsTheDefault) {
  // With the default step of 0.01 a limit of 1.925 leaves room for 1.90, 1.91 and 1.92. A step of
  // 1e-300 is positive but too small to change the sum, so a check of the sign alone would not end
  // the search.
  fit_.options.high_linearity = 1.925;
  for (const double increment : {0.0, -1.0, 1e-300, std::numeric_limits<double>::infinity()}) {
    fit_.options.linearity_increment = increment;
    fit_.diagnosed.clear();
    fit_.Run();
    EXPECT_EQ(Candidates(), 3) << increment;
  }
}

TEST_F(LinearitySearchTest, CancelStillGivesAWholeFitAndThenStopsTheBatch) {
  observer_.cancel_when = [&] { return Candidates() == 3; };
  ASSERT_TRUE(fit_.Run());
  // The cancel takes effect during the fourth candidate, which is therefore cut short. The best so
  // far is the third, 1.92, the closest of the finished ones to the true 1.96.
  EXPECT_EQ(Candidates(), 4);
  EXPECT_NEAR(fit_.model.linearity(), 1.92, 1e-9);
  // The final fit at the best linearity runs to its end in spite of the cancel, as errors above
  // zero exist only after a complete fit.
  EXPECT_THAT(fitter_.solution().parameter_errors, Each(Gt(0.0)));
  EXPECT_TRUE(fitter_.status().stop_requested());
}

TEST_F(LinearitySearchTest, AModelThatRefusesEveryCandidateKeepsItsLinearity) {
  UseDefaultModel(74, 3);
  fit_.model.SetAutoLinearity(true);
  ASSERT_TRUE(fit_.Run());
  // No candidate gets as far as a diagnosis with the default model; only the final fit does, at
  // the linearity the model already had.
  EXPECT_THAT(fit_.diagnosed, ElementsAre(FitPurpose::kResult));
  EXPECT_EQ(fit_.model.linearity(), 2.0);
}

}  // namespace
}  // namespace dravex
