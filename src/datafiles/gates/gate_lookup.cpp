#include "datafiles/gates/gate_lookup.h"

#include <algorithm>
#include <array>
#include <bit>

#include "datafiles/wide_vectors.h"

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
  const std::uint8_t* cells = nullptr;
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
                                                        std::span<std::uint8_t> passing) {
  constexpr std::size_t kGroup = 16;
  const int x_shift = table.x_shift;
  const int y_shift = table.y_shift;
  const int row_shift = table.row_shift;
  const std::uint32_t column_mask = (1U << row_shift) - 1;
  const std::uint32_t row_mask = table.row_mask;
  const std::uint8_t* const cells = table.cells;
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
    // Four at a time by hand: the compiler keeps a loop of single lookups.
    for (std::size_t k = 0; k < kGroup; k += 4) {
      const std::uint8_t a = cells[places[k]];
      const std::uint8_t b = cells[places[k + 1]];
      const std::uint8_t c = cells[places[k + 2]];
      const std::uint8_t d = cells[places[k + 3]];
      pass[i + k] &= a;
      pass[i + k + 1] &= b;
      pass[i + k + 2] &= c;
      pass[i + k + 3] &= d;
    }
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

std::int64_t KeepInsideNarrow(const CoveredTable& table, const std::uint32_t* xs,
                              const std::uint32_t* ys, std::span<std::uint8_t> passing) {
  return KeepInsideIn(table, xs, ys, passing);
}

DRAVEX_WIDE_VECTORS std::int64_t KeepInsideWide(const CoveredTable& table, const std::uint32_t* xs,
                                                const std::uint32_t* ys,
                                                std::span<std::uint8_t> passing) {
  return KeepInsideIn(table, xs, ys, passing);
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
  if (covers_all_) {
    const CoveredTable table{.cells = cells_.data(),
                             .x_shift = x_shift_,
                             .y_shift = y_shift_,
                             .row_shift = row_shift_,
                             .row_mask = row_count_ - 1};
    return HasWideVectors() ? KeepInsideWide(table, xs, ys, passing)
                            : KeepInsideNarrow(table, xs, ys, passing);
  }
  std::int64_t kept = 0;
  for (std::size_t i = 0; i < passing.size(); ++i) {
    const std::uint32_t column = xs[i] >> x_shift_;
    const std::uint32_t row = ys[i] >> y_shift_;
    std::uint8_t inside = 0;
    if (column < columns_ && row < rows_) [[likely]] {
      inside = Cell(column, row);
    } else {
      inside = region_.Contains(column, row) ? 1 : 0;
    }
    passing[i] &= inside;
    kept += passing[i];
  }
  return kept;
}

}  // namespace dravex
