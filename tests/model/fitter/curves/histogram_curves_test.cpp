// The curves that come from the histogram itself: debris, aggregates, and their share of a peak.

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <numeric>

#include "model/fitter/curves/aggregate_model.h"
#include "model/fitter/curves/composition.h"
#include "model/fitter/curves/debris_cut_table.h"
#include "model/fitter/curves/exclude_range.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

using testing::ElementsAre;

std::vector<double> Spike(int channel, double count, int channels = 256) {
  std::vector<double> histogram(channels);
  histogram[channel] = count;
  return histogram;
}

double Sum(std::span<const double> values) {
  return std::accumulate(values.begin(), values.end(), 0.0);
}

// The curve must have a sum other than zero, since the moment is divided by it.
double MeanChannel(std::span<const double> curve) {
  double moment = 0.0;
  for (int k = 0; k < SizeOf(curve); ++k) moment += k * curve[k];
  return moment / Sum(curve);
}

TEST(ExcludeRangeTest, DrawsALineBetweenTheNeighbours) {
  const auto excluded = [](ChannelSpan range) {
    std::vector<double> histogram = {4, 50, 90, 60, 10};
    ExcludeRange(histogram, range);
    return histogram;
  };
  // The first channel of the range takes the value of its left neighbour and the last that of its
  // right one: 4 and 10, with 7 halfway between them.
  EXPECT_THAT(excluded({1, 3}), ElementsAre(4, 4, 7, 10, 10));
  EXPECT_THAT(excluded({2, 2}), ElementsAre(4, 50, 50, 60, 10));
  // A range that runs past the end is cut to the histogram, and the last channel then stands in
  // for the missing neighbour: the line goes from 50 to 10 by way of 30. The same holds at the
  // start in the next case, with 4, 32 and 60.
  EXPECT_THAT(excluded({2, std::numeric_limits<int>::max()}), ElementsAre(4, 50, 50, 30, 10));
  EXPECT_THAT(excluded({-9, 2}), ElementsAre(4, 32, 60, 60, 10));
  EXPECT_THAT(excluded({7, 9}), ElementsAre(4, 50, 90, 60, 10));
  EXPECT_THAT(excluded({-9, -2}), ElementsAre(4, 50, 90, 60, 10));
}

TEST(DebrisCutTableTest, OneCutFollowsTheArcsineLawAndMoreCutsGiveSmallerPieces) {
  CDebrisCutTable table;
  table.Configure({});
  // The channel beyond 1,024 takes the path that keeps no integrals.
  for (const int channel : {200, 1200}) {
    table.Rebuild(Spike(channel, 1000.0, 1300), 0);
    ASSERT_EQ(table.levels(), 3);
    for (int level = 0; level < 3; ++level) {
      EXPECT_NEAR(Sum(table.Curve(level).first(channel)), 1.0, 1e-12);
      EXPECT_EQ(Sum(table.Curve(level).subspan(channel)), 0.0);
    }
    const std::span<const double> one_cut = table.Curve(0);
    EXPECT_NEAR(MeanChannel(one_cut), (channel - 1) / 2.0, 1e-9);
    // The arcsine density is 1 / sqrt(1 - u * u), with u from -1 to 1 across the piece sizes and 0
    // in the middle. A tenth of the way up, u is taken as -0.79, which gives a ratio of about
    // 1.631. Both channels must give that ratio, so the curve keeps its form at either size.
    EXPECT_NEAR(one_cut[channel / 10] / one_cut[channel / 2], 1 / std::sqrt(1 - 0.79 * 0.79), 1e-3);
    EXPECT_LT(MeanChannel(table.Curve(1)), MeanChannel(one_cut) / 4);
    EXPECT_LT(MeanChannel(table.Curve(2)), MeanChannel(table.Curve(1)));
  }

  // The second argument is the lowest source channel that counts, so a spike at 20 makes no debris
  // when the source starts at 21.
  table.Rebuild(Spike(20, 1000.0), 21);
  EXPECT_EQ(Sum(table.Curve(0)), 0.0);
}

