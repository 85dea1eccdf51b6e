#include "datafiles/list_mode/event_decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "datafiles/wide_vectors.h"

#if defined(DRAVEX_HAS_WIDE_VECTORS)
#include <immintrin.h>
#endif

#include "datafiles/list_mode/binary_value.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr double kFourDecades = 4.0;
constexpr double kTopOfFourDecades = 10'000.0;

// Truncated into 0 .. top, which may be beyond an int. NaN gives 0. Written so that the limits are
// the processor's minimum and maximum, not branches: for the values of a file, which way a test
// goes is as good as random.
std::uint32_t LimitTo(std::uint32_t top, double value) {
#if defined(__SSE2__)
  // The instructions answer their second operand for a NaN, as the comparisons below do.
  const __m128d limited = _mm_min_sd(_mm_max_sd(_mm_set_sd(value), _mm_setzero_pd()),
                                     _mm_set_sd(static_cast<double>(top)));
  return static_cast<std::uint32_t>(_mm_cvttsd_si64(limited));
#else
  const double at_least_zero = value > 0.0 ? value : 0.0;
  const double limit = top;
  return static_cast<std::uint32_t>(at_least_zero < limit ? at_least_zero : limit);
#endif
}

template <std::size_t kWidth, bool kBigEndian>
void DecodeIntegers(const std::uint8_t* at, std::size_t count, std::size_t stride,
                    std::uint32_t mask, std::uint32_t top, std::uint32_t* out) {
  for (std::size_t i = 0; i < count; ++i, at += stride) {
    out[i] = std::min(ReadUnsigned(at, kWidth, kBigEndian) & mask, top);
  }
}

#if defined(__SSE2__)
// The four 32-bit values at `at`, `stride` bytes apart, as they are stored.
inline __m128i LoadFour(const std::uint8_t* at, std::size_t stride) {
  const auto load = [](const std::uint8_t* bytes) {
    int value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
  };
  return _mm_setr_epi32(load(at), load(at + stride), load(at + 2 * stride), load(at + 3 * stride));
}

// Reverses the bytes of each 32-bit value: those of each half, then the halves.
inline __m128i SwapBytes(__m128i values) {
  const __m128i halves = _mm_or_si128(_mm_slli_epi16(values, 8), _mm_srli_epi16(values, 8));
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(halves, 0xB1), 0xB1);
}

// Up to this top, a float limited to 0 .. top, its whole part and what is left are exact as floats,
// so four values are rounded at a time as single precision, with the results of LimitTo: the whole
// part, and one more when the rest is a half or more.
constexpr std::uint32_t kExactFloatTop = 1U << 24;
#endif

#if defined(DRAVEX_HAS_WIDE_VECTORS)
// The steps of the four at a time, for eight floats as they are stored, into `out`. `limit` holds
// the top as a float.
template <bool kBigEndian>
DRAVEX_WIDE_VECTORS inline void RoundEightFloats(__m256i bits, __m256 limit, std::uint32_t* out) {
  const __m256 zero = _mm256_setzero_ps();
  const __m256 half = _mm256_set1_ps(0.5F);
  if constexpr (kBigEndian) {
    // Reverses the bytes of each 32-bit value.
    const __m256i swap = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3,
                                          2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
    bits = _mm256_shuffle_epi8(bits, swap);
  }
  const __m256 within = _mm256_min_ps(_mm256_max_ps(_mm256_castsi256_ps(bits), zero), limit);
  const __m256i whole = _mm256_cvttps_epi32(within);
  const __m256 rest = _mm256_sub_ps(within, _mm256_cvtepi32_ps(whole));
  const __m256i up = _mm256_castps_si256(_mm256_cmp_ps(rest, half, _CMP_GE_OQ));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_sub_epi32(whole, up));
}

// The steps of the four at a time, eight at a time. Returns how many values it decoded.
template <bool kBigEndian>
DRAVEX_WIDE_VECTORS std::size_t DecodeEightFloatsAtATime(const std::uint8_t* at, std::size_t count,
                                                         std::size_t stride, std::uint32_t top,
                                                         std::uint32_t* out) {
  const __m256 limit = _mm256_set1_ps(static_cast<float>(top));
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8, at += 8 * stride) {
    const __m256i bits = _mm256_inserti128_si256(_mm256_castsi128_si256(LoadFour(at, stride)),
                                                 LoadFour(at + 4 * stride, stride), 1);
    RoundEightFloats<kBigEndian>(bits, limit, out + i);
  }
  return i;
}

