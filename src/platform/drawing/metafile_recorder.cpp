/*
 * Turns drawing calls on a Surface into the records of a Windows metafile. RecordMetafile hands
 * the caller's draw function a recorder that has already written the window mapping, and takes the
 * finished bits once the function returns. Filled shapes select a brush and a pen before adding
 * their own record, with coordinates scaled and clamped to 16 bits. The recorder mirrors what a
 * player has selected, so objects and text colours are written when they change; PopClip makes it
 * forget that. Curves are also kept until the next transparent fill, which draws them again.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/drawing/bitmap.h"
#include "platform/drawing/little_endian.h"
#include "platform/drawing/metafile.h"
#include "platform/drawing/metafile_format.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/surface.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

using wmf::Function;
using wmf::Words;

constexpr double kPictureUnitsPerUnit = double{wmf::kUnitsPerInch} / kUnitsPerInch;
constexpr double kLargestWindow = 30'000;  // Coordinates have 16 bits.
// Point counts and text lengths go into 16-bit fields too, so both limits stay below what those
// can hold.
constexpr std::size_t kMostPoints = 16'000;
constexpr std::size_t kMostCharacters = 16'000;

// Leaves out -32,768, so that a result can be negated and still fit 16 bits.
int Clamp16(int value) { return std::clamp(value, -INT16_MAX, INT16_MAX); }

Bytes WithColor(Bytes parameters, Color color) {
  Append32(parameters, color & kWhite);
  return parameters;
}

// Writes the records of what is drawn on it, in 1/100 mm from the frame's top left corner.
class MetafileRecorder final : public Surface {
 public:
  MetafileRecorder(const Rect& frame, const TextMeasurer& measurer)
      : frame_(frame), measurer_(measurer) {
    const double width = static_cast<double>(frame.right) - frame.left;
    const double height = static_cast<double>(frame.bottom) - frame.top;
    // A large frame gets a coarser scale: one that is 60,000 units wide is held to at most 0.5,
    // which keeps its window within 30,000. The 1.0 keeps an empty frame from dividing by zero.
    scale_ = std::min(kPictureUnitsPerUnit, kLargestWindow / std::max({width, height, 1.0}));
    // The extents ignore that reduction, so the picture keeps its real size even when its
    // coordinates are coarser.
    metafile_.x_extent = TruncateToInt(width * kPictureUnitsPerUnit);
    metafile_.y_extent = TruncateToInt(height * kPictureUnitsPerUnit);
    metafile_.mapping_mode = Metafile::kAnisotropicMapping;

    writer_.Add(Function::kSetMappingMode, Words({Metafile::kAnisotropicMapping}));
    writer_.Add(Function::kSetWindowOrigin, Words({0, 0}));
    // The height goes before the width in this record. An empty frame still gets a window of 1 by
    // 1, since an extent of 0 gives no usable mapping.
    writer_.Add(Function::kSetWindowExtent, Words({std::max(TruncateToInt(height * scale_), 1),
                                                   std::max(TruncateToInt(width * scale_), 1)}));
    writer_.Add(Function::kSetBackgroundMode, Words({wmf::kTransparentBackground}));
    writer_.Add(Function::kSetTextAlign, Words({wmf::kAlignBaseline}));
  }

  // Moves the metafile out, so this can be called just once, after all drawing.
  Metafile Finish() {
    metafile_.bits = writer_.Finish(kSlots);
    return std::move(metafile_);
  }

  Medium medium() const override { return Medium::kMetafile; }
  double UnitsPerPixel() const override { return 1.0 / scale_; }
  Size MeasureText(std::string_view text, const Font& font) const override {
    return measurer_.MeasureText(text, font);
  }

  void DrawPolyline(std::span<const Point> points, const Pen& pen) override {
    Stroke(points, pen);
    // A line of two points is not kept, so a later transparent fill does not bring it back.
    if (points.size() > 2) curves_.push_back({{points.begin(), points.end()}, pen});
  }

  void DrawPolygon(std::span<const Point> points, const Brush& brush, const Pen& pen) override {
    // AddPoints divides by the number of points less one, so a single point must not reach it.
    if (points.size() < 2) return;
    Prepare(points, brush, pen);
    AddPoints(Function::kPolygon, points);
  }

  void DrawRectangle(const Rect& rect, const Brush& brush, const Pen& pen) override {
    Prepare(CornersOf(rect), brush, pen);
    writer_.Add(Function::kRectangle, Edges(rect));
  }

  void DrawEllipse(const Rect& rect, const Brush& brush, const Pen& pen) override {
    Prepare(EllipseOf(rect), brush, pen);
    writer_.Add(Function::kEllipse, Edges(rect));
  }

  // As polygons, since players leave out the last row and column of a rectangle without a pen.
  void FillRects(std::span<const Rect> rects, Color color) override {
    for (const Rect& rect : rects) DrawPolygon(CornersOf(rect), {color}, kNoPen);
  }

  // Players agree best on text that is placed by the start of its baseline.
  void DrawText(Point at, std::string_view text, const Font& font, Color color,
                TextAlign align) override {
    const std::string stored = ToWindows1252(Truncate(text, kMostCharacters));
    if (stored.empty()) return;
    // Centred text that is 200 wide starts 100 before its anchor. The given point is at the top of
    // the text, so the start also moves down by the ascent, both turned with the font.
    const double along = -MeasureText(text, font).width * ShareBeforeAnchor(align);
    const Point start = MoveWithText(at, font, along, font.EmSize() * Font::kAscentPerEm);
    SelectFont(font);
    // An unset text_color_ differs from every colour, so the first text, and the first after a
    // PopClip, writes its own.
    if (color != text_color_) writer_.Add(Function::kSetTextColor, WithColor({}, color));
    text_color_ = color;
    Bytes parameters = Words({Y(start.y), X(start.x), SizeOf(stored), 0});
    Append(parameters, AsBytes(stored));
    writer_.Add(Function::kExtendedText, parameters);
  }

  void DrawBitmap(const Rect& rect, const Bitmap& bitmap) override {
    Bytes parameters;
    Append32(parameters, wmf::kCopySource);
    // The size is the difference of the rounded edges, so bitmaps that share an edge meet without
    // a gap. Two clamped edges can be 65,534 apart, hence the second clamp.
    Append(parameters,
           Words({0, bitmap.height(), bitmap.width(), 0, 0, Clamp16(Y(rect.bottom) - Y(rect.top)),
                  Clamp16(X(rect.right) - X(rect.left)), Y(rect.top), X(rect.left)}));
    Append(parameters, WriteDib(bitmap));
    writer_.Add(Function::kStretchDib, parameters);
  }

  // Clips nest: each call saves the state first, and the -1 in PopClip restores the one saved
  // last.
  void PushClip(const Rect& rect) override {
    writer_.Add(Function::kSaveState);
    writer_.Add(Function::kIntersectClip, Edges(rect));
  }

  void PopClip() override {
    writer_.Add(Function::kRestoreState, Words({-1}));
    // That also brought back the selections of before, which may have been deleted since.
    for (Selection& selection : selections_) selection.definition.clear();
    text_color_.reset();
  }

 private:
  enum Kind : std::uint8_t { kPen, kBrush, kFont, kKinds };
  // One of each kind, and the one that is about to replace it.
  static constexpr int kSlots = kKinds + 1;

  struct Selection {
    // Empty while the player's selection is unknown, which makes the next Select create a new
    // object. The slot stays taken even then, until that object replaces it; -1 means that none
    // was created yet.
    Bytes definition;
    int slot = -1;
  };
  struct Curve {
    std::vector<Point> points;
    Pen pen;
  };

  // Many players ignore the mix mode. For them the colours come mixed and the curves beneath are
  // drawn again; where the mode is honoured, neither changes anything.
  void FillTransparent(std::span<const MixedRegion> regions) override {
    writer_.Add(Function::kSetMixMode, Words({wmf::kMixAnd}));
    for (const MixedRegion& region : regions) {
      // White leaves the page as it is under AND, but a player that ignores the mode would paint
      // over what lies beneath.
      if (region.fill != kWhite) DrawPolygon(region.polygon, {region.fill}, kNoPen);
      for (const Brush& hatch : region.hatches) DrawHatch(region.polygon, hatch);
    }
    // After the fills, which could otherwise cover the curves, and before the mode goes back to
    // copying.
    for (const Curve& curve : curves_) Stroke(curve.points, curve.pen);
    curves_.clear();
    writer_.Add(Function::kSetMixMode, Words({wmf::kMixCopy}));
  }

  int Length(double length) const { return Clamp16(RoundHalfAway(length * scale_)); }
  int X(double x) const { return Length(x - frame_.left); }
  int Y(double y) const { return Length(y - frame_.top); }
  Bytes Edges(const Rect& rect) const {
    return Words({Y(rect.bottom), X(rect.right), Y(rect.top), X(rect.left)});
  }

  // Needs at least two points. A list that is too long is thinned evenly and keeps both ends: of
  // 32,000 points 16,000 are written, the second from index 31,999 / 15,999 = 2 and the last from
  // 31,999. Within the limit each index maps to itself.
  void AddPoints(Function function, std::span<const Point> points) {
    const std::size_t count = std::min(points.size(), kMostPoints);
    Bytes parameters;
    Append16(parameters, count);
    for (std::size_t i = 0; i < count; ++i) {
      const Point point = points[i * (points.size() - 1) / (count - 1)];
      Append16(parameters, X(point.x));
      Append16(parameters, Y(point.y));
    }
    writer_.Add(function, parameters);
  }

  // Splits a long line instead of thinning it. Neighbouring parts share a point, so no gap opens:
  // 20,000 points become one record of 16,000 and one of 4,001. The single point left over ends
  // the loop.
  void Stroke(std::span<const Point> points, const Pen& pen) {
    SelectPen(pen);
    while (points.size() >= 2) {
      const std::size_t count = std::min(points.size(), kMostPoints);
      AddPoints(Function::kPolyline, points.first(count));
      points = points.subspan(count - 1);
    }
  }

  void DrawHatch(std::span<const Point> polygon, const Brush& brush) {
    for (const Segment& line : HatchLines(polygon, brush.hatch)) Stroke(line, {brush.color});
  }

  // Draws a shape's hatch, and selects what the record of the shape itself will use.
  void Prepare(std::span<const Point> outline, const Brush& brush, const Pen& pen) {
    // The hatch lines select a pen of their own, so they must come before SelectPen below. The
    // shape's brush is then hollow, or its fill would cover them.
    if (brush.IsHatched()) DrawHatch(outline, brush);
    const int style = brush.hatch == Hatch::kSolid ? wmf::kSolidBrush : wmf::kHollowBrush;
    Bytes definition = WithColor(Words({style}), brush.color);
    Append16(definition, 0);
    Select(kBrush, Function::kCreateBrush, std::move(definition));
    SelectPen(pen);
  }

  void SelectPen(const Pen& pen) {
    // A width of 0 asks for the thinnest line a player can draw, so a pen that rounds to 0 still
    // shows.
    const int width = Length(std::max(pen.width, 0));
    Select(kPen, Function::kCreatePen,
           WithColor(Words({static_cast<int>(pen.style), width, 0}), pen.color));
  }

  void SelectFont(const Font& font) {
    constexpr int kFullTurn = 3600;
    const int angle = font.escapement % kFullTurn;
    // A negative height means the size of the characters themselves, without the space above them.
    // A height of 0 would ask for a default size, hence at least 1.
    Bytes definition = Words(
        {-std::max(Length(font.EmSize()), 1), 0, angle, angle, std::clamp(font.weight, 0, 1000)});
    // The character set is always 0, which is that of the recorded text.
    Append(definition, std::array<std::uint8_t, 8>{font.italic, font.underline, font.strike_out, 0,
                                                   0, 0, 0, font.pitch_and_family});
    // One byte less than the field, so the zeros that fill it up also end the name.
    std::string face = ToWindows1252(Truncate(font.face, Font::kFaceBytes - 1));
    face.resize(Font::kFaceBytes);
    Append(definition, AsBytes(face));
    Select(kFont, Function::kCreateFont, std::move(definition));
  }

  // A player puts a new object into its lowest free slot.
  void Select(Kind kind, Function create, Bytes definition) {
    Selection& selection = selections_.at(kind);
    if (selection.definition == definition) return;
    // The old object keeps its slot until the new one is selected, since an object in use must not
    // be deleted. From the start, a brush takes slot 0 and a pen slot 1; a second brush takes 2
    // and frees 0, which the next pen gets. Three kinds and one newcomer fit into kSlots.
    int slot = 0;
    while (std::ranges::find(selections_, slot, &Selection::slot) != selections_.end()) ++slot;
    writer_.Add(create, definition);
    writer_.Add(Function::kSelectObject, Words({slot}));
    if (selection.slot >= 0) writer_.Add(Function::kDeleteObject, Words({selection.slot}));
    selection = {std::move(definition), slot};
  }

  Rect frame_;
  const TextMeasurer& measurer_;
  double scale_ = 1.0;
  Metafile metafile_;
  wmf::RecordWriter writer_;
  std::array<Selection, kKinds> selections_;
  std::optional<Color> text_color_;
  std::vector<Curve> curves_;  // Since the last transparent areas.
};

}  // namespace

Metafile RecordMetafile(const Rect& frame, const TextMeasurer& measurer,
                        const std::function<void(Surface&)>& draw) {
  MetafileRecorder recorder(frame, measurer);
  // The recorder ends with this call, so the function must not keep the reference.
  draw(recorder);
  return recorder.Finish();
}

}  // namespace dravex
