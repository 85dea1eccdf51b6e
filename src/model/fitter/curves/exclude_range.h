#pragma once

#include <span>

#include "model/definition/parts/channel_span.h"

namespace dravex {

// Cuts a peak out of a histogram: its channels become a straight line from the count on its left
// to the count on its right. What lies outside the histogram is ignored.
void ExcludeRange(std::span<double> histogram, ChannelSpan range);

}  // namespace dravex
