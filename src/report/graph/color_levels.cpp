/*
 * Turns counts into colours for a two-parameter plot. Colors() builds a table with one colour for
 * each level, and LevelOf() gives an index into such a table. Both depend on the same count, which
 * must be at least 2 because Colors() divides by count - 1.
 */
#include "report/graph/color_levels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr std::array kRainbow = {Rgb(255, 0, 0), Rgb(0, 255, 0),   Rgb(0, 255, 255),
                                 Rgb(0, 0, 255), Rgb(255, 0, 255), Rgb(255, 255, 0)};

// Rises steeply at first and then flattens; both ends stay put. With last = 29, level 1 becomes 5
// (from 5.27) and level 5 becomes 18 (from 18.39).
int EnhancedLevel(int level, int last) {
  constexpr double kRate = 0.2;
  const double exact = (1.0 - std::exp(-kRate * level)) / (1.0 - std::exp(-kRate * last)) * last;
  return TruncateToInt(std::ceil(exact - 0.5));  // Halves go down.
}

Color Gradient(Color from, Color to, int level, int last) {
  const auto blend = [&](int (*channel)(Color)) {
    return channel(from) + level * (channel(to) - channel(from)) / last;
  };
  return Rgb(blend(RedOf), blend(GreenOf), blend(BlueOf));
}

}  // namespace

std::vector<Color> ColorLevels::Colors() const {
  const int last = count - 1;
  std::vector<Color> colors;
  for (int i = 0; i <= last; ++i) {
    const int level = enhance ? EnhancedLevel(i, last) : i;
    // The outer colours get half a band. With 30 plain levels, 0 to 2 are red and 3 to 8 green,
    // since 5 * 3 / 29 = 0.52 rounds to 1.
    const int band = RoundHalfAway((SizeOf(kRainbow) - 1.0) * level / last);
    colors.push_back(rainbow ? kRainbow.at(static_cast<std::size_t>(band))
                             : Gradient(start_color, end_color, level, last));
  }
  return colors;
}

int ColorLevels::LevelOf(int cell_count, int lowest, int highest) const {
  // A divisor of 2 with counts from 0 to 100 gives a span of 50, so a cell of 25 gets level 14 of
  // 29, and cells from 50 up share the last. The lower bound of 1 keeps the division valid when
  // the divisor pulls the end down to the lowest count.
  const std::int64_t span = std::max<std::int64_t>(std::int64_t{highest} / divisor - lowest, 1);
  const std::int64_t level = (std::int64_t{cell_count} - lowest) * (count - 1) / span;
  // Edge cells take no part in the range of counts, and may lie below it.
  return static_cast<int>(std::clamp<std::int64_t>(level, 0, count - 1));
}

}  // namespace dravex
