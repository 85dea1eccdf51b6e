#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "analysis/assessment/s_cut_offs.h"

namespace dravex {

// The class of an S-phase fraction, as it is reported.
struct SPhaseClass {
  std::string name;      // "Low", "Intermediate to High (?)" ...
  std::string p_value;   // The chance that the fraction lies outside what the name covers.
  std::string cut_offs;  // In percent: "5.0 and 10.0", or one number when both are the same.
};

// How often each whole S-phase percentage came up in the random draws around a fit.
class SPhaseDistribution {
 public:
  static constexpr int kBins = 100;

  // A negative draw is not counted.
  void AddDraw(double percent);
  std::span<const std::uint32_t> counts() const { return counts_; }

  // The sample standard deviation, in percent.
  double StandardDeviation() const;
  // Nothing when the cut-offs, which are fractions, are negative or the wrong way round.
  std::optional<SPhaseClass> Classify(CutOffPair fractions) const;

 private:
  struct Probabilities {
    double low;
    double intermediate;
    double high;
  };

  Probabilities Split(double low_percent, double high_percent) const;

  std::array<std::uint32_t, kBins> counts_{};
};

}  // namespace dravex
