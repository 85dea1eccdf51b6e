#include "datafiles/gates/gate_lookup.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "datafiles/wide_vectors.h"

#if defined(DRAVEX_HAS_WIDE_VECTORS)
#include <immintrin.h>
#endif

namespace dravex {
namespace {

// A plot of 128 channels a side takes 129 columns and rows: a range that its shift does not
// halve exactly keeps a value in one more. Far larger plots come only from damaged reports.
constexpr std::uint32_t kLargestTable = 1024;

std::uint32_t CellsOf(std::uint32_t top, int shift) {
  return std::min<std::uint32_t>(top >> shift, kLargestTable - 1) + 1;
}

// A table that has a cell for every value.
struct CoveredTable {
  const std::uint32_t* words = nullptr;
  int x_shift = 0;
  int y_shift = 0;
  int row_shift = 0;
  std::uint32_t row_mask = 0;
};

// Every value has its cell in the table; the masks only keep a read inside it. Only the lookups
// are done one event at a time: the places of the cells and the count of what passes are done for
// a group of events at once, in a few instructions for all of them.
[[gnu::always_inline]] inline std::int64_t KeepInsideIn(const CoveredTable& table,
                                                        const std::uint32_t* __restrict xs,
                                                        const std::uint32_t* __restrict ys,
                                                        const std::uint8_t* __restrict before,
                                                        std::span<std::uint8_t> passing) {
  constexpr std::size_t kGroup = 16;
  const int x_shift = table.x_shift;
  const int y_shift = table.y_shift;
  const int row_shift = table.row_shift;
  const std::uint32_t column_mask = (1U << row_shift) - 1;
  const std::uint32_t row_mask = table.row_mask;
  const std::uint32_t* const words = table.words;
  std::uint8_t* __restrict const pass = passing.data();
  const std::size_t count = passing.size();
  std::int64_t kept = 0;
  std::array<std::uint32_t, kGroup> places{};
  std::size_t i = 0;
  for (; i + kGroup <= count; i += kGroup) {
    for (std::size_t k = 0; k < kGroup; ++k) {
      const std::uint32_t column = xs[i + k] >> x_shift & column_mask;
      const std::uint32_t row = ys[i + k] >> y_shift & row_mask;
      places[k] = (row << row_shift) + column;
    }
    // Four at a time by hand: the compiler keeps a loop of single lookups. What passes is added
    // up from the registers: a load of the group's bytes just after they were stored one by one
    // would wait until the stores are done.
    std::uint32_t passed = 0;
    for (std::size_t k = 0; k < kGroup; k += 4) {
      const std::uint32_t a = before[i + k] & BitAt(words, places[k]);
      const std::uint32_t b = before[i + k + 1] & BitAt(words, places[k + 1]);
      const std::uint32_t c = before[i + k + 2] & BitAt(words, places[k + 2]);
      const std::uint32_t d = before[i + k + 3] & BitAt(words, places[k + 3]);
      pass[i + k] = static_cast<std::uint8_t>(a);
      pass[i + k + 1] = static_cast<std::uint8_t>(b);
      pass[i + k + 2] = static_cast<std::uint8_t>(c);
      pass[i + k + 3] = static_cast<std::uint8_t>(d);
      passed += a + b + c + d;
    }
    kept += passed;
  }
  for (; i < count; ++i) {
    const std::uint32_t column = xs[i] >> x_shift & column_mask;
    const std::uint32_t row = ys[i] >> y_shift & row_mask;
    pass[i] = before[i] & static_cast<std::uint8_t>(BitAt(words, (row << row_shift) + column));
    kept += pass[i];
  }
  return kept;
}

std::int64_t KeepInsideNarrow(const CoveredTable& table, const std::uint32_t* xs,
                              const std::uint32_t* ys, const std::uint8_t* before,
                              std::span<std::uint8_t> passing) {
  return KeepInsideIn(table, xs, ys, before, passing);
}

#if defined(DRAVEX_HAS_WIDE_VECTORS)
// Eight events at a time: the processor loads the eight words of the table in one instruction,
// and what passes stays in a register from the lookup to its count. The same operations on each
// event as KeepInsideIn.
DRAVEX_WIDE_VECTORS std::int64_t KeepInsideWide(const CoveredTable& table, const std::uint32_t* xs,
                                                const std::uint32_t* ys, const std::uint8_t* before,
                                                std::span<std::uint8_t> passing) {
  constexpr std::size_t kGroup = 8;
  const __m128i x_shift = _mm_cvtsi32_si128(table.x_shift);
  const __m128i y_shift = _mm_cvtsi32_si128(table.y_shift);
  const __m128i row_shift = _mm_cvtsi32_si128(table.row_shift);
  const __m256i column_mask = _mm256_set1_epi32(static_cast<int>((1U << table.row_shift) - 1));
  const __m256i row_mask = _mm256_set1_epi32(static_cast<int>(table.row_mask));
  const __m256i bit_in_word = _mm256_set1_epi32(kBitsPerWord - 1);
  const __m256i one = _mm256_set1_epi32(1);
  // The lowest byte of each value, into the first eight bytes.
  const __m256i lowest_bytes =
      _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8, 12, -1,
                       -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m256i first_of_each_half = _mm256_setr_epi32(0, 4, 0, 0, 0, 0, 0, 0);
  const auto* const words = reinterpret_cast<const int*>(table.words);
  std::uint8_t* const pass = passing.data();
  const std::size_t count = passing.size();
  __m256i kept = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + kGroup <= count; i += kGroup) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(xs + i));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ys + i));
    const __m256i column = _mm256_and_si256(_mm256_srl_epi32(x, x_shift), column_mask);
    const __m256i row = _mm256_and_si256(_mm256_srl_epi32(y, y_shift), row_mask);
    const __m256i place = _mm256_add_epi32(_mm256_sll_epi32(row, row_shift), column);
    const __m256i word = _mm256_i32gather_epi32(words, _mm256_srli_epi32(place, 5), 4);
    const __m256i bit =
        _mm256_and_si256(_mm256_srlv_epi32(word, _mm256_and_si256(place, bit_in_word)), one);
    std::uint64_t eight = 0;
    std::memcpy(&eight, before + i, sizeof(eight));
    const __m256i passed = _mm256_and_si256(
        _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(eight))), bit);
    kept = _mm256_add_epi32(kept, passed);
    const __m256i bytes =
        _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(passed, lowest_bytes), first_of_each_half);
    const auto after = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm256_castsi256_si128(bytes)));
    std::memcpy(pass + i, &after, sizeof(after));
  }
  alignas(32) std::array<std::uint32_t, kGroup> lanes{};
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes.data()), kept);
  std::int64_t total = 0;
  for (const std::uint32_t lane : lanes) total += lane;
  return total + KeepInsideIn(table, xs + i, ys + i, before + i, passing.subspan(i));
}
#endif

}  // namespace

