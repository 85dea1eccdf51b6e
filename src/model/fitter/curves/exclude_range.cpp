/*
 * Clamps the span to the histogram, then interpolates across it from the channels just outside.
 */
#include "model/fitter/curves/exclude_range.h"

#include <algorithm>

#include "platform/text/numbers.h"

namespace dravex {

void ExcludeRange(std::span<double> histogram, ChannelSpan range) {
  const int last = SizeOf(histogram) - 1;
  const int start = std::max(range.first, 0);
  const int end = std::min(range.last, last);
  if (start > end) return;

  const double left = histogram[std::max(start - 1, 0)];
  const double right = histogram[std::min(end + 1, last)];
  histogram[start] = left;
  // A span of one channel skips this loop, so `end - start` is not 0 inside it.
  for (int i = start + 1; i <= end; ++i) {
    histogram[i] = left + (i - start) * (right - left) / (end - start);
  }
}

}  // namespace dravex