TEST(DebrisCutTableTest, ALevelThatAddsNoCutIsLeftOut) {
  // A second cut of 1 adds no level but lets the third count (1, 12 gives 2), while a second cut
  // of 0 switches the third off as well (0, 12 gives 1). Equal cuts of 5 share a level, yet 9999
  // twice still gives three.
  const struct {
    int second;
    int third;
    int levels;
  } cases[] = {{5, 12, 3}, {5, 5, 2}, {1, 12, 2},     {5, 0, 2},
               {0, 12, 1}, {1, 1, 1}, {9999, 9999, 3}};
  for (const auto& c : cases) {
    CDebrisCutTable table;
    table.Configure({.resolution = -1, .second_cut = c.second, .third_cut = c.third});
    EXPECT_EQ(table.levels(), c.levels) << c.second << ", " << c.third;
  }
}

TEST(AggregateModelTest, DoubletsLieAtTheSumOfTheirParts) {
  const CAggregateModel single(Spike(32, 500.0), 1.0, 32.0);
  EXPECT_NEAR(single.distribution()[64], 500.0 / 16.0, 1e-9);
  EXPECT_EQ(single.Total(), single.distribution()[64]);

  std::vector<double> two_peaks = Spike(25, 300.0);
  two_peaks[100] = 100.0;
  const CAggregateModel mixed(two_peaks, 1.0, 25.0);
  // Two different parts can meet in either order, hence the factor of 2; the product is divided by
  // the 400 events in all and by 25, which gives 6.
  EXPECT_NEAR(mixed.distribution()[125], 2 * 300.0 * 100.0 / (25.0 * 400.0), 1e-9);
}

TEST(AggregateModelTest, TheRatioMovesTheDoubletsAndIsClamped) {
  std::vector<double> peak(256);
  for (int k = 0; k < 256; ++k) peak[k] = 1000.0 * std::exp(-0.5 * std::pow((k - 80) / 1.5, 2));
  // The doublet is at twice the peak, less what the scale loses over the length of the pivot.
  CAggregateModel model(peak, 0.95, 70.0);
  EXPECT_NEAR(MeanChannel(model.distribution()), 160 - 0.1 * 70, 0.05);
  model.SetRatio(5.0);
  // The shift is twice the pivot times the ratio less 1. A ratio of 0.95 moves the doublets down
  // by 7 channels; the 42 expected here belong to a ratio of 1.3, so 5.0 has been clamped to that.
  EXPECT_NEAR(MeanChannel(model.distribution()), 160 + 0.6 * 70, 0.05);
}

TEST(CompositionTest, FindsTheScaleAndTheExplainedShare) {
  const std::vector<double> reference = {1, 2, 4, 2, 1};
  const CComposition exact(std::vector<double>{3, 6, 12, 6, 3}, reference);
  EXPECT_NEAR(exact.scale(), 3.0, 1e-12);
  EXPECT_NEAR(exact.reduced_chi_square(), 0.0, 1e-12);
  EXPECT_NEAR(exact.GetExplainedFraction(-5, 99), 1.0, 1e-12);

  EXPECT_EQ(CComposition(std::vector<double>(5), reference).GetExplainedFraction(0, 4), 0.0);
  EXPECT_EQ(CComposition({}, reference).scale(), 0.0);
  EXPECT_EQ(CComposition(std::vector<double>{8}, {}).reduced_chi_square(), 0.0);
}

TEST(CompositionTest, ARunOfThreeNegativeResidualsCorrectsTheScale) {
  // Counts of at most 1 have a sigma of 1, so the uncorrected scale is their mean.
  const std::vector<double> flat(6, 1.0);
  EXPECT_NEAR(CComposition(std::vector<double>{1, 0, 0, 1, 0, 1}, flat).scale(), 0.5, 1e-12);
  // These are the same counts in another order, so their mean is still 0.5. Only the three zeros
  // in a row, all below the scale, pull it down; the case above has no more than two together.
  EXPECT_NEAR(CComposition(std::vector<double>{1, 0, 0, 0, 1, 1}, flat).scale(), 0.39895, 1e-12);
}

}  // namespace
}  // namespace dravex