// Eight floats that follow each other in every event, eight events at a time: the 32 bytes of each
// event are loaded at once and turned so that each value of the eight becomes a register of its
// own, where a value at a time would load each. `tops` and `outs` are those of the values, with
// no output for a value that is not wanted. Returns how many events it decoded.
template <bool kBigEndian>
DRAVEX_WIDE_VECTORS std::size_t DecodeEightFloatsOfEightEvents(
    const std::uint8_t* at, std::size_t count, std::size_t stride,
    const std::array<std::uint32_t, 8>& tops, const std::array<std::uint32_t*, 8>& outs) {
  __m256 limits[8];
  for (std::size_t v = 0; v < 8; ++v) limits[v] = _mm256_set1_ps(static_cast<float>(tops[v]));
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8, at += 8 * stride) {
#define DRAVEX_ROW(event) _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + (event)*stride))
    // Pairs of events, then fours, then the halves of the eight.
    const __m256i r0 = DRAVEX_ROW(0), r1 = DRAVEX_ROW(1), r2 = DRAVEX_ROW(2), r3 = DRAVEX_ROW(3);
    const __m256i r4 = DRAVEX_ROW(4), r5 = DRAVEX_ROW(5), r6 = DRAVEX_ROW(6), r7 = DRAVEX_ROW(7);
#undef DRAVEX_ROW
    const __m256i t0 = _mm256_unpacklo_epi32(r0, r1), t1 = _mm256_unpackhi_epi32(r0, r1);
    const __m256i t2 = _mm256_unpacklo_epi32(r2, r3), t3 = _mm256_unpackhi_epi32(r2, r3);
    const __m256i t4 = _mm256_unpacklo_epi32(r4, r5), t5 = _mm256_unpackhi_epi32(r4, r5);
    const __m256i t6 = _mm256_unpacklo_epi32(r6, r7), t7 = _mm256_unpackhi_epi32(r6, r7);
    const __m256i u0 = _mm256_unpacklo_epi64(t0, t2), u1 = _mm256_unpackhi_epi64(t0, t2);
    const __m256i u2 = _mm256_unpacklo_epi64(t1, t3), u3 = _mm256_unpackhi_epi64(t1, t3);
    const __m256i u4 = _mm256_unpacklo_epi64(t4, t6), u5 = _mm256_unpackhi_epi64(t4, t6);
    const __m256i u6 = _mm256_unpacklo_epi64(t5, t7), u7 = _mm256_unpackhi_epi64(t5, t7);
    const __m256i values[8] = {
        _mm256_permute2x128_si256(u0, u4, 0x20), _mm256_permute2x128_si256(u1, u5, 0x20),
        _mm256_permute2x128_si256(u2, u6, 0x20), _mm256_permute2x128_si256(u3, u7, 0x20),
        _mm256_permute2x128_si256(u0, u4, 0x31), _mm256_permute2x128_si256(u1, u5, 0x31),
        _mm256_permute2x128_si256(u2, u6, 0x31), _mm256_permute2x128_si256(u3, u7, 0x31)};
#pragma GCC unroll 8
    for (std::size_t v = 0; v < 8; ++v) {
      if (outs[v] != nullptr) RoundEightFloats<kBigEndian>(values[v], limits[v], outs[v] + i);
    }
  }
  return i;
}
#endif

