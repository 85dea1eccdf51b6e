#pragma once

#include <string>

#include "platform/drawing/surface.h"

namespace dravex {

// The label by which a range marker or a cursor is named and grabbed.
struct MarkerLabel {
  void Measure(const TextMeasurer& measurer);
  void MoveTo(Point corner);
  void Draw(Surface& surface, bool selected) const;
  // The part of the stored form that the two have in common: rectangle, text and colour.
  void Serialize(Archive& archive);

  std::string text;
  StyledFont style{{.height = -138, .weight = Font::kBoldWeight}, Rgb(0, 0, 255)};
  Size size;
  Rect rect;
};

// From a marker that is being dragged down to the channel axis.
void DrawGuideLine(Surface& surface, Point from, int bottom);

}  // namespace dravex
