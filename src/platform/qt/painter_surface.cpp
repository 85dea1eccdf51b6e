/*
 * Turns drawing calls in page units into QPainter calls in the device's own pixels. The
 * constructor cancels the painter's transform, and the Map functions apply the saved one instead,
 * rounding to whole pixels where the device is a raster. Lines, polygons, ellipses, text and
 * bitmaps go through Paint, which draws them at once and, on devices without pixels, also records
 * them in marks_. FillTransparent ANDs colours directly on a raster and elsewhere replays those
 * marks in mixed colours. Calls to PushClip and PopClip must pair up, as they share the painter's
 * stack of saved states.
 */
#include "platform/qt/painter_surface.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include "platform/drawing/shapes.h"
#include "platform/qt/convert.h"
#include "platform/qt/qt_display.h"

namespace dravex {
namespace {

constexpr double kHairlineOnPaper = 5.0;  // In page units.
constexpr double kFarthest = 1e6;         // In pixels; Qt's rasterizer counts in fixed point.

Qt::PenStyle ToQtStyle(PenStyle style) {
  // The value of PenStyle is the index, so the table must keep the order of that enum; at() throws
  // for a value past its end.
  constexpr std::array kStyles = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                  Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
  return kStyles.at(static_cast<std::size_t>(style));
}

// A brush that is not solid gives no fill here; its lines are drawn by DrawHatch.
QBrush SolidPart(const Brush& brush, Color mask) {
  return brush.hatch == Hatch::kSolid ? QBrush(ToQColor(brush.color & mask)) : QBrush(Qt::NoBrush);
}

QRectF Widened(const QRectF& rect, double by) { return rect.adjusted(-by, -by, by, by); }

// The image shares its data until the painter writes to it, so a recorded picture stays unmixed
// for later replays. A white mask changes nothing and costs no copy.
QImage Masked(QImage image, Color mask) {
  if (mask != kWhite) {
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.fillRect(image.rect(), ToQColor(mask));
  }
  return image;
}

}  // namespace

// The saved transform must be read before the body resets the painter. The scale is taken from the
// horizontal axis alone and used for both, so the two must match in size.
PainterSurface::PainterSurface(QPainter& painter, Medium medium)
    : painter_(painter),
      medium_(medium),
      to_device_(painter.deviceTransform()),
      scale_(std::abs(to_device_.m11())),
      screen_pixel_(std::max(std::round(painter.device()->devicePixelRatio()), 1.0)),
      has_pixels_(painter.paintEngine()->type() == QPaintEngine::Raster) {
  painter_.save();
  // From here on the painter counts in the device's own pixels, whatever their density.
  painter_.resetTransform();
  // What remains after the reset is the device's pixel ratio. At a ratio of 2 the inverse scales
  // by 0.5, and one unit is then one physical pixel.
  painter_.setWorldTransform(painter_.deviceTransform().inverted());
  painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                          QPainter::LosslessImageRendering);
}

// Matches the save() in the constructor. A clip that is still pushed would make this restore the
// state from before that clip instead.
PainterSurface::~PainterSurface() { painter_.restore(); }

Size PainterSurface::MeasureText(std::string_view text, const Font& font) const {
  // Measured without the painter, so that text takes the same room in page units on every device.
  return QtDisplay().MeasureText(text, font);
}

double PainterSurface::PenWidth(const Pen& pen) const {
  const double width = std::min(pen.width * scale_, kFarthest);
  // On a raster the width is a whole number of pixels, at least one: 0.4 becomes 1 and 2.6 becomes
  // 3. Elsewhere it may be a fraction but not thinner than the hairline.
  if (has_pixels_) return std::max(std::round(width), 1.0);
  return std::max(width, kHairlineOnPaper * scale_);
}

QPen PainterSurface::ToQPen(const Pen& pen, Color mask) const {
  const double width = PenWidth(pen);
  // A round cap on a thin line only blurs its last pixel.
  const Qt::PenCapStyle cap = has_pixels_ && width <= 2.0 ? Qt::SquareCap : Qt::RoundCap;
  return {ToQColor(pen.color & mask), width, ToQtStyle(pen.style), cap, Qt::RoundJoin};
}

