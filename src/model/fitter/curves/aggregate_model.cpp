/*
 * Builds the doublet distribution from a source histogram. Apply convolves the source with itself,
 * and for a ratio other than 1 it rescales the part above the pivot before and maps the result
 * back after. The stretch 2 * ratio - 1 runs from 0.4 to 1.6 within the ratio's limits, so
 * dividing by it is possible.
 */
#include "model/fitter/curves/aggregate_model.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

double Sum(std::span<const double> values) {
  return std::accumulate(values.begin(), values.end(), 0.0);
}

// The histogram read between two channels; 0 outside it.
double ValueAt(std::span<const double> histogram, double position) {
  // Written as a negation so that a NaN position also gives 0.
  if (!(position >= 0.0 && position < SizeOf(histogram))) return 0.0;
  const int left = TruncateToInt(position);
  // The last channel has no right neighbour and stands in for it. Between counts of 10 and 20, a
  // position a quarter of the way reads 12.5.
  const int right = std::min(left + 1, SizeOf(histogram) - 1);
  return histogram[left] + (histogram[right] - histogram[left]) * (position - left);
}

}  // namespace

CAggregateModel::CAggregateModel(std::vector<double> source, double ratio, double pivot)
    : source_(std::move(source)),
      ratio_(std::clamp(ratio, kMinimumRatio, kMaximumRatio)),
      pivot_(pivot) {
  Apply();
}

void CAggregateModel::SetRatio(double ratio) {
  ratio = std::clamp(ratio, kMinimumRatio, kMaximumRatio);
  if (std::exchange(ratio_, ratio) != ratio) Apply();
}

double CAggregateModel::Total() const { return Sum(distribution_); }

void CAggregateModel::Apply() {
  // At a ratio of 1 both mappings would leave each channel where it is.
  if (ratio_ == 1.0) {
    distribution_ = SelfConvolve(source_);
    return;
  }
  const std::vector<double> linear = MapChannels(source_, Direction::kMeasuredToLinear);
  distribution_ = MapChannels(SelfConvolve(linear), Direction::kLinearToMeasured);
}

// Where the input is read for one channel of the output.
double CAggregateModel::Position(int channel, Direction direction) const {
  if (channel < pivot_) return channel;
  const double stretch = 2.0 * ratio_ - 1.0;
  if (direction == Direction::kMeasuredToLinear) {
    // With ratio 1.1 and pivot 200 the stretch is 1.2, so channel 300 reads at 360 - 40 = 320, and
    // the other direction takes 320 back to 200 + 120 / 1.2 = 300. Both formulas give the pivot
    // itself at the pivot, so the scale has no jump there.
    return stretch * channel + pivot_ * (2.0 - 2.0 * ratio_);
  }
  return pivot_ + (channel - pivot_) / stretch;
}

std::vector<double> CAggregateModel::MapChannels(std::span<const double> input,
                                                 Direction direction) const {
  std::vector<double> output(input.size());
  for (int i = 0; i < SizeOf(output); ++i) output[i] = ValueAt(input, Position(i, direction));

  // Stretching the scale must neither make nor lose events.
  const double output_total = Sum(output);
  const double factor = Sum(input) / (output_total == 0.0 ? 1.0 : output_total);
  for (double& value : output) value *= factor;
  return output;
}

std::vector<double> CAggregateModel::SelfConvolve(std::span<const double> input) {
  const int count = SizeOf(input);
  std::vector<double> pairs(count);
  for (int x = 0; x < count; ++x) {
    const double events = input[x];
    if (events == 0.0) continue;
    // Pairs whose sum lies beyond the last channel are dropped.
    for (int i = x + 1; i < count; ++i) pairs[i] += events * input[i - x];
  }

  const double sum = Sum(input);
  const double total = sum > 0.0 ? sum : 1.0;
  // The exponential is i to the power 2/3, so channel 8 is divided by 4 times the total. Channel 0
  // is left out because it has no logarithm; no pair is added there, so it stays 0.
  for (int i = 1; i < count; ++i) pairs[i] /= std::exp(std::log(i) * 2.0 / 3.0) * total;
  return pairs;
}

}  // namespace dravex
