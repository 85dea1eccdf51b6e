/*
 * Checks the axis values typed into the graphics dialogs and words their resolution text. Both
 * validators list their fields with limits that depend on the number of channels, and
 * FirstViolation turns the first bad one into a message. An empty result means that all the values
 * are acceptable.
 */
#include "report/graph/scale_settings.h"

#include <initializer_list>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr int kMaxMinorTics = 1000;

// Both limits are inclusive.
struct Bounds {
  const char* name;
  bool automatic;
  int value;
  int lowest;
  int highest;
};

// The order of the list decides which message appears when several fields are wrong. An automatic
// field is skipped whatever its value, since the number in it was not chosen by the user.
std::optional<std::string> FirstViolation(std::initializer_list<Bounds> fields) {
  for (const Bounds& field : fields) {
    if (!field.automatic && (field.value < field.lowest || field.value > field.highest)) {
      return Format("Incorrect boundary condition: %s", field.name);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> Validate1P(const ScaleSettings& settings) {
  const AxisScale& x = settings.x;
  const int last = settings.x_resolution.channels - 1;
  // The X window is also the window of the analysis, so it must not be empty.
  const int lowest_maximum = x.auto_minimum ? 0 : SaturateToInt(std::int64_t{x.minimum} + 1);
  return FirstViolation({
      {"X Minimum", x.auto_minimum, x.minimum, 0, last},
      {"X Maximum", x.auto_maximum, x.maximum, lowest_maximum, last},
      {"X Major Tic Size", x.auto_major, x.major_tic_size, 0, last},
      {"X Num Min Tics", x.auto_minor, x.minor_tic_count, 0, kMaxMinorTics},
  });
}

std::optional<std::string> Validate2P(const ScaleSettings& settings) {
  const AxisScale& x = settings.x;
  const AxisScale& y = settings.y;
  const int nx = settings.x_resolution.channels;
  const int ny = settings.y_resolution.channels;
  // Unlike with one parameter, a maximum may equal the channel count: 64 channels allow minimums
  // from 0 to 63 and maximums from 0 to 64. Minimum and maximum are not compared with each other
  // here.
  return FirstViolation({
      {"X Minimum", x.auto_minimum, x.minimum, 0, nx - 1},
      {"X Maximum", x.auto_maximum, x.maximum, 0, nx},
      {"X Major Tic Size", x.auto_major, x.major_tic_size, 0, nx - 1},
      {"X Min Tic Number", x.auto_minor, x.minor_tic_count, 0, kMaxMinorTics},
      {"Y Minimum", y.auto_minimum, y.minimum, 0, ny - 1},
      {"Y Maximum", y.auto_maximum, y.maximum, 0, ny},
      {"Y Major Tic Size", y.auto_major, y.major_tic_size, 0, ny - 1},
      {"Y Min Tic Number", y.auto_minor, y.minor_tic_count, 0, kMaxMinorTics - 1},
  });
}

std::string DescribeResolution1P(const ScaleSettings& settings) {
  return Format("Histogram resolution is %d. Original Resolution was %d.",
                settings.x_resolution.channels, settings.x_resolution.original_channels);
}

std::string DescribeResolution2P(const ScaleSettings& settings) {
  return Format(
      "X resolution is %d. Original X Resolution was %d.\n"
      "Y resolution is %d. Original Y Resolution was %d.",
      settings.x_resolution.channels, settings.x_resolution.original_channels,
      settings.y_resolution.channels, settings.y_resolution.original_channels);
}

}  // namespace dravex
