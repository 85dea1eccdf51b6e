#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "report/graph/axis_scale.h"

namespace dravex {

inline constexpr int kMaxYZoomFactor = 30;

// What "Edit 1P Graphics" and "Edit 2P Graphics" show and change.
struct ScaleSettings {
  struct Resolution {
    int channels = 0;
    std::int64_t original_channels = 0;  // Before rebinning.
  };

  AxisScale x;
  AxisScale y;
  bool smooth = false;
  int y_zoom_factor = 1;  // One parameter only.
  bool enhance = true;    // Two parameters only, as are the next two.
  bool rainbow = true;
  Resolution y_resolution;
  Resolution x_resolution;
};

// The message for the first value that is out of bounds.
std::optional<std::string> Validate1P(const ScaleSettings& settings);
std::optional<std::string> Validate2P(const ScaleSettings& settings);

std::string DescribeResolution1P(const ScaleSettings& settings);
std::string DescribeResolution2P(const ScaleSettings& settings);

}  // namespace dravex
