#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "datafiles/gates/analysis_region.h"

namespace dravex {

// A gate's region over the cells of its plot, one bit a cell, so that the test of an event is a
// lookup: its two values, without the low bits that the plot drops, give the bit.
class GateLookup {
 public:
  // `x_top` and `y_top` are the largest values that the two parameters take. A plot too large
  // for a table leaves the cells beyond it to the region itself.
  GateLookup(CAnalysisRegion region, int x_shift, int y_shift, std::uint32_t x_top,
             std::uint32_t y_top);

  bool Contains(std::uint32_t x, std::uint32_t y) const;

  // Clears the entries of `passing` whose event (xs[i], ys[i]) lies outside, and returns how many
  // stay set. No value may be above its top.
  std::int64_t KeepInside(const std::uint32_t* xs, const std::uint32_t* ys,
                          std::span<std::uint8_t> passing) const;

 private:
  using Word = std::uint64_t;
  static constexpr std::uint32_t kWordBits = 64;

  CAnalysisRegion region_;
  int x_shift_;
  int y_shift_;
  std::uint32_t columns_;  // Of the table; cells at or beyond it ask the region.
  std::uint32_t rows_;
  bool covers_all_;  // Whether the table has a cell for every value up to the tops.
  std::uint32_t words_per_row_;
  std::vector<Word> bits_;
};

}  // namespace dravex
