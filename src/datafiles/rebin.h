#pragma once

#include <cstdint>
#include <span>

namespace dravex {

enum class RebinMode {
  kSum,      // Channel k takes the block of channels that starts at k * block.
  kCentred,  // Channel k takes the block centred on k * block, so that peaks keep their place.
};

// Reduces `values` in place to their first `channels`, and sets the rest to 0. Sums saturate.
void RebinChannels(RebinMode mode, std::span<std::uint32_t> values, int channels);

}  // namespace dravex
