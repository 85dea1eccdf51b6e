#pragma once

#include <algorithm>

namespace dravex {

// Channels from `first` to `last`, both included.
struct ChannelSpan {
  int first = 0;
  int last = 0;

  int count() const { return last - first + 1; }
  bool Contains(double channel) const { return channel >= first && channel <= last; }
  int Clamp(int channel) const { return std::clamp(channel, first, last); }
  bool operator==(const ChannelSpan&) const = default;
};

}  // namespace dravex
