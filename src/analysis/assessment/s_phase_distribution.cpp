/*
 * Collects S-phase percentages in a histogram of one-percent bins and derives a standard deviation
 * and a class from it. Classify turns the cut-offs into percent, Split shares the draws out among
 * the ranges they bound, and Decide picks the name from those shares.
 */
#include "analysis/assessment/s_phase_distribution.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr double kDecisiveProbability = 0.9;
constexpr double kSmallestP = 0.01;
constexpr double kDoubtfulP = 0.1;

struct Verdict {
  const char* name;
  double probability;
};

// One class when it is nearly certain, else the likeliest together with a neighbour.
Verdict Decide(double low, double intermediate, double high, bool two_cut_offs) {
  // With a single cut-off nothing lies between, so the doubtful names speak of a borderline
  // instead of a range.
  const Verdict lower{two_cut_offs ? "Low to Intermediate" : "Low (Borderline)",
                      low + intermediate};
  const Verdict upper{two_cut_offs ? "Intermediate to High" : "High (Borderline)",
                      intermediate + high};
  // Ties go to Low. An empty histogram, with three zeros, therefore ends as "Low to Intermediate"
  // with probability 0.
  if (low >= intermediate && low >= high) {
    return low >= kDecisiveProbability ? Verdict{"Low", low} : lower;
  }
  if (intermediate >= high) {
    if (intermediate >= kDecisiveProbability) return {"Intermediate", intermediate};
    // Shares of 0.2, 0.5 and 0.3 give "Intermediate to High" with 0.8.
    return high >= low ? upper : lower;
  }
  return high >= kDecisiveProbability ? Verdict{"High", high} : upper;
}

}  // namespace

void SPhaseDistribution::AddDraw(double percent) {
  // 7.5 goes to bin 8, and everything from 99.5 up to the last bin.
  if (percent >= 0.0) ++counts_[std::min(RoundHalfAway(percent), kBins - 1)];
}

double SPhaseDistribution::StandardDeviation() const {
  double n = 0.0;
  double sum = 0.0;
  double sum_of_squares = 0.0;
  for (int bin = 0; bin < kBins; ++bin) {
    const double count = counts_[bin];
    n += count;
    sum += bin * count;
    sum_of_squares += bin * bin * count;
  }
  if (n <= 1.0) return 0.0;
  // Draws of 4 and 6 give (2 * 52 - 10 * 10) / 2 = 2, a deviation of about 1.41.
  const double variance = (n * sum_of_squares - sum * sum) / (n * (n - 1.0));
  return variance > 0.0 ? std::sqrt(variance) : 0.0;
}

// A cut-off divides its bin as if bin c ran from c to c + 1.
SPhaseDistribution::Probabilities SPhaseDistribution::Split(double low_percent,
                                                            double high_percent) const {
  const auto sum = [this](int from, int to) {
    return std::accumulate(counts_.begin() + from, counts_.begin() + to, 0.0);
  };
  // A cut-off of 100 lands in bin 99 with a weight of 1, so the whole bin lies below it.
  const int low_bin = std::min(TruncateToInt(low_percent), kBins - 1);
  const int high_bin = std::min(TruncateToInt(high_percent), kBins - 1);
  const double low_part = counts_[low_bin] * (low_percent - low_bin);
  const double high_part = counts_[high_bin] * (high_percent - high_bin);

  const double below = sum(0, low_bin) + low_part;
  // When both cut-offs share a bin the sum is empty, and the bin's count times their distance
  // remains.
  const double between = sum(low_bin, high_bin) + high_part - low_part;
  const double above = sum(high_bin, kBins) - high_part;
  // The floor of 1 avoids dividing by zero when nothing was drawn.
  const double total = std::max(below + between + above, 1.0);
  return {below / total, between / total, above / total};
}

std::optional<SPhaseClass> SPhaseDistribution::Classify(CutOffPair fractions) const {
  // Written as a negation so that NaN is refused as well.
  if (!(fractions.low >= 0.0 && fractions.high >= fractions.low)) return std::nullopt;
  const double low = 100.0 * fractions.low;
  const double high = 100.0 * fractions.high;
  const bool two_cut_offs = fractions.low != fractions.high;

  // No draw lies above 100 %, and a cut-off further up would weigh the last bin more than once.
  const Probabilities chances = Split(std::min(low, 100.0), std::min(high, 100.0));
  const Verdict verdict = Decide(chances.low, chances.intermediate, chances.high, two_cut_offs);
  // A probability of 0.8 gives 0.20 and a "(?)"; certainty is reported as 0.01, not 0.
  const double p = std::max(1.0 - verdict.probability, kSmallestP);
  return SPhaseClass{
      .name = std::string(verdict.name) + (p >= kDoubtfulP ? " (?)" : ""),
      .p_value = Format("%.2f", p),
      .cut_offs = two_cut_offs ? Format("%.1f and %.1f", low, high) : Format("%.1f", low)};
}

}  // namespace dravex
