#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "datafiles/gates/analysis_region.h"

namespace dravex {

inline constexpr std::size_t kBitsPerWord = 32;

// Bit `place` of the table, 0 or 1; the processor's shift takes the place within the word alone.
inline std::uint32_t BitAt(const std::uint32_t* words, std::uint32_t place) {
  return words[place / kBitsPerWord] >> (place % kBitsPerWord) & 1U;
}

// A gate's region over the cells of its plot, so that the test of an event is a lookup: its two
// values, without the low bits that the plot drops, give the cell. The table holds a bit a cell,
// so that the tables of three gates take a few kilobytes of the processor's first-level cache,
// beside the plots that are counted in the same pass; its rows and columns are powers of two, so
// that a cell's place is two shifts and an addition, and masking them keeps every read inside
// the table.
class GateLookup {
 public:
  // `x_top` and `y_top` are the largest values that the two parameters take. A plot too large
  // for a table leaves the cells beyond it to the region itself.
  GateLookup(CAnalysisRegion region, int x_shift, int y_shift, std::uint32_t x_top,
             std::uint32_t y_top);

  bool Contains(std::uint32_t x, std::uint32_t y) const;

  // Sets each entry of `passing` to that of `before` where the event (xs[i], ys[i]) lies inside,
  // to 0 elsewhere, and returns how many are set. No value may be above its top.
  std::int64_t KeepInside(const std::uint32_t* xs, const std::uint32_t* ys,
                          const std::uint8_t* before, std::span<std::uint8_t> passing) const;

 private:
  std::uint32_t Cell(std::uint32_t column, std::uint32_t row) const {
    return BitAt(words_.data(), (row << row_shift_) + column);
  }

  CAnalysisRegion region_;
  int x_shift_;
  int y_shift_;
  std::uint32_t columns_;  // Of the plot that the table holds; cells beyond it ask the region.
  std::uint32_t rows_;
  bool covers_all_;          // Whether the table has a cell for every value up to the tops.
  int row_shift_;            // The table's rows are 2^row_shift_ long,
  std::uint32_t row_count_;  // and there are a power of two of them.
  std::vector<std::uint32_t> words_;
};

}  // namespace dravex
