#pragma once

#include <span>
#include <vector>

namespace dravex {

// The distribution of doublets: two cells that stick together are counted at the sum of their DNA
// contents, so their curve is the histogram convolved with itself.
//
// An instrument that is not quite linear puts a doublet beside that sum. Above a pivot channel the
// histogram is therefore mapped to a linear scale first, and the result mapped back.
class CAggregateModel {
 public:
  static constexpr double kMinimumRatio = 0.7;
  static constexpr double kMaximumRatio = 1.3;

  CAggregateModel() = default;
  // `ratio` is half the G2/G1 ratio, so 1 on a linear scale; it is clamped into the limits above.
  // `pivot` is the channel of the first G0-G1 peak.
  CAggregateModel(std::vector<double> source, double ratio, double pivot);

  // Computes the distribution anew if the ratio has changed.
  void SetRatio(double ratio);

  // One value for each channel of the source.
  std::span<const double> distribution() const { return distribution_; }
  double Total() const;

 private:
  enum class Direction { kMeasuredToLinear, kLinearToMeasured };

  void Apply();
  double Position(int channel, Direction direction) const;
  std::vector<double> MapChannels(std::span<const double> input, Direction direction) const;
  static std::vector<double> SelfConvolve(std::span<const double> input);

  std::vector<double> source_;
  double ratio_ = 1.0;
  double pivot_ = 0.0;
  std::vector<double> distribution_;
};

}  // namespace dravex
