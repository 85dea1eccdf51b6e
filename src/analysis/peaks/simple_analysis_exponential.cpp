/*
 * Fits a falling exponential to the debris in two channel windows while peaks stand on top of it.
 * The windows are first put in order and their counts copied into a mask. Then a line is fitted
 * through the logarithms of the included channels and the channels too far above the curve are
 * left out, in turns, until the mask settles, too few channels remain or the passes run out. The
 * correlation is taken last, over the channels still included.
 */
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "analysis/peaks/simple_analysis.h"
#include "analysis/peaks/simple_shapes.h"
#include "datafiles/data.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

// Bounds the loop, since a channel left out in one pass can return in a later one and the mask
// need not settle.
constexpr int kMaxPasses = 21;
constexpr int kFewestChannels = 5;

struct MaskedChannel {
  int channel;
  double count;
  bool included = true;
};

// Puts the windows in order below channel `end`. An empty second one takes what the first leaves.
void ArrangeWindows(ChannelSpan& one, ChannelSpan& two, int end) {
  // Needs at least three channels from `one.first` to before `end`. With `end` at 100, windows 10
  // to 10 and 0 to 0 become 10 to 12 and 13 to 98.
  if (one.first >= one.last) one.last = one.first + 2;
  if (one.last >= end) one.last = end - 1;
  if (two.last >= end) two.last = end - 2;
  two.first = std::max(two.first, 0);
  if (two.first >= two.last) two.last = end - 2;
  // Comes last because it relies on the final end of the first window.
  if (two.first < one.last) two.first = one.last + 1;
}

std::vector<MaskedChannel> PrepareExponentialMask(const CData& data, ChannelSpan one,
                                                  ChannelSpan two) {
  std::vector<MaskedChannel> mask;
  // Walks over channels, not windows, so a channel that lies in both is taken once.
  for (int channel = one.first; channel <= std::max(one.last, two.last); ++channel) {
    if (one.Contains(channel) || two.Contains(channel)) {
      mask.push_back({channel, static_cast<double>(data.GetAt(channel))});
    }
  }
  return mask;
}

// A line through the logarithms. The weights favour the start, where little else but debris lies.
void FitLogLine(std::span<const MaskedChannel> mask, ExponentialEstimate& estimate) {
  // Weighted sums for the least-squares line of ln(count) against the channel.
  double weights = 0.0;
  double sum_x = 0.0;
  double sum_xx = 0.0;
  double sum_log = 0.0;
  double sum_x_log = 0.0;
  for (const MaskedChannel& point : mask) {
    if (!point.included) continue;
    const double x = point.channel;
    // An empty channel has no logarithm and counts as 1.
    const double count = std::max(point.count, 1.0);
    // The mask starts at `estimate.first`, so the divisor is at least 1. A count of 100 weighs 100
    // in the first channel and about 9.1 ten channels later.
    const double weight = count / (x - estimate.first + 1.0);
    const double log_count = std::log(count);
    weights += weight;
    sum_x += weight * x;
    sum_xx += weight * x * x;
    sum_log += weight * log_count;
    sum_x_log += weight * x * log_count;
  }
  const double determinant = weights * sum_xx - sum_x * sum_x;
  // Zero when no channel is included or just one is, as neither determines a line.
  if (determinant == 0.0) {
    estimate.amplitude = estimate.rate = 0.0;
    return;
  }
  // The rate is the negated slope: logarithms of 2 and 1 in neighbouring channels of equal weight
  // give a rate of 1. Rising counts would make it negative and give 0.
  estimate.rate = std::max((sum_x * sum_log - weights * sum_x_log) / determinant, 0.0);
  estimate.amplitude =
      simple_shapes::BoundedExp((sum_xx * sum_log - sum_x * sum_x_log) / determinant);
}

// Leaves out the channels that stand above the curve. Returns whether that changed the mask.
bool RejectPeaks(std::span<MaskedChannel> mask, const ExponentialEstimate& estimate,
                 double tolerance) {
  bool changed = false;
  for (MaskedChannel& point : mask) {
    const double excess = point.count - simple_shapes::ValueAt(estimate, point.channel);
    // The square root of the count is its standard deviation. With a tolerance of 2, a count of
    // 100 may stand 20 above the curve: it stays over a curve of 80 and goes over one of 79.
    // Channels left out before are tested again.
    const bool included = tolerance * std::sqrt(point.count) >= excess;
    changed = changed || included != point.included;
    point.included = included;
  }
  return changed;
}

double CorrelationOver(std::span<const MaskedChannel> mask, const ExponentialEstimate& estimate) {
  simple_shapes::Correlation correlation;
  for (const MaskedChannel& point : mask) {
    if (!point.included) continue;
    correlation.Add(point.count, simple_shapes::ValueAt(estimate, point.channel));
  }
  return correlation.Value();
}

}  // namespace

ExponentialEstimate CSimpleAnalysis::FitExponential(int first1, int last1, int first2, int last2,
                                                    double tolerance, double minimum_fraction) {
  if (!data_) return {};
  // The windows end before this channel, and keeping it within the data's size bounds the reads
  // below.
  mask_length_ = std::clamp(data_->last_channel(), 0, data_->size());
  ChannelSpan one{std::max(first1, 0), last1};
  ChannelSpan two{first2, last2};
  while (one.first < mask_length_ && data_->GetAt(one.first) == 0) ++one.first;

  // Three channels are what ArrangeWindows needs to widen an empty first window. Otherwise the
  // estimate returns with just its bounds filled in.
  const bool has_room = one.first <= mask_length_ - 3;
  if (has_room) ArrangeWindows(one, two, mask_length_);
  ExponentialEstimate estimate{.first = static_cast<double>(one.first),
                               .last = static_cast<double>(std::max(one.last, two.last))};
  if (!has_room) return estimate;

  std::vector<MaskedChannel> mask = PrepareExponentialMask(*data_, one, two);
  // Both ends of each window count, hence the 2. Windows 10 to 12 and 13 to 98 hold 89 channels; a
  // fraction of 0.3 then asks for 26.
  const double channels = 2.0 + (two.last - two.first) + (one.last - one.first);
  const int fewest = std::max(kFewestChannels, TruncateToInt(channels * minimum_fraction));
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    FitLogLine(mask, estimate);
    if (!RejectPeaks(mask, estimate, tolerance)) break;
    // The curve stays the one fitted before this last rejection; no line is fitted to a mask this
    // thin.
    if (std::ranges::count(mask, true, &MaskedChannel::included) < fewest) break;
  }
  estimate.correlation = CorrelationOver(mask, estimate);
  return estimate;
}

}  // namespace dravex
