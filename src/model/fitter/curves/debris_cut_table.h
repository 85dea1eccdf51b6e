#pragma once

#include <span>
#include <vector>

#include "model/definition/model_options.h"
#include "model/fitter/solver/double_matrix.h"

namespace dravex {

// The debris that a histogram leaves when its nuclei are cut: one curve, summing to 1, for each
// level of cutting. The fitter gives every level a coefficient of its own.
//
// The kernel of a level is the distribution of a fragment's size relative to its nucleus, in a
// fixed number of bins. A nucleus of channel k spreads that distribution over the channels below k.
class CDebrisCutTable {
 public:
  // The first level is always one cut; the other two are given by their total number of cuts. A
  // second cut number of 0 switches both off, and a level that adds no cut is left out, since it
  // would repeat the level before it. The kernel is kept for as long as the settings stay.
  void Configure(const AutoDebrisSettings& settings);

  // Makes the curves of `source`, whose channels below `first_channel` give no debris.
  void Rebuild(std::span<const double> source, int first_channel);

  int levels() const { return kernel_.rows(); }
  std::span<const double> Curve(int level) const { return curves_[level]; }

 private:
  void BuildKernel();
  void SetLevel(int level, std::span<const double> sizes);
  const CDoubleMatrix& SharesOf(int channel);

  int resolution_ = 0;
  std::vector<int> cuts_;     // The total number of cuts of each level.
  CDoubleMatrix kernel_;      // Level by bin, with an empty bin past the last.
  CDoubleMatrix mass_below_;  // Level by bin: the sum of the kernel's bins below, in their order.
  CDoubleMatrix curves_;      // Level by channel.

  // For each source channel, the share of its fragments in each channel below it, by level. These
  // integrals are most of the work and depend on the kernel alone, so they outlast the fit.
  std::vector<CDoubleMatrix> shares_;
  CDoubleMatrix uncached_shares_;
};

}  // namespace dravex
