/*
 * Splits a histogram into runs of channels by testing whether a valley separates them. SetData
 * prepares running sums over the whole histogram, so it must come before Run, which can then be
 * called for different ranges without rebuilding them. Run has Cluster label the channels, cuts
 * the labels into runs, measures each run and finally relates the runs to the highest one. The
 * labels and the range bounds belong to the latest Run and are shared by its helpers.
 */
#include "analysis/peaks/peak_cluster_finder.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

// The smallest probability of the observed scatter for which a channel still joins its neighbour.
constexpr double kMergeThreshold = 0.0001;
// Turns a deviation in units of its spread into the argument that erf takes for a normal
// distribution.
constexpr double kSquareRootOfTwo = 1.414213562;

// Abramowitz and Stegun, formula 7.1.25. Its error is of the size of the merge threshold, so
// std::erf in its place would move the borders of clusters.
double ApproximateErf(double t) {
  if (t == 0.0) return 0.0;
  const double x = std::abs(t);
  // Beyond 4 the tail is below exp(-16), about 0.0000001, too small to matter against the merge
  // threshold.
  if (x > 4.0) return std::copysign(1.0, t);
  const double k = 1.0 / (1.0 + 0.47047 * x);
  const double tail = k * (0.3480242 + k * (-0.0958798 + 0.7478556 * k)) * std::exp(-x * x);
  return std::copysign(1.0 - tail, t);
}

}  // namespace

void CPeakClusterFinder::SetData(std::vector<double> counts) {
  counts_ = std::move(counts);
  BuildSums();
}

std::vector<ClusterRecord> CPeakClusterFinder::Run(int start, int end) {
  start_ = std::max(start, 0);
  end_ = std::min(end, SizeOf(counts_) - 1);
  if (start_ > end_) return {};
  Cluster();

  std::vector<ClusterRecord> clusters;
  for (int first = start_, channel = start_; channel <= end_; ++channel) {
    // A run closes where the next label differs or the range ends. The bound is tested first, so
    // no label beyond the range is read.
    if (channel < end_ && labels_[channel + 1] == labels_[channel]) continue;
    clusters.push_back(MakeCluster(first, channel));
    first = channel + 1;
  }
  ComputeRelativeValues(clusters);
  return clusters;
}

// The noise comes from the neighbours, so a channel that is low by chance is not trusted more.
std::vector<double> CPeakClusterFinder::ComputeSigmas() const {
  const int count = SizeOf(counts_);
  std::vector<double> sigmas;
  for (int i = 0; i < count; ++i) {
    const bool at_edge = i == 0 || i == count - 1;
    const double expected = at_edge ? counts_[i] : (counts_[i - 1] + counts_[i + 1]) / 2.0;
    // Neighbours of 9 and 23 give 16 and so a noise of 4, whatever the channel's own count. The
    // floor of 1 keeps the spread in HasValley above zero over empty stretches.
    sigmas.push_back(expected > 1.0 ? std::sqrt(expected) : 1.0);
  }
  return sigmas;
}

// The leading entry of zeros makes sums_ one longer than counts_ and spares spans from channel 0 a
// special case.
void CPeakClusterFinder::BuildSums() {
  const std::vector<double> sigmas = ComputeSigmas();
  Sums sums;
  sums_.assign(1, sums);
  for (int channel = 0; channel < SizeOf(counts_); ++channel) {
    const double x = channel;
    const double y = counts_[channel];
    const double variance = sigmas[channel] * sigmas[channel];
    sums.n += 1.0;
    sums.x += x;
    sums.y += y;
    sums.xx += x * x;
    sums.xy += x * y;
    sums.yy += y * y;
    sums.s2 += variance;
    sums.s4 += variance * variance;
    sums_.push_back(sums);
  }
}

// Both ends are included: channels 3 to 5 are entry 6 minus entry 3.
CPeakClusterFinder::Sums CPeakClusterFinder::SumsOver(int lo, int hi) const {
  const Sums& a = sums_[lo];
  const Sums& b = sums_[hi + 1];
  return {b.n - a.n,   b.x - a.x,   b.y - a.y,   b.xx - a.xx,
          b.xy - a.xy, b.yy - a.yy, b.s2 - a.s2, b.s4 - a.s4};
}

CPeakClusterFinder::Line CPeakClusterFinder::FitLine(const Sums& sums) {
  const double determinant = sums.n * sums.xx - sums.x * sums.x;
  // A single channel has no slope, and its determinant of zero must not be divided by.
  if (determinant == 0.0) return {};
  const double slope = (sums.n * sums.xy - sums.x * sums.y) / determinant;
  return {.slope = slope, .intercept = sums.y / sums.n - sums.x * slope / sums.n};
}

