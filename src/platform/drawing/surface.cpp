/*
 * Builds lines, wrapped text and filled areas out of the virtual primitives that a concrete
 * surface supplies. Text is wrapped first and then placed run by run between tab stops. Areas
 * become polygons that are either mixed with each other beforehand or painted one over the other.
 */
#include "platform/drawing/surface.h"

#include <cstdint>
#include <optional>

#include "platform/drawing/shapes.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {

void Surface::DrawLine(Point from, Point to, const Pen& pen) {
  DrawPolyline(Segment{from, to}, pen);
}

void Surface::DrawTextBlock(const Rect& rect, std::string_view text, const Font& font,
                            Color color) {
  const Size letter = MeasureText("H", font);
  std::int64_t width = std::int64_t{rect.right} - rect.left;
  // The program that plays a metafile brings its own fonts, so there the text gets some slack.
  std::optional<ClipScope> clip;
  if (IsMetafile()) {
    width += letter.width;
  } else {
    clip.emplace(*this, rect);
  }

  std::int64_t y = rect.top;
  for (const std::string& line : WrapText(text, font, SaturateToInt(width), *this)) {
    // A line that starts above the bottom edge is drawn in full. Only the clip, which a metafile
    // does not get, cuts off what hangs below.
    if (y >= rect.bottom) break;
    std::int64_t x = 0;
    for (const std::string& run : Split(line, '\t')) {
      const Point at{SaturateToInt(rect.left + x), SaturateToInt(y)};
      if (!run.empty()) DrawText(at, run, font, color, TextAlign::kLeft);
      // x counts from the left edge of `rect`, as in WrapText, so both find the same tab stops.
      x = NextTabStop(SaturateToInt(x + MeasureText(run, font).width), font);
    }
    y += letter.height;
  }
}

void Surface::DrawAreas(std::span<const CurveArea> areas, int baseline, Overlap overlap) {
  if (overlap == Overlap::kTransparent) FillTransparent(MixAreas(areas, baseline));
  for (const CurveArea& area : areas) {
    const std::vector<Point> polygon = PolygonOf(area.curve, baseline);
    // The default brush paints solid white under the hatch, or earlier areas would show between
    // its lines.
    if (overlap == Overlap::kOpaque && area.brush.IsHatched()) DrawPolygon(polygon, {}, kNoPen);
    DrawPolygon(polygon, overlap == Overlap::kOpaque ? area.brush : kNoBrush, {});
  }
}

}  // namespace dravex
