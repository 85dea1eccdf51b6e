/*
 * Turns the bytes of one event into whole numbers on the scale of each included parameter. Include
 * works out a parameter's place, mask and log scaling once, and DecodeEvent then applies them to
 * event after event. The results share one buffer with a slot for each layout parameter, and a
 * slot that was not included stays 0. Logarithmic values draw on one random sequence, so repeating
 * a result takes the same seed, order of inclusion and events.
 */
#include "datafiles/event_decoder.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "datafiles/binary_value.h"
#include "platform/numbers.h"

namespace dravex {
namespace {

constexpr double kFourDecades = 4.0;
constexpr double kTopOfFourDecades = 10'000.0;

// Truncated into 0 .. top, which may be beyond an int. NaN gives 0.
std::uint32_t LimitTo(std::uint32_t top, double value) {
  return static_cast<std::uint32_t>(std::min<double>(top, std::max(0.0, value)));
}

}  // namespace

EventDecoder::EventDecoder(const EventLayout& layout, const LogConversion& conversion, int seed)
    : layout_(layout), conversion_(conversion), random_(seed), values_(layout.parameters.size()) {}

void EventDecoder::Include(int parameter) {
  if (!IsIndexOf(layout_.parameters, parameter)) return;
  const auto index = static_cast<std::size_t>(parameter);
  if (std::ranges::find(fields_, index, &Field::parameter) != fields_.end()) return;

  const EventParameter& source = layout_.parameters[index];
  // A range of 1000 gives top 999 and mask 1023, so masked values from 1000 to 1023 still need the
  // limit in DecodeEvent. The 64-bit operand leaves room for the power of two above a range beyond
  // 2^31.
  Field field{.parameter = index,
              .width = source.width,
              .top = source.range - 1,
              .mask = static_cast<std::uint32_t>(std::bit_ceil(std::uint64_t{source.range}) - 1)};
  for (std::size_t i = 0; i < index; ++i) field.offset += layout_.parameters[i].width;
  if (conversion_.convert[index] && source.log_range > 0.0) {
    const bool four = conversion_.decades == DecadeMode::kFourDecades;
    field.decades = four ? kFourDecades : source.log_range;
    field.scale = four ? kTopOfFourDecades / source.range : 1.0;
  }
  fields_.push_back(field);
}

std::span<const std::uint32_t> EventDecoder::DecodeEvent(const std::uint8_t* event) {
  for (const Field& field : fields_) {
    const std::uint32_t bits = ReadUnsigned(event + field.offset, field.width, layout_.big_endian);
    const double raw = layout_.floating_point ? static_cast<double>(std::bit_cast<float>(bits))
                                              : static_cast<double>(bits);
    std::uint32_t& value = values_[field.parameter];
    if (field.decades > 0.0 && raw >= 0.0 && raw < field.top + 1.0) {
      value = ToLogScale(field, raw);
    } else if (layout_.floating_point) {
      value = LimitTo(field.top, raw + 0.5);
    } else {
      value = std::min(bits & field.mask, field.top);
    }
  }
  return values_;
}

// The dither spreads each linear value over its step; without it the low decades would be a comb.
std::uint32_t EventDecoder::ToLogScale(const Field& field, double value) {
  // With four decades and a range of 1000 the scale is 10: a value of 10 with no dither becomes
  // 100, whose logarithm 2 lands on 2 * 1000 / 4 = 500.
  const double scaled = (value + random_.UniformRandom()) * field.scale;
  if (scaled < 1.0) return 0;
  return LimitTo(field.top, std::log10(scaled) * (field.top + 1.0) / field.decades);
}

}  // namespace dravex