QPointF PainterSurface::Map(Point point) const {
  const QPointF mapped = to_device_.map(QPointF(point.x, point.y));
  return {std::clamp(mapped.x(), -kFarthest, kFarthest),
          std::clamp(mapped.y(), -kFarthest, kFarthest)};
}

// Where there are pixels, the edges lie between them.
QRectF PainterSurface::Map(const Rect& rect) const {
  const QPointF from = Map(rect.TopLeft());
  const QPointF to = Map(rect.BottomRight());
  // The corners are rounded, not the size, so rectangles that share an edge still meet: one from
  // 10.4 to 20.6 covers 10 to 21, and its neighbour starts at 21.
  return (has_pixels_ ? QRectF(from.toPoint(), to.toPoint()) : QRectF(from, to)).normalized();
}

// Upright pieces are moved onto the pixels: those of a figure that has no others, such as a tic or
// a frame, and those that run along the bottom of a curve, where they meet the axis.
QPolygonF PainterSurface::Map(std::span<const Point> points, const Pen& pen) const {
  const auto slants = [](Point a, Point b) { return a.x != b.x && a.y != b.y; };
  const bool upright = std::ranges::adjacent_find(points, slants) == points.end();
  const int bottom = BoundsOf(points).bottom;
  // A pen of odd width must be centred in a pixel, one of even width on an edge. At 10.3, a pen 1
  // wide goes to 10.5 and fills row 10; one 2 wide goes to 10 and fills rows 9 and 10.
  const bool odd = pen.style != PenStyle::kNone && std::fmod(PenWidth(pen), 2.0) == 1.0;
  const auto snap = [odd](double v) { return odd ? std::floor(v) + 0.5 : std::round(v); };

  QPolygonF polygon;
  polygon.reserve(std::ssize(points));
  // Device y grows downwards, so no point of a curve may exceed this value. If the bottom maps to
  // 99.6 and the pen is 1 wide, the floor is 99.5, and a point at 99.55 is lifted to it. A single
  // slanting line has two points and keeps its exact ends.
  const double floor = snap(Map(Point{0, bottom}).y());
  for (const Point point : points) {
    QPointF mapped = Map(point);
    if (has_pixels_ && upright) {
      mapped = {snap(mapped.x()), snap(mapped.y())};
    } else if (has_pixels_ && points.size() > 2) {
      mapped.setY(point.y == bottom ? floor : std::min(mapped.y(), floor));
    }
    polygon.append(mapped);
  }
  return polygon;
}

// A white mask leaves colours as they are, so the first call is the normal drawing. The painting
// may be called again much later, so it must hold copies of what it draws. The clip is stored with
// it because PopClip may have removed it by then.
void PainterSurface::Paint(const QRectF& bounds, Painting painting) {
  painting(kWhite);
  if (has_pixels_) return;
  const auto clip = clips_.empty() ? std::nullopt : std::optional(clips_.back());
  marks_.push_back({bounds, clip, std::move(painting)});
}

void PainterSurface::DrawPolyline(std::span<const Point> points, const Pen& pen) {
  if (points.size() < 2) return;
  const QPolygonF line = Map(points, pen);
  // These bounds serve to skip marks that cannot touch a region, so they may be too large but not
  // too small. Half the pen lies outside the line; the whole width leaves room for caps as well.
  Paint(Widened(line.boundingRect(), PenWidth(pen)), [this, line, pen](Color mask) {
    painter_.setPen(ToQPen(pen, mask));
    painter_.drawPolyline(line);
  });
}

void PainterSurface::DrawHatch(std::span<const Point> polygon, const Brush& brush) {
  for (const Segment& line : HatchLines(polygon, brush.hatch)) DrawPolyline(line, {brush.color});
}

