/*
 * Spreads the nuclei of each source channel over the channels below it, once for every level of
 * cutting. Configure must come first: it builds each level's kernel with its running sums and
 * discards the stored shares. Rebuild then fetches the shares of each occupied channel, which are
 * integrated from the kernel on first use and kept for later calls, and adds them up weighted by
 * the counts.
 */
#include "model/fitter/debris_cut_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "platform/numbers.h"

namespace dravex {
namespace {

// Published results were computed with exactly these digits.
constexpr double kPi = 3.1415926535;

// The shares grow with the square of the channel count: 13 MB up to here.
constexpr int kCachedChannels = 1024;

// The arcsine distribution: how often a cut at a random place through a body of `size` bins leaves
// a piece in `bin`.
double PieceShare(int bin, int size) {
  // Taking the middle of the bin keeps `h` strictly between -1 and 1, so the root is never 0. The
  // result is a midpoint value, not an exact integral: for 4 bins the shares are about 0.24, 0.16,
  // 0.16 and 0.24, which sum to 0.81, so kernels need Normalize.
  const double h = 1.0 - 2.0 * (bin + 0.5) / size;
  return 2.0 / (size * std::sqrt(1.0 - h * h) * kPi);
}

std::vector<double> CutAgain(std::span<const double> fragments) {
  std::vector<double> pieces(fragments.size());
  // A piece lands in a lower bin than its fragment, so each further cut empties one more bin at
  // the top, and what was in bin 0 is dropped.
  for (int size = 1; size < SizeOf(fragments); ++size) {
    for (int bin = 0; bin < size; ++bin) pieces[bin] += PieceShare(bin, size) * fragments[size];
  }
  return pieces;
}

void Normalize(std::span<double> values) {
  const double sum = std::accumulate(values.begin(), values.end(), 0.0);
  // Written this way, the test also catches a NaN sum; such values, like all zeros, are left
  // unchanged.
  if (!(sum > 0.0)) return;
  for (double& value : values) value /= sum;
}

}  // namespace

void CDebrisCutTable::Configure(const AutoDebrisSettings& settings) {
  const AutoDebrisSettings limited = settings.Limited();
  std::vector<int> cuts = {1};
  if (limited.second_cut >= 1) {
    for (const int cut : {limited.second_cut, limited.third_cut}) {
      // Keeps the cut numbers strictly ascending, as BuildKernel needs: 3 and 3 give {1, 3}, and 5
      // and 2 give {1, 5}.
      if (cut > cuts.back()) cuts.push_back(cut);
    }
  }
  if (limited.resolution == resolution_ && cuts == cuts_) return;

  resolution_ = limited.resolution;
  cuts_ = std::move(cuts);
  BuildKernel();
  // An empty matrix marks a channel whose shares are still to be computed from the new kernel.
  shares_.assign(kCachedChannels, {});
}

void CDebrisCutTable::BuildKernel() {
  kernel_.Allocate(SizeOf(cuts_), resolution_);
  cumulative_.Allocate(SizeOf(cuts_), resolution_);

  std::vector<double> sizes(resolution_);
  for (int bin = 0; bin < resolution_; ++bin) sizes[bin] = PieceShare(bin, resolution_);
  SetLevel(0, sizes);

  std::ranges::copy(kernel_[0], sizes.begin());
  for (int level = 1; level < levels(); ++level) {
    // Goes on from the previous level's sizes: for cuts {1, 3} this runs twice.
    for (int cut = cuts_[level - 1]; cut < cuts_[level]; ++cut) sizes = CutAgain(sizes);
    SetLevel(level, sizes);
  }
}

void CDebrisCutTable::SetLevel(int level, std::span<const double> sizes) {
  const std::span<double> kernel = kernel_[level];
  std::ranges::copy(sizes, kernel.begin());
  Normalize(kernel);
  // Each sum includes its own bin, so the mass below bin b is element b - 1.
  std::partial_sum(kernel.begin(), kernel.end(), cumulative_[level].begin());
}

double CDebrisCutTable::FragmentMass(int level, double from, double to) const {
  constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
  from = std::max(from, 0.0);
  to = std::min<double>(to, resolution_);
  const int above_from = TruncateToInt(std::ceil(from));
  const int below_to = TruncateToInt(to);

  const std::span<const double> kernel = kernel_[level];
  const double left =
      above_from - from > kEpsilon ? kernel[TruncateToInt(from)] * (above_from - from) : 0.0;
  const double right = to - below_to > kEpsilon ? kernel[below_to] * (to - below_to) : 0.0;
  const auto mass_below = [&](int bin) { return bin > 0 ? cumulative_[level][bin - 1] : 0.0; };
  // From 2.3 to 4.6 this adds all of bin 3, 0.7 of bin 2 and 0.6 of bin 4. Within one bin the
  // difference is negative and corrects the overlap: from 2.25 to 2.5 it is -1 + 0.75 + 0.5 = 0.25
  // of bin 2.
  return mass_below(below_to) - mass_below(above_from) + left + right;
}

const CDoubleMatrix& CDebrisCutTable::SharesOf(int channel) {
  const bool cached = IsIndexOf(shares_, channel);
  // Channels beyond the cache share one matrix, so a reference to it holds only until the next
  // such call.
  CDoubleMatrix& shares = cached ? shares_[channel] : uncached_shares_;
  if (cached && shares.rows() > 0) return shares;

  shares.Allocate(levels(), channel);
  const double bins = resolution_;
  for (int level = 0; level < levels(); ++level) {
    for (int j = 0; j < channel; ++j) {
      shares[level][j] = FragmentMass(level, bins * j / channel, bins * (j + 1) / channel);
    }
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
