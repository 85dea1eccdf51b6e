#pragma once

#include <functional>
#include <optional>

#include "platform/drawing/bitmap.h"
#include "platform/drawing/surface.h"

namespace dravex {

inline constexpr int kDefaultPixelsPerInch = 96;

// The screen as drawing code needs it between two repaints: its fonts, its resolution, and
// bitmaps that look like it.
class Display : public TextMeasurer {
 public:
  // kDefaultPixelsPerInch when there is no screen.
  virtual int PixelsPerInch() const = 0;

  // What `draw` draws inside `frame`, on white. Nothing when the frame is empty or too large.
  virtual std::optional<Bitmap> Render(const Rect& frame,
                                       const std::function<void(Surface&)>& draw) const = 0;
};

}  // namespace dravex
