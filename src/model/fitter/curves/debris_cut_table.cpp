#include "model/fitter/curves/debris_cut_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

// Published results were computed with exactly these digits.
constexpr double kPi = 3.1415926535;

// The shares grow with the square of the channel count: 13 MB up to here.
constexpr int kCachedChannels = 1024;

// The arcsine distribution: how often a cut at a random place through a body of `size` bins leaves
// a piece in `bin`.
double PieceShare(int bin, int size) {
  const double h = 1.0 - 2.0 * (bin + 0.5) / size;
  return 2.0 / (size * std::sqrt(1.0 - h * h) * kPi);
}

std::vector<double> CutAgain(std::span<const double> fragments) {
  std::vector<double> pieces(fragments.size());
  for (int size = 1; size < SizeOf(fragments); ++size) {
    for (int bin = 0; bin < size; ++bin) pieces[bin] += PieceShare(bin, size) * fragments[size];
  }
  return pieces;
}

void Normalize(std::span<double> values) {
  const double sum = std::accumulate(values.begin(), values.end(), 0.0);
  if (!(sum > 0.0)) return;
  for (double& value : values) value /= sum;
}

}  // namespace

void CDebrisCutTable::Configure(const AutoDebrisSettings& settings) {
  const AutoDebrisSettings limited = settings.Limited();
  std::vector<int> cuts = {1};
  if (limited.second_cut >= 1) {
    for (const int cut : {limited.second_cut, limited.third_cut}) {
      if (cut > cuts.back()) cuts.push_back(cut);
    }
  }
  if (limited.resolution == resolution_ && cuts == cuts_) return;

  resolution_ = limited.resolution;
  cuts_ = std::move(cuts);
  BuildKernel();
  shares_.assign(kCachedChannels, {});
}

void CDebrisCutTable::BuildKernel() {
  kernel_.Allocate(SizeOf(cuts_), resolution_ + 1);
  mass_below_.Allocate(SizeOf(cuts_), resolution_ + 1);

  std::vector<double> sizes(resolution_);
  for (int bin = 0; bin < resolution_; ++bin) sizes[bin] = PieceShare(bin, resolution_);
  SetLevel(0, sizes);

  std::ranges::copy(kernel_[0].first(resolution_), sizes.begin());
  for (int level = 1; level < levels(); ++level) {
    for (int cut = cuts_[level - 1]; cut < cuts_[level]; ++cut) sizes = CutAgain(sizes);
    SetLevel(level, sizes);
  }
}

void CDebrisCutTable::SetLevel(int level, std::span<const double> sizes) {
  const std::span<double> kernel = kernel_[level].first(resolution_);
  std::ranges::copy(sizes, kernel.begin());
  Normalize(kernel);
  std::partial_sum(kernel.begin(), kernel.end(), mass_below_[level].begin() + 1);
}

// The first fit after the kernel changes makes the shares of every channel, which is most of its
// work. So the bin arithmetic, the same for every level, is done once for each channel below, and
// the sum for a level has no branch.
const CDoubleMatrix& CDebrisCutTable::SharesOf(int channel) {
  const bool cached = IsIndexOf(shares_, channel);
  CDoubleMatrix& shares = cached ? shares_[channel] : uncached_shares_;
  if (cached && shares.rows() > 0) return shares;

  constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
  shares.Allocate(levels(), channel);
  const int kernel_stride = kernel_.columns();
  const int shares_stride = shares.columns();
  const double* const kernel_elements = kernel_[0].data();
  const double* const mass_below_elements = mass_below_[0].data();
  double* const share_elements = shares[0].data();
  // Channel j spans the bins from bins * j / channel to bins * (j + 1) / channel: within 0 .. bins,
  // since the division rounds the exact product. Each end is the start of the next span.
  const double bins = resolution_;
  double from = 0.0;
  int below_from = 0;
  for (int j = 0; j < channel; ++j) {
    const double to = bins * (j + 1) / channel;
    const int below_to = static_cast<int>(to);
    const int above_from = below_from + static_cast<int>(below_from < from);
    const double left_part = above_from - from;
    const double right_part = to - below_to;
    // A part too small to count reads the empty bin past the last: 0 times the part adds 0.
    const int left_bin = left_part > kEpsilon ? below_from : resolution_;
    const int right_bin = right_part > kEpsilon ? below_to : resolution_;

    for (int level = 0; level < levels(); ++level) {
      const double* const kernel = kernel_elements + level * kernel_stride;
      const double* const mass_below = mass_below_elements + level * kernel_stride;
      const double left = kernel[left_bin] * left_part;
      const double right = kernel[right_bin] * right_part;
      share_elements[level * shares_stride + j] =
          mass_below[below_to] - mass_below[above_from] + left + right;
    }
    from = to;
    below_from = below_to;
  }
  return shares;
}

void CDebrisCutTable::Rebuild(std::span<const double> source, int first_channel) {
  curves_.Allocate(levels(), SizeOf(source));
  for (int channel = std::max(first_channel, 1); channel < SizeOf(source); ++channel) {
    const double nuclei = source[channel];
    if (nuclei == 0.0) continue;
    const CDoubleMatrix& shares = SharesOf(channel);
    for (int level = 0; level < levels(); ++level) {
      const std::span<const double> share = shares[level];
      const std::span<double> curve = curves_[level];
      for (int j = 0; j < channel; ++j) curve[j] += share[j] * nuclei;
    }
  }
  for (int level = 0; level < levels(); ++level) Normalize(curves_[level]);
}

}  // namespace dravex
