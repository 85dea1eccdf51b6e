#pragma once

#include <span>
#include <vector>

#include "model/definition/parts/channel_span.h"

namespace dravex {

// How much of a histogram a reference curve explains, such as the aggregates under a peak.
//
// The reference is scaled to the histogram by weighted least squares. As it stands for only a part
// of the events, that scale tends to overshoot somewhere; it is then corrected by how far the
// deepest run of negative residuals is from what noise alone would give.
class CComposition {
 public:
  // Channels that the reference lacks count as 0.
  CComposition(std::span<const double> histogram, std::span<const double> reference);

  double scale() const { return scale_; }
  double reduced_chi_square() const { return reduced_chi_square_; }

  // The share of the events from `start` to `end` that the scaled reference accounts for.
  double GetExplainedFraction(int start, int end) const;

 private:
  struct Run {
    ChannelSpan channels;
    double sum = 0.0;
  };

  void ComputeSigmas();
  void Compute();
  double WeightedScale() const;
  void ComputeResiduals();
  Run MostNegativeRun() const;

  std::vector<double> histogram_;
  std::vector<double> reference_;
  std::vector<double> sigmas_;
  std::vector<double> residuals_;
  double scale_ = 0.0;
  double reduced_chi_square_ = 0.0;
};

}  // namespace dravex
