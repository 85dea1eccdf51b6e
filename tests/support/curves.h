#pragma once

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace dravex {

struct GaussianPeak {
  double mean;
  double sd;
  double area;
};

// The sum of the peaks, rounded to whole counts.
inline std::vector<int> RoundedGaussians(const std::vector<GaussianPeak>& peaks,
                                         int channels = 256) {
  std::vector<int> counts;
  for (int channel = 0; channel < channels; ++channel) {
    double sum = 0.0;
    for (const GaussianPeak& peak : peaks) {
      const double z = (channel - peak.mean) / peak.sd;
      sum += peak.area / (peak.sd * std::sqrt(2.0 * std::numbers::pi)) * std::exp(-0.5 * z * z);
    }
    counts.push_back(static_cast<int>(std::lround(sum)));
  }
  return counts;
}

// The text of a count list, one channel to a line.
inline std::string CountListText(const std::vector<int>& counts) {
  std::string text;
  for (const int count : counts) text += std::to_string(count) + "\n";
  return text;
}

}  // namespace dravex
