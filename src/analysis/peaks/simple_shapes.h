/*
 * Evaluates the Gaussian and exponential estimates at a channel and measures how closely a curve
 * follows the counts. Both curves pass their exponent through BoundedExp; Correlation keeps
 * running sums, so no channel has to be stored.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "model/definition/model_services.h"

// The curves of the single-peak estimates.
namespace dravex::simple_shapes {

inline constexpr double kSquareRootOfTwoPi = 2.506628275;
inline constexpr double kMinExponent = -307.0;
inline constexpr double kMaxExponent = 308.0;

inline double BoundedExp(double exponent) {
  // Far out in a tail the factor stops at about 5e-134 instead of reaching 0, and at the other end
  // about 6e133 keeps it finite.
  return std::exp(std::clamp(exponent, kMinExponent, kMaxExponent));
}

// Needs an SD other than 0.
inline double ValueAt(const GaussianEstimate& peak, int channel) {
  const double z = (channel - peak.mean) / peak.sd;
  return BoundedExp(-0.5 * z * z) * peak.area / (peak.sd * kSquareRootOfTwoPi);
}

inline double ValueAt(const ExponentialEstimate& tail, int channel) {
  return tail.amplitude * BoundedExp(-tail.rate * channel);
}

// Pearson's correlation between counts and a curve; 0 when either is constant.
class Correlation {
 public:
  void Add(double count, double curve) {
    n_ += 1.0;
    d_ += count;
    m_ += curve;
    dm_ += count * curve;
    dd_ += count * count;
    mm_ += curve * curve;
  }

  double Value() const {
    // Rounding can turn a difference of nearly 0 negative, and abs keeps sqrt from giving NaN. The
    // pairs (1, 2) and (2, 4) give 2 / (2 * 1) = 1.
    const double spread =
        std::sqrt(std::abs(n_ * mm_ - m_ * m_)) * std::sqrt(std::abs(n_ * dd_ - d_ * d_));
    return spread == 0.0 ? 0.0 : (n_ * dm_ - m_ * d_) / spread;
  }

 private:
  double n_ = 0.0;
  double d_ = 0.0;
  double m_ = 0.0;
  double dm_ = 0.0;
  double dd_ = 0.0;
  double mm_ = 0.0;
};

}  // namespace dravex::simple_shapes
