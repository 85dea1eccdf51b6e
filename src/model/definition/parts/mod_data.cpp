/*
 * Keeps a component's curve in an array that starts at its first channel. ValueCount alone sets
 * the array's length, for new curves and for those just read, so ValueAt can index without a
 * further size check.
 */
#include "model/definition/parts/mod_data.h"

#include <algorithm>

#include "platform/storage/word_array.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

const ClassRegistration<CModData> kRegistration("CModData");

// Both ends and the spare element.
constexpr int kValuesBeyondWidth = 2;

std::size_t ValueCount(int first, int last) {
  // Channels 10 to 12 give 12 - 10 + 2 = 4 elements.
  return first < last ? static_cast<std::size_t>(last - first + kValuesBeyondWidth) : 0;
}

bool IsPossibleChannel(int channel) {
  return channel >= -kMaxModelChannel && channel <= kMaxModelChannel;
}

}  // namespace

CModData::CModData(int first_channel, int last_channel)
    : first_channel_(first_channel),
      last_channel_(last_channel),
      values_(ValueCount(first_channel, last_channel)) {}

std::uint32_t CModData::ValueAt(int channel) const {
  // A default curve spans channel 0 but has no values, so the channel test alone would not do.
  if (values_.empty() || channel < first_channel_ || channel > last_channel_) return 0;
  return values_[static_cast<std::size_t>(channel - first_channel_)];
}

void CModData::Serialize(Archive& archive) {
  archive.Version(2, 1);
  archive.Int32(first_channel_);
  archive.Int32(last_channel_);
  // Must precede ValueCount, whose subtraction could overflow with unlimited channels.
  archive.Require(IsPossibleChannel(first_channel_) && IsPossibleChannel(last_channel_));
  SerializeWordArrayObject(archive, values_);
  if (!archive.IsReading()) return;

  // A curve with too few values ends where they end; the next fit computes it again.
  if (values_.size() < ValueCount(first_channel_, last_channel_)) {
    // Channels 10 to 20 need 12 values. With 5 stored, the last channel becomes 10 + 3 = 13, which
    // needs exactly 5. With two or fewer the ends meet, and the resize empties the array.
    last_channel_ = first_channel_ + std::max(SizeOf(values_) - kValuesBeyondWidth, 0);
  }
  values_.resize(ValueCount(first_channel_, last_channel_));
}

}  // namespace dravex
