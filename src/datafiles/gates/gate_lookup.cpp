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
      row_shift_(std::countr_zero(std::bit_ceil(columns_))),
      row_count_(std::bit_ceil(rows_)),
      cells_(std::size_t{row_count_} << row_shift_) {
  for (std::uint32_t y = 0; y < rows_; ++y) {
    for (std::uint32_t x = 0; x < columns_; ++x) {
      if (region_.Contains(x, y)) cells_[(std::size_t{y} << row_shift_) + x] = 1;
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
                                    std::span<std::uint8_t> passing) const {
  // In locals: a store to a byte could change any member.
  const int x_shift = x_shift_;
  const int y_shift = y_shift_;
  const int row_shift = row_shift_;
  const std::uint8_t* const cells = cells_.data();
  std::uint8_t* const pass = passing.data();
  const std::size_t count = passing.size();
  std::int64_t kept = 0;
  if (covers_all_) {
    // Every value has its cell in the table; the masks only keep a read inside it. Only the
    // lookups are done one event at a time: the places of the cells and the count of what passes
    // are done for a group of events at once, in a few instructions for all of them.
    constexpr std::size_t kGroup = 16;
    const std::uint32_t column_mask = (1U << row_shift) - 1;
    const std::uint32_t row_mask = row_count_ - 1;
    std::array<std::uint32_t, kGroup> places{};
    std::size_t i = 0;
    for (; i + kGroup <= count; i += kGroup) {
      for (std::size_t k = 0; k < kGroup; ++k) {
        const std::uint32_t column = xs[i + k] >> x_shift & column_mask;
        const std::uint32_t row = ys[i + k] >> y_shift & row_mask;
        places[k] = (row << row_shift) + column;
      }
      for (std::size_t k = 0; k < kGroup; ++k) pass[i + k] &= cells[places[k]];
      std::uint32_t passed = 0;
      for (std::size_t k = 0; k < kGroup; ++k) passed += pass[i + k];
      kept += passed;
    }
    for (; i < count; ++i) {
      const std::uint32_t column = xs[i] >> x_shift & column_mask;
      const std::uint32_t row = ys[i] >> y_shift & row_mask;
      pass[i] &= cells[(row << row_shift) + column];
      kept += pass[i];
    }
    return kept;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t column = xs[i] >> x_shift;
    const std::uint32_t row = ys[i] >> y_shift;
    std::uint8_t inside = 0;
    if (column < columns_ && row < rows_) [[likely]] {
      inside = Cell(column, row);
    } else {
      inside = region_.Contains(column, row) ? 1 : 0;
    }
    pass[i] &= inside;
    kept += pass[i];
  }
  return kept;
}

}  // namespace dravex
