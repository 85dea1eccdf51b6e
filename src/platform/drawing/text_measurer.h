#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/font.h"
#include "platform/geometry.h"

namespace dravex {

// Measures text in page units. Nothing is rounded to a device's pixels, so lines break at the same
// words on screen, on paper and in a file.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;

  // The length of one line of text and the height of a line, whatever the font's escapement.
  virtual Size MeasureText(std::string_view text, const Font& font) const = 0;

 protected:
  // In page units, and small enough to be added to any position on a page.
  static Size Extent(double ems_wide, double ems_high, const Font& font);
};

// Measures with the built-in widths of the default face, and needs no display.
const TextMeasurer& StandardTextMeasurer();

// The first tab stop after `x`, in a line that starts at 0.
int NextTabStop(int x, const Font& font);

// Breaks `text` at CR LF, CR and LF, and between words where a line would be wider than `width`.
// A word that is too wide by itself gets a line of its own. Tabs stay in the lines.
std::vector<std::string> WrapText(std::string_view text, const Font& font, int width,
                                  const TextMeasurer& measurer);

}  // namespace dravex