void PainterSurface::DrawPolygon(std::span<const Point> points, const Brush& brush,
                                 const Pen& pen) {
  if (points.size() < 2) return;
  // Drawn first, so that the outline covers the ends of the hatch lines.
  if (brush.IsHatched()) DrawHatch(points, brush);
  const QPolygonF polygon = Map(points, pen);
  Paint(Widened(polygon.boundingRect(), PenWidth(pen)), [this, polygon, brush, pen](Color mask) {
    painter_.setPen(ToQPen(pen, mask));
    painter_.setBrush(SolidPart(brush, mask));
    painter_.drawPolygon(polygon);
  });
}

void PainterSurface::DrawRectangle(const Rect& rect, const Brush& brush, const Pen& pen) {
  DrawPolygon(CornersOf(rect), brush, pen);
}

void PainterSurface::DrawEllipse(const Rect& rect, const Brush& brush, const Pen& pen) {
  if (brush.IsHatched()) DrawHatch(EllipseOf(rect), brush);
  const QRectF box = Map(CornersOf(rect), pen).boundingRect();
  Paint(Widened(box, PenWidth(pen)), [this, box, brush, pen](Color mask) {
    painter_.setPen(ToQPen(pen, mask));
    painter_.setBrush(SolidPart(brush, mask));
    painter_.drawEllipse(box);
  });
}

void PainterSurface::FillRects(std::span<const Rect> rects, Color color) {
  const QColor fill = ToQColor(color);
  QPainterPath path;
  // With this rule overlapping rectangles stay filled; the default one would leave holes where two
  // overlap.
  path.setFillRule(Qt::WindingFill);
  for (const Rect& rect : rects) {
    QRectF box = Map(rect);
    // A thin rectangle can round to no width at all. It is widened to one logical pixel, which is
    // 2 device pixels at a ratio of 2.
    if (box.width() < 1.0) box.setWidth(screen_pixel_);
    if (box.height() < 1.0) box.setHeight(screen_pixel_);
    if (has_pixels_) {
      painter_.fillRect(box.toRect(), fill);
    } else {
      path.addRect(box);  // As one path, so that a viewer shows no seams.
    }
  }
  if (path.isEmpty()) return;
  Paint(path.boundingRect(),
        [this, path, color](Color mask) { painter_.fillPath(path, ToQColor(color & mask)); });
}

void PainterSurface::DrawText(Point at, std::string_view text, const Font& font, Color color,
                              TextAlign align) {
  const QFont outline = ToOutlineFont(font);
  const QFontMetricsF metrics(outline);
  const QString line = ToQt(text);
  // Left-aligned text on a raster needs no width, neither for its start nor for a recorded mark,
  // and skips the measuring.
  const bool needs_width = align != TextAlign::kLeft || !has_pixels_;
  const double width = needs_width ? metrics.horizontalAdvance(line) : 0.0;
  // Takes the large outline font down to the wanted size: an em of 200 units at a scale of 0.1 is
  // 20 pixels, and with an outline of 1000 pixels the factor is 0.02.
  const double size = font.EmSize() * scale_ / outline.pixelSize();

  QTransform turn;
  // The escapement is in tenths of a degree, anticlockwise, while Qt turns clockwise. So 900
  // becomes -90, and the text runs upwards.
  turn.rotate(-font.escapement / 10.0).scale(size, size);
  // The anchor is at the top of the line, but Qt draws from the baseline. The offset goes through
  // the same turn, so it also holds for slanting text: unturned, an ascent of 900 at a factor of
  // 0.02 puts the baseline 18 pixels below the anchor.
  QPointF start = Map(at) + turn.map(QPointF(-width * ShareBeforeAnchor(align), metrics.ascent()));
  if (has_pixels_) start = start.toPoint();
  const QTransform placement = turn * QTransform::fromTranslate(start.x(), start.y());
  const QRectF bounds(0.0, -metrics.ascent(), width, metrics.height());

  Paint(placement.mapRect(Widened(bounds, metrics.descent())),
        [this, outline, line, placement, color](Color mask) {
          const QTransform device = painter_.worldTransform();
          painter_.setWorldTransform(placement, true);
          painter_.setFont(outline);
          painter_.setPen(ToQColor(color & mask));
          painter_.drawText(QPointF(), line);
          // Other paintings count in device pixels and rely on finding that transform again.
          painter_.setWorldTransform(device);
        });
}

