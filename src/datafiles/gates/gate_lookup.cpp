#include "datafiles/gates/gate_lookup.h"

#include <algorithm>
#include <array>
#include <bit>

namespace dravex {
namespace {

// A plot of 128 channels a side takes 129 columns and rows: a range that its shift does not
// halve exactly keeps a value in one more. Far larger plots come only from damaged reports.
constexpr std::uint32_t kLargestTable = 1024;

std::uint32_t CellsOf(std::uint32_t top, int shift) {
  return std::min<std::uint32_t>(top >> shift, kLargestTable - 1) + 1;
}

}  // namespace

GateLookup::GateLookup(CAnalysisRegion region, int x_shift, int y_shift, std::uint32_t x_top,
                       std::uint32_t y_top)
    : region_(std::move(region)),
      x_shift_(x_shift),
      y_shift_(y_shift),
      columns_(CellsOf(x_top, x_shift)),
      rows_(CellsOf(y_top, y_shift)),
      covers_all_((x_top >> x_shift) < columns_ && (y_top >> y_shift) < rows_),
      words_per_row_((columns_ + kWordBits - 1) / kWordBits),
      bits_(std::size_t{words_per_row_} * rows_) {
  for (std::uint32_t y = 0; y < rows_; ++y) {
    for (std::uint32_t x = 0; x < columns_; ++x) {
      if (region_.Contains(x, y)) {
        bits_[std::size_t{y} * words_per_row_ + x / kWordBits] |= Word{1} << (x % kWordBits);
      }
    }
  }
}

bool GateLookup::Contains(std::uint32_t x, std::uint32_t y) const {
  const std::uint32_t column = x >> x_shift_;
  const std::uint32_t row = y >> y_shift_;
  if (column >= columns_ || row >= rows_) return region_.Contains(column, row);
  return (bits_[std::size_t{row} * words_per_row_ + column / kWordBits] >> (column % kWordBits) &
          1) != 0;
}

std::int64_t GateLookup::KeepInside(const std::uint32_t* xs, const std::uint32_t* ys,
                                    std::span<std::uint8_t> passing) const {
  // In locals: a store to a byte could change any member.
  const int x_shift = x_shift_;
  const int y_shift = y_shift_;
  const std::uint32_t columns = columns_;
  const std::uint32_t rows = rows_;
  const std::size_t words_per_row = words_per_row_;
  const Word* const bits = bits_.data();
  std::uint8_t* const pass = passing.data();
  const std::size_t count = passing.size();
  std::int64_t kept = 0;
  if (covers_all_) {
    // Every value has its cell in the table; the limits only keep a read inside it. Only the
    // lookups are done one event at a time: the places of the bits, the masking and the count of
    // what passes are done for a group of events at once, in a few instructions for all of them.
    constexpr std::size_t kGroup = 16;
    // A row of 128 cells takes two words: a power of two, by which the places are shifted, for
    // the processor has no multiplication of several 32-bit numbers at once.
    const auto row_bits = static_cast<std::uint32_t>(words_per_row * kWordBits);
    const int row_shift = std::has_single_bit(row_bits) ? std::countr_zero(row_bits) : -1;
    std::array<std::uint32_t, kGroup> places{};
    std::array<std::uint8_t, kGroup> inside{};
    std::size_t i = 0;
    for (; i + kGroup <= count; i += kGroup) {
      if (row_shift >= 0) {
        for (std::size_t k = 0; k < kGroup; ++k) {
          const std::uint32_t column = std::min(xs[i + k] >> x_shift, columns - 1);
          const std::uint32_t row = std::min(ys[i + k] >> y_shift, rows - 1);
          places[k] = (row << row_shift) + column;
        }
      } else {
        for (std::size_t k = 0; k < kGroup; ++k) {
          const std::uint32_t column = std::min(xs[i + k] >> x_shift, columns - 1);
          const std::uint32_t row = std::min(ys[i + k] >> y_shift, rows - 1);
          places[k] = row * row_bits + column;
        }
      }
      for (std::size_t k = 0; k < kGroup; ++k) {
        inside[k] =
            static_cast<std::uint8_t>(bits[places[k] / kWordBits] >> (places[k] % kWordBits) & 1);
      }
      std::uint32_t passed = 0;
      for (std::size_t k = 0; k < kGroup; ++k) {
        pass[i + k] &= inside[k];
        passed += pass[i + k];
      }
      kept += passed;
    }
    for (; i < count; ++i) {
      const std::uint32_t column = std::min(xs[i] >> x_shift, columns - 1);
      const std::uint32_t row = std::min(ys[i] >> y_shift, rows - 1);
      const std::uint32_t place = row * row_bits + column;
      pass[i] &= static_cast<std::uint8_t>(bits[place / kWordBits] >> (place % kWordBits) & 1);
      kept += pass[i];
    }
    return kept;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t column = xs[i] >> x_shift;
    const std::uint32_t row = ys[i] >> y_shift;
    std::uint8_t inside = 0;
    if (column < columns && row < rows) [[likely]] {
      inside = static_cast<std::uint8_t>(
          bits[row * words_per_row + column / kWordBits] >> (column % kWordBits) & 1);
    } else {
      inside = region_.Contains(column, row) ? 1 : 0;
    }
    pass[i] &= inside;
    kept += pass[i];
  }
  return kept;
}

}  // namespace dravex
