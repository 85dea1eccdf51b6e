#pragma once

#include <algorithm>
#include <span>

namespace dravex {

// The channels from `first` to `last`, both included.
struct ChannelWindow {
  int first = 0;
  int last = 0;

  int count() const { return last - first + 1; }
  int Clamp(int channel) const { return std::clamp(channel, first, last); }
  bool operator==(const ChannelWindow&) const = default;
};

// Cuts a peak out of a histogram: its channels become a straight line from the count on its left
// to the count on its right. What lies outside the histogram is ignored.
void ExcludeRange(std::span<double> histogram, ChannelWindow range);

}  // namespace dravex
