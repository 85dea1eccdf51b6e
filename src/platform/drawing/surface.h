#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/drawing/font.h"
#include "platform/drawing/text_measurer.h"
#include "platform/geometry.h"

namespace dravex {

class Bitmap;

// The values of PenStyle and Hatch are the stored ones.
enum class PenStyle : std::uint8_t { kSolid, kDash, kDot, kDashDot, kDashDotDot, kNone };

// The default pen is thin and black.
struct Pen {
  Color color = kBlack;
  int width = 0;  // 0 is a hairline.
  PenStyle style = PenStyle::kSolid;

  bool operator==(const Pen&) const = default;
};

enum class Hatch : std::int8_t {
  kHollow = -2,
  kSolid = -1,
  kHorizontal,
  kVertical,
  kForwardDiagonal,   // Falls to the right.
  kBackwardDiagonal,  // Rises to the right.
  kCross,
  kDiagonalCross,
};

// The default brush is solid white. What lies beneath shows between the lines of a hatch.
struct Brush {
  Color color = kWhite;
  Hatch hatch = Hatch::kSolid;

  bool IsHatched() const { return hatch >= Hatch::kHorizontal; }
  bool operator==(const Brush&) const = default;
};

inline constexpr Pen kNoPen{.style = PenStyle::kNone};
inline constexpr Brush kNoBrush{.hatch = Hatch::kHollow};

// The brush for a stored hatch number: solid unless it names a hatch.
constexpr Brush HatchedBrush(Color color, int hatch) {
  const bool known = hatch >= 0 && hatch <= static_cast<int>(Hatch::kDiagonalCross);
  return {color, known ? static_cast<Hatch>(hatch) : Hatch::kSolid};
}

enum class TextAlign : std::uint8_t { kLeft, kCenter, kRight };

// The area between a curve and a horizontal baseline below it. x never decreases along the curve.
struct CurveArea {
  std::vector<Point> curve;
  Brush brush;
};

// A polygon inside which transparent areas have one look: `fill`, then each of `hatches`.
struct MixedRegion {
  std::vector<Point> polygon;
  Color fill = kWhite;
  std::vector<Brush> hatches;
};

enum class Overlap : std::uint8_t {
  kTransparent,  // Colours mix with each other and with what lies beneath, by bitwise AND.
  kOpaque,       // Later areas cover earlier ones.
};

// Something to draw on, in page units (1/1000 inch). It has no current pen, brush or font: each
// call says how it is to look. Any coordinates are safe.
class Surface : public TextMeasurer {
 public:
  enum class Medium : std::uint8_t { kScreen, kPrinter, kBitmap, kMetafile };

  virtual Medium medium() const = 0;
  // Selection marks and other aids to editing belong on the screen alone.
  bool IsScreen() const { return medium() == Medium::kScreen; }
  bool IsPrinting() const { return medium() == Medium::kPrinter; }
  bool IsMetafile() const { return medium() == Medium::kMetafile; }

  // The size of the smallest mark that the device can make.
  virtual double UnitsPerPixel() const = 0;

  virtual void DrawPolyline(std::span<const Point> points, const Pen& pen) = 0;
  // Where the polygon crosses itself, inside and outside take turns.
  virtual void DrawPolygon(std::span<const Point> points, const Brush& brush, const Pen& pen) = 0;
  virtual void DrawRectangle(const Rect& rect, const Brush& brush, const Pen& pen) = 0;
  virtual void DrawEllipse(const Rect& rect, const Brush& brush, const Pen& pen) = 0;
  // Rectangles that share an edge leave no seam. One too small to see still marks a pixel.
  virtual void FillRects(std::span<const Rect> rects, Color color) = 0;
  // One line on a transparent background. `at` is on the top edge of the line, which turns around
  // it by the font's escapement.
  virtual void DrawText(Point at, std::string_view text, const Font& font, Color color,
                        TextAlign align) = 0;
  virtual void DrawBitmap(const Rect& rect, const Bitmap& bitmap) = 0;
  // Feedback for the screen; other media ignore it.
  virtual void InvertRect(const Rect& /*rect*/) {}

  // Confines drawing to `rect`, within the clip already in force. See ClipScope.
  virtual void PushClip(const Rect& rect) = 0;
  virtual void PopClip() = 0;

  void DrawLine(Point from, Point to, const Pen& pen = {});
  void FillRect(const Rect& rect, Color color) { FillRects({&rect, 1}, color); }
  // Word-wrapped text with tab stops, cut off at the edges of `rect`.
  void DrawTextBlock(const Rect& rect, std::string_view text, const Font& font, Color color);
  // Fills the areas down to y = `baseline` and outlines them with the default pen.
  void DrawAreas(std::span<const CurveArea> areas, int baseline, Overlap overlap);

 protected:
  // Paints the regions in order, so that what was drawn before still shows through them. Their
  // colours are already mixed with each other.
  virtual void FillTransparent(std::span<const MixedRegion> regions) = 0;
};

class ClipScope {
 public:
  ClipScope(Surface& surface, const Rect& rect) : surface_(surface) { surface_.PushClip(rect); }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;
  ~ClipScope() { surface_.PopClip(); }

 private:
  Surface& surface_;
};

}  // namespace dravex
