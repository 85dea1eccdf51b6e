#pragma once

namespace dravex {

// The window and the tics of one axis of a graph. A value whose `auto_` flag is set is replaced
// whenever the graph is scaled.
struct AxisScale {
  static constexpr int kAutoMinorTics = 5;

  bool auto_minimum = true;
  int minimum = 0;
  bool auto_maximum = true;
  int maximum = 0;
  bool auto_major = true;
  int major_tic_size = 0;
  bool auto_minor = true;
  int minor_tic_count = kAutoMinorTics;

  // The window in use: the values at the two ends of the axis.
  int shown_minimum = 0;
  int shown_maximum = 0;

  // The distance between neighbouring tics; 0 or less when the axis has none.
  int TicStep() const {
    const int minor_step = minor_tic_count > 0 ? major_tic_size / minor_tic_count : 0;
    return minor_step > 0 ? minor_step : major_tic_size;
  }

  bool operator==(const AxisScale&) const = default;
};

}  // namespace dravex