GateLookup::GateLookup(CAnalysisRegion region, int x_shift, int y_shift, std::uint32_t x_top,
                       std::uint32_t y_top)
    : region_(std::move(region)),
      x_shift_(x_shift),
      y_shift_(y_shift),
      columns_(CellsOf(x_top, x_shift)),
      rows_(CellsOf(y_top, y_shift)),
      covers_all_((x_top >> x_shift) < columns_ && (y_top >> y_shift) < rows_),
      row_shift_(std::countr_zero(std::bit_ceil(columns_))),
      row_count_(std::bit_ceil(rows_)),
      words_(std::max<std::size_t>((std::size_t{row_count_} << row_shift_) / kBitsPerWord, 1)) {
  for (std::uint32_t y = 0; y < rows_; ++y) {
    for (std::uint32_t x = 0; x < columns_; ++x) {
      if (!region_.Contains(x, y)) continue;
      const std::size_t place = (std::size_t{y} << row_shift_) + x;
      words_[place / kBitsPerWord] |= 1U << (place % kBitsPerWord);
    }
  }
}

bool GateLookup::Contains(std::uint32_t x, std::uint32_t y) const {
  const std::uint32_t column = x >> x_shift_;
  const std::uint32_t row = y >> y_shift_;
  if (column >= columns_ || row >= rows_) return region_.Contains(column, row);
  return Cell(column, row) != 0;
}

std::int64_t GateLookup::KeepInside(const std::uint32_t* xs, const std::uint32_t* ys,
                                    const std::uint8_t* before,
                                    std::span<std::uint8_t> passing) const {
  if (covers_all_) {
    const CoveredTable table{.words = words_.data(),
                             .x_shift = x_shift_,
                             .y_shift = y_shift_,
                             .row_shift = row_shift_,
                             .row_mask = row_count_ - 1};
#if defined(DRAVEX_HAS_WIDE_VECTORS)
    if (HasWideVectors()) return KeepInsideWide(table, xs, ys, before, passing);
#endif
    return KeepInsideNarrow(table, xs, ys, before, passing);
  }
  std::int64_t kept = 0;
  for (std::size_t i = 0; i < passing.size(); ++i) {
    const std::uint32_t column = xs[i] >> x_shift_;
    const std::uint32_t row = ys[i] >> y_shift_;
    std::uint8_t inside = 0;
    if (column < columns_ && row < rows_) [[likely]] {
      inside = static_cast<std::uint8_t>(Cell(column, row));
    } else {
      inside = region_.Contains(column, row) ? 1 : 0;
    }
    passing[i] = before[i] & inside;
    kept += passing[i];
  }
  return kept;
}

}  // namespace dravex
