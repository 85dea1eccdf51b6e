/*
 * Scales a reference histogram to a measured one and keeps the residuals and the reduced
 * chi-square. The constructor does the fitting: sigmas come first because they weight everything
 * after, then Compute finds a least-squares scale and may correct it once from the deepest run of
 * negative residuals. GetExplainedFraction reads the finished scale.
 */
#include "model/fitter/curves/composition.h"

#include <algorithm>
#include <cmath>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

// The mean of the negative half of a standard normal distribution, -1 / sqrt(2 pi).
constexpr double kExpectedNegativeResidual = -0.39895;
constexpr int kShortestRun = 3;

// Channels without a value are left out, and a reversed span sums to 0.
double Sum(std::span<const double> values, ChannelSpan channels) {
  const int last = std::min(channels.last, SizeOf(values) - 1);
  double sum = 0.0;
  for (int i = std::max(channels.first, 0); i <= last; ++i) sum += values[i];
  return sum;
}

}  // namespace

CComposition::CComposition(std::span<const double> histogram, std::span<const double> reference)
    : histogram_(histogram.begin(), histogram.end()),
      reference_(reference.begin(), reference.end()),
      sigmas_(histogram.size()),
      residuals_(histogram.size()) {
  // A shorter reference is filled up with zeros and a longer one is cut, so one index serves all
  // four vectors.
  reference_.resize(histogram.size());
  ComputeSigmas();
  Compute();
}

void CComposition::ComputeSigmas() {
  const int last = SizeOf(histogram_) - 1;
  for (int i = 0; i <= last; ++i) {
    const bool at_end = i == 0 || i == last;
    const double smoothed = at_end ? histogram_[i] : (histogram_[i - 1] + histogram_[i + 1]) / 2.0;
    // Neighbours of 90 and 110 give a sigma of 10. The floor of 1 keeps empty channels from
    // causing a division by zero.
    sigmas_[i] = std::sqrt(std::max(smoothed, 1.0));
  }
}

void CComposition::Compute() {
  scale_ = WeightedScale();
  ComputeResiduals();

  const Run run = MostNegativeRun();
  if (run.channels.count() < kShortestRun) return;
  const double expected = kExpectedNegativeResidual * Sum(sigmas_, run.channels);
  const double reference = Sum(reference_, run.channels);
  // Moves the scale until the run sums to what noise alone would give. With sigmas summing to 100,
  // a run of -89.895 and a reference of 500, the expected sum is -39.895 and the scale drops by 50
  // / 500 = 0.1.
  scale_ -= (expected - run.sum) / (reference == 0.0 ? 1.0 : reference);
  ComputeResiduals();
}

double CComposition::WeightedScale() const {
  double numerator = 0.0;
  double denominator = 0.0;
  for (int i = 0; i < SizeOf(histogram_); ++i) {
    const double variance = sigmas_[i] * sigmas_[i];
    numerator += reference_[i] * histogram_[i] / variance;
    denominator += reference_[i] * reference_[i] / variance;
  }
  // This quotient minimises the weighted squares of the residuals. A reference of zeros gives a
  // scale of 0.
  return denominator > 0.0 ? numerator / denominator : 0.0;
}

void CComposition::ComputeResiduals() {
  double chi_square = 0.0;
  int count = 0;
  for (int i = 0; i < SizeOf(histogram_); ++i) {
    residuals_[i] = histogram_[i] - scale_ * reference_[i];
    if (std::isnan(residuals_[i])) continue;
    chi_square += residuals_[i] * residuals_[i] / (sigmas_[i] * sigmas_[i]);
    ++count;
  }
  // One is taken off the count for the fitted scale.
  reduced_chi_square_ = count > 1 ? chi_square / (count - 1) : 0.0;
}

CComposition::Run CComposition::MostNegativeRun() const {
  Run deepest;
  for (int start = 0; start < SizeOf(residuals_); ++start) {
    Run run{.channels = {start, start}};
    // Advances the outer loop's own index. The channel that ends a run is not negative, so the
    // outer step may skip it.
    for (; start < SizeOf(residuals_) && residuals_[start] < 0.0; ++start) {
      run.sum += residuals_[start];
      run.channels.last = start;
    }
    if (run.sum < deepest.sum) deepest = run;
  }
  return deepest;
}

double CComposition::GetExplainedFraction(int start, int end) const {
  const double events = Sum(histogram_, {start, end});
  // The fraction is not capped and can exceed 1.
  return events > 0.0 ? scale_ * Sum(reference_, {start, end}) / events : 0.0;
}

}  // namespace dravex
