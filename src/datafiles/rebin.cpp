/*
 * Reduces a histogram to fewer channels by adding up blocks of neighbouring values, then writes
 * the sums over the input.
 */
#include "datafiles/rebin.h"

#include <algorithm>
#include <vector>

namespace dravex {
namespace {

using Sums = std::vector<std::uint64_t>;

void SumBlocks(std::span<const std::uint32_t> values, std::size_t block, Sums& sums) {
  for (std::size_t i = 0; i < sums.size() * block; ++i) sums[i / block] += values[i];
}

// With blocks of 4 and 2 channels, values 0 and 1 go to channel 0, value 2 is shared, and the rest
// go to channel 1. A shared count of 5 leaves 3 and passes on 2, so the total is kept. The last
// channel has no boundary and takes all that remains.
void SumCentredBlocks(std::span<const std::uint32_t> values, std::size_t block, Sums& sums) {
  std::size_t channel = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const bool is_boundary = channel + 1 < sums.size() && i == block / 2 + channel * block;
    // With an even block the boundary lies midway between two centres, so they share it.
    const std::uint32_t passed_on = is_boundary && block % 2 == 0 ? values[i] / 2 : 0;
    sums[channel] += values[i] - passed_on;
    if (is_boundary) sums[++channel] += passed_on;
  }
}

}  // namespace

void RebinChannels(RebinMode mode, std::span<std::uint32_t> values, int channels) {
  // An impossible number of channels leaves the values untouched. Past this check a block holds at
  // least one value.
  if (channels < 1 || static_cast<std::size_t>(channels) > values.size()) return;
  Sums sums(static_cast<std::size_t>(channels));
  const std::size_t block = values.size() / sums.size();
  if (mode == RebinMode::kSum) {
    SumBlocks(values, block, sums);
  } else {
    SumCentredBlocks(values, block, sums);
  }
  std::ranges::fill(values, 0);
  std::ranges::transform(sums, values.begin(), [](std::uint64_t sum) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, UINT32_MAX));
  });
}

}  // namespace dravex