template <bool kBigEndian>
void DecodeFloats(const std::uint8_t* at, std::size_t count, std::size_t stride, std::uint32_t top,
                  std::uint32_t* out) {
  std::size_t i = 0;
#if defined(DRAVEX_HAS_WIDE_VECTORS)
  if (top < kExactFloatTop && HasWideVectors()) {
    i = DecodeEightFloatsAtATime<kBigEndian>(at, count, stride, top, out);
    at += i * stride;
  }
#endif
#if defined(__SSE2__)
  if (top < kExactFloatTop) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 half = _mm_set1_ps(0.5F);
    const __m128 limit = _mm_set1_ps(static_cast<float>(top));
    for (; i + 4 <= count; i += 4, at += 4 * stride) {
      __m128i bits = LoadFour(at, stride);
      if constexpr (kBigEndian) bits = SwapBytes(bits);
      // The instruction answers its second operand for a NaN: 0.
      const __m128 within = _mm_min_ps(_mm_max_ps(_mm_castsi128_ps(bits), zero), limit);
      const __m128i whole = _mm_cvttps_epi32(within);
      const __m128 rest = _mm_sub_ps(within, _mm_cvtepi32_ps(whole));
      // All ones, -1, where the rest rounds up.
      const __m128i up = _mm_castps_si128(_mm_cmpge_ps(rest, half));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_sub_epi32(whole, up));
    }
  }
  // Two at a time, with the steps of LimitTo, while the top fits the processor's conversion to a
  // signed 32-bit integer.
  if (top <= static_cast<std::uint32_t>(INT32_MAX)) {
    const __m128d half = _mm_set1_pd(0.5);
    const __m128d zero = _mm_setzero_pd();
    const __m128d limit = _mm_set1_pd(static_cast<double>(top));
    for (; i + 2 <= count; i += 2, at += 2 * stride) {
      const __m128i bits =
          _mm_set_epi32(0, 0, static_cast<int>(ReadUnsigned(at + stride, 4, kBigEndian)),
                        static_cast<int>(ReadUnsigned(at, 4, kBigEndian)));
      const __m128d values = _mm_add_pd(_mm_cvtps_pd(_mm_castsi128_ps(bits)), half);
      const __m128d limited = _mm_min_pd(_mm_max_pd(values, zero), limit);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_cvttpd_epi32(limited));
    }
  }
#endif
  for (; i < count; ++i, at += stride) {
    const auto value = static_cast<double>(std::bit_cast<float>(ReadUnsigned(at, 4, kBigEndian)));
    out[i] = LimitTo(top, value + 0.5);
  }
}

template <bool kBigEndian>
void DecodeIntegersOfWidth(std::size_t width, const std::uint8_t* at, std::size_t count,
                           std::size_t stride, std::uint32_t mask, std::uint32_t top,
                           std::uint32_t* out) {
  switch (width) {
    case 4:
      return DecodeIntegers<4, kBigEndian>(at, count, stride, mask, top, out);
    case 3:
      return DecodeIntegers<3, kBigEndian>(at, count, stride, mask, top, out);
    case 2:
      return DecodeIntegers<2, kBigEndian>(at, count, stride, mask, top, out);
    default:
      return DecodeIntegers<1, kBigEndian>(at, count, stride, mask, top, out);
  }
}

}  // namespace

EventDecoder::EventDecoder(const EventLayout& layout, const LogConversion& conversion, int seed)
    : layout_(layout),
      conversion_(conversion),
      random_(seed),
      event_size_(layout.EventSize()),
      column_of_parameter_(layout.parameters.size()) {}