void PainterSurface::DrawBitmap(const Rect& rect, const Bitmap& bitmap) {
  const QRectF box = Map(rect);
  if (box.isEmpty()) return;
  // The view borrows the bitmap's pixels. A recorded mark outlives this call, so it needs a copy
  // of its own.
  QImage image = has_pixels_ ? ViewAsQImage(bitmap) : ViewAsQImage(bitmap).copy();
  // Filtering while drawing would skip pixels of a picture that is shown much smaller.
  if (has_pixels_ && 2 * box.width() < image.width() && 2 * box.height() < image.height()) {
    image = image.scaled(box.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  painter_.setRenderHint(QPainter::SmoothPixmapTransform);
  Paint(box, [this, box, image](Color mask) { painter_.drawImage(box, Masked(image, mask)); });
}

void PainterSurface::InvertRect(const Rect& rect) {
  if (!IsScreen()) return;
  // The difference from white turns 0 into 255 and 200 into 55. Inverting the same rectangle again
  // brings the old colours back.
  painter_.setCompositionMode(QPainter::CompositionMode_Difference);
  painter_.fillRect(Map(rect), Qt::white);
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void PainterSurface::PushClip(const Rect& rect) {
  const QRectF clip = Map(rect);
  // Each entry is already cut down by those below it, so the last one alone is the full clip that
  // Paint records.
  clips_.push_back(clips_.empty() ? clip : clip & clips_.back());
  painter_.save();
  painter_.setClipRect(clip, painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void PainterSurface::PopClip() {
  // There must be a clip to pop, as pop_back() on an empty vector is undefined.
  clips_.pop_back();
  painter_.restore();
}

void PainterSurface::FillTransparent(std::span<const MixedRegion> regions) {
  if (!has_pixels_) {
    // Counted once before the first region, so that the fills recorded during this loop are not
    // repainted inside the regions that follow.
    const std::size_t marks_beneath = marks_.size();
    for (const MixedRegion& region : regions) FillByRepainting(region, marks_beneath);
    return;
  }
  // A pixel is ANDed wholly or not at all. The outlines that follow smooth the edges.
  painter_.save();
  painter_.setRenderHint(QPainter::Antialiasing, false);
  // Yellow (255, 255, 0) over cyan (0, 255, 255) gives green (0, 255, 0). The mode applies to the
  // hatch lines too.
  painter_.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  for (const MixedRegion& region : regions) {
    DrawPolygon(region.polygon, {region.fill}, kNoPen);
    for (const Brush& hatch : region.hatches) DrawHatch(region.polygon, hatch);
  }
  painter_.restore();
}

void PainterSurface::FillByRepainting(const MixedRegion& region, std::size_t marks_beneath) {
  // The fill covers the region first, as it would look on white paper. The earlier marks are then
  // drawn over it with their colours ANDed with the fill: a blue mark (0, 0, 255) under yellow
  // (255, 255, 0) comes out black. A white fill would change nothing and is skipped.
  if (region.fill != kWhite) {
    DrawPolygon(region.polygon, {region.fill}, kNoPen);
    QPainterPath inside;
    inside.addPolygon(Map(region.polygon, kNoPen));
    const QRectF bounds = inside.boundingRect();
    painter_.save();
    painter_.setClipPath(inside, painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // The span is taken after DrawPolygon has recorded its own mark, since growing marks_ may move
    // its elements. Replaying calls the stored painting directly and not Paint, so nothing is
    // added during the loop.
    for (const Mark& mark : std::span(marks_).first(marks_beneath)) {
      if (!mark.bounds.intersects(bounds)) continue;
      if (mark.clip) {
        painter_.save();
        painter_.setClipRect(*mark.clip, Qt::IntersectClip);
      }
      mark.paint(region.fill);
      if (mark.clip) painter_.restore();
    }
    painter_.restore();
  }
  for (const Brush& hatch : region.hatches) DrawHatch(region.polygon, hatch);
}

}  // namespace dravex
