#pragma once

#include <vector>

#include "platform/geometry.h"

namespace dravex {

// The colour scale of a two-parameter plot.
struct ColorLevels {
  static constexpr int kMinCount = 2;
  static constexpr int kMaxCount = 4096;
  static constexpr int kMaxDivisor = 20;

  bool rainbow = true;  // Otherwise a gradient from the start colour to the end colour.
  bool enhance = true;  // Spends most of the colours on the low counts.
  int count = 30;
  int divisor = 1;  // The scale ends at the highest count divided by this.
  Color start_color = Rgb(0, 0, 255);
  Color end_color = Rgb(255, 255, 0);

  // One for each level.
  std::vector<Color> Colors() const;
  // The level of a cell, in a plot whose counts run from `lowest` to `highest`.
  int LevelOf(int cell_count, int lowest, int highest) const;
};

}  // namespace dravex