// Expands the sum of the squared distances from the line, so the running sums suffice without
// another pass over the channels. Needs more than two channels, because the line itself uses up
// two degrees of freedom.
double CPeakClusterFinder::ResidualVariance(const Sums& sums, const Line& line) {
  const double a = line.intercept;
  const double b = line.slope;
  const double squares = sums.yy - 2.0 * b * sums.xy - 2.0 * a * sums.y + b * b * sums.xx +
                         2.0 * a * b * sums.x + a * a * sums.n;
  return squares / (sums.n - 2.0);
}

bool CPeakClusterFinder::HasValley(int lo, int hi) const {
  // Two adjacent channels leave no degrees of freedom to divide by, so they always join.
  if (hi - lo < 2) return false;
  const Sums sums = SumsOver(lo, hi);
  const double freedom = sums.n - 2.0;
  const double expected = sums.s2 / freedom;
  const double spread = std::sqrt(2.0 * sums.s4 / (freedom * freedom));
  // Measures how far the scatter exceeds what noise predicts. If the whole histogram is 100, 0,
  // 100, the scatter is 6667 against an expected 300 with a spread of 245, which is a valley. For
  // 100, 80, 100 it is 267, below 300, so the channels join.
  const double t = (ResidualVariance(sums, FitLine(sums)) - expected) / (spread * kSquareRootOfTwo);
  return 1.0 - (1.0 + ApproximateErf(t)) / 2.0 < kMergeThreshold;
}

std::vector<int> CPeakClusterFinder::SortChannels() const {
  std::vector<int> order(end_ - start_ + 1);
  std::iota(order.begin(), order.end(), start_);
  // The stable sort puts the lower channel first among equal counts.
  std::ranges::stable_sort(order, [this](int a, int b) { return counts_[a] > counts_[b]; });
  return order;
}

// Ends because the highest channel is labelled before any other is visited.
int CPeakClusterFinder::NearestLabelled(int channel) const {
  for (int distance = 1;; ++distance) {
    // The right side is tested first, so a tie goes to the higher channel: from 10, with 7 and 13
    // labelled, the answer is 13.
    if (channel + distance <= end_ && labels_[channel + distance] != 0) return channel + distance;
    if (channel - distance >= start_ && labels_[channel - distance] != 0) return channel - distance;
  }
}

void CPeakClusterFinder::Cluster() {
  labels_.assign(counts_.size(), 0);
  int last_label = 0;
  for (const int channel : SortChannels()) {
    if (last_label == 0) {
      labels_[channel] = ++last_label;
      continue;
    }
    const int neighbour = NearestLabelled(channel);
    const int lo = std::min(channel, neighbour);
    const int hi = std::max(channel, neighbour);
    // The channels in between are still unvisited, so none is higher than either end, and excess
    // scatter means a dip rather than another peak.
    if (HasValley(lo, hi)) {
      labels_[channel] = ++last_label;
    } else {
      const int label = labels_[neighbour];
      // The channels filled in here are still visited later. Each then finds its own label one
      // step away, too near for a valley, and keeps it.
      std::fill(labels_.begin() + lo, labels_.begin() + hi + 1, label);
    }
  }
}

ClusterRecord CPeakClusterFinder::MakeCluster(int first, int last) const {
  const auto begin = counts_.begin() + first;
  const auto end = counts_.begin() + last + 1;
  const int channel = first + static_cast<int>(std::max_element(begin, end) - begin);
  const double half = counts_[channel] / 2.0;

  // For counts of 100, 60, 45 going right, the bound is the channel with 45. The walks stop at the
  // cluster's borders, where the count can still be above half.
  int left = channel;
  while (left > first && counts_[left] > half) --left;
  int right = channel;
  while (right < last && counts_[right] > half) ++right;

  return {.label = labels_[first],
          .channel = channel,
          .start = first,
          .end = last,
          .max_count = TruncateToInt(counts_[channel]),
          .min_count = TruncateToInt(*std::min_element(begin, end)),
          .half_left = left,
          .half_right = right};
}

// At a constant CV a peak widens, and so sinks, in proportion to its position. The weight makes up
// for that: it is 1 at a third of the axis.
void CPeakClusterFinder::ComputeRelativeValues(std::vector<ClusterRecord>& clusters) const {
  // The highest count among the searched channels only. The list cannot be empty here, because Run
  // returns earlier for an empty range.
  const double top = std::ranges::max(clusters, {}, &ClusterRecord::max_count).max_count;
  const int third = SizeOf(counts_) / 3;
  for (ClusterRecord& cluster : clusters) {
    cluster.position_percent = cluster.channel * 100.0 / SizeOf(counts_);
    // Height and rise stay 0 when no count reaches 1 or the histogram has fewer than three
    // channels.
    if (top == 0.0 || third == 0) continue;
    const double weight = static_cast<double>(cluster.channel) / third;
    // With 256 channels a third is 85, so channel 170 has weight 2. A cluster there with counts
    // from 10 to 40, under a top of 100, gets height 80 and rise 60.
    cluster.relative_height = cluster.max_count * weight * 100.0 / top;
    cluster.rise = (cluster.max_count - cluster.min_count) * weight * 100.0 / top;
  }
}

}  // namespace dravex
