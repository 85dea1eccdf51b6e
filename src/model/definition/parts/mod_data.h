#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/storage/archive.h"

namespace dravex {

// Channels, positions and widths in a model stay within this either way, so that their sums and
// differences fit an int.
inline constexpr int kMaxModelChannel = 1 << 24;

// The curve that the fitter computed for one component, kept for drawing and for the report.
//
// values()[0] belongs to the first channel, and one spare element follows the last channel's. A
// curve whose first channel is not below its last has no values at all. Reading keeps both rules.
class CModData : public Serializable {
 public:
  CModData() = default;
  CModData(int first_channel, int last_channel);

  int first_channel() const { return first_channel_; }
  int last_channel() const { return last_channel_; }
  std::span<std::uint32_t> values() { return values_; }
  std::span<const std::uint32_t> values() const { return values_; }

  // 0 outside the curve.
  std::uint32_t ValueAt(int channel) const;

  void Serialize(Archive& archive) override;

 private:
  int first_channel_ = 0;
  int last_channel_ = 0;
  std::vector<std::uint32_t> values_;
};

}  // namespace dravex