void EventDecoder::Include(int parameter) {
  if (!IsIndexOf(layout_.parameters, parameter)) return;
  const auto index = static_cast<std::size_t>(parameter);
  if (std::ranges::find(fields_, index, &Field::parameter) != fields_.end()) return;

  const EventParameter& source = layout_.parameters[index];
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

void EventDecoder::DecodeBlock(const std::uint8_t* events, std::size_t count) {
  columns_.resize(fields_.size() * count);
  // Nothing writes to it: it only needs to grow.
  if (zeros_.size() < count) zeros_.assign(count, 0);
  std::ranges::fill(column_of_parameter_, zeros_.data());
  decoded_.assign(fields_.size(), 0);
  for (std::size_t f = 0; f < fields_.size(); ++f) {
    column_of_parameter_[fields_[f].parameter] = columns_.data() + f * count;
  }
#if defined(DRAVEX_HAS_WIDE_VECTORS)
  if (HasWideVectors()) DecodeFloatsTogether(events, count);
#endif
  for (std::size_t f = 0; f < fields_.size(); ++f) {
    const Field& field = fields_[f];
    const std::size_t done = decoded_[f];
    std::uint32_t* const out = columns_.data() + f * count + done;
    const std::size_t left = count - done;
    const std::uint8_t* at = events + field.offset + done * event_size_;
    if (field.decades > 0.0) {
      for (std::size_t i = 0; i < left; ++i, at += event_size_) out[i] = Decode(field, at);
    } else if (layout_.floating_point && field.width == 4) {
      if (layout_.big_endian) {
        DecodeFloats<true>(at, left, event_size_, field.top, out);
      } else {
        DecodeFloats<false>(at, left, event_size_, field.top, out);
      }
    } else if (!layout_.floating_point) {
      if (layout_.big_endian) {
        DecodeIntegersOfWidth<true>(field.width, at, left, event_size_, field.mask, field.top, out);
      } else {
        DecodeIntegersOfWidth<false>(field.width, at, left, event_size_, field.mask, field.top,
                                     out);
      }
    } else {
      for (std::size_t i = 0; i < left; ++i, at += event_size_) out[i] = Decode(field, at);
    }
  }
}

#if defined(DRAVEX_HAS_WIDE_VECTORS)
// Floats that lie within 32 bytes of each other are decoded together, eight events at a time,
// with the same steps as one at a time. A window of the event's last 32 bytes keeps every load
// inside the event.
void EventDecoder::DecodeFloatsTogether(const std::uint8_t* events, std::size_t count) {
  constexpr std::size_t kWindow = 32;
  constexpr std::size_t kFloat = 4;
  if (!layout_.floating_point || event_size_ < kWindow || count < 8) return;
  const auto together = [&](const Field& field) {
    return field.decades == 0.0 && field.width == kFloat && field.top < kExactFloatTop;
  };
  std::vector<bool> placed(fields_.size(), false);
  for (;;) {
    std::size_t first = fields_.size();
    for (std::size_t f = 0; f < fields_.size(); ++f) {
      if (placed[f] || !together(fields_[f])) continue;
      if (first == fields_.size() || fields_[f].offset < fields_[first].offset) first = f;
    }
    if (first == fields_.size()) return;
    const std::size_t start = std::min(fields_[first].offset, event_size_ - kWindow);
    std::array<std::uint32_t, 8> tops{};
    std::array<std::uint32_t*, 8> outs{};
    std::vector<std::size_t> members;
    for (std::size_t f = 0; f < fields_.size(); ++f) {
      const std::size_t offset = fields_[f].offset;
      if (placed[f] || !together(fields_[f]) || offset < start ||
          offset + kFloat > start + kWindow || (offset - start) % kFloat != 0) {
        continue;
      }
      placed[f] = true;
      members.push_back(f);
      tops[(offset - start) / kFloat] = fields_[f].top;
      outs[(offset - start) / kFloat] = columns_.data() + f * count;
    }
    // One float alone is decoded as well on its own.
    if (members.size() < 2) continue;
    const std::size_t done =
        layout_.big_endian
            ? DecodeEightFloatsOfEightEvents<true>(events + start, count, event_size_, tops, outs)
            : DecodeEightFloatsOfEightEvents<false>(events + start, count, event_size_, tops, outs);
    for (const std::size_t f : members) decoded_[f] = done;
  }
}
#endif

std::uint32_t EventDecoder::Decode(const Field& field, const std::uint8_t* event) {
  const std::uint32_t bits = ReadUnsigned(event, field.width, layout_.big_endian);
  const double raw = layout_.floating_point ? static_cast<double>(std::bit_cast<float>(bits))
                                            : static_cast<double>(bits);
  if (field.decades > 0.0 && raw >= 0.0 && raw < field.top + 1.0) return ToLogScale(field, raw);
  if (layout_.floating_point) return LimitTo(field.top, raw + 0.5);
  return std::min(bits & field.mask, field.top);
}

// The dither spreads each linear value over its step; without it the low decades would be a comb.
std::uint32_t EventDecoder::ToLogScale(const Field& field, double value) {
  const double scaled = (value + random_.UniformRandom()) * field.scale;
  if (scaled < 1.0) return 0;
  return LimitTo(field.top, std::log10(scaled) * (field.top + 1.0) / field.decades);
}

}  // namespace dravex
