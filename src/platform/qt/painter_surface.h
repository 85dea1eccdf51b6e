#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QPolygonF>
#include <QTransform>

#include "platform/drawing/surface.h"

class QPainter;
class QPen;

namespace dravex {

// Draws through a QPainter: on a widget, an image, a printer or a PDF.
//
// Curves and text are antialiased. Where there are pixels, pens are a whole number of them wide and
// upright lines lie on them, so that axes and frames are sharp at every zoom.
class PainterSurface final : public Surface {
 public:
  // The painter's transform must take page units to the device, by scaling and shifting. The
  // surface has the painter to itself while it lives, and leaves it as it found it.
  PainterSurface(QPainter& painter, Medium medium);
  PainterSurface(const PainterSurface&) = delete;
  PainterSurface& operator=(const PainterSurface&) = delete;
  ~PainterSurface() override;

  Medium medium() const override { return medium_; }
  double UnitsPerPixel() const override { return 1.0 / scale_; }
  Size MeasureText(std::string_view text, const Font& font) const override;

  void DrawPolyline(std::span<const Point> points, const Pen& pen) override;
  void DrawPolygon(std::span<const Point> points, const Brush& brush, const Pen& pen) override;
  void DrawRectangle(const Rect& rect, const Brush& brush, const Pen& pen) override;
  void DrawEllipse(const Rect& rect, const Brush& brush, const Pen& pen) override;
  void FillRects(std::span<const Rect> rects, Color color) override;
  void DrawText(Point at, std::string_view text, const Font& font, Color color,
                TextAlign align) override;
  void DrawBitmap(const Rect& rect, const Bitmap& bitmap) override;
  void InvertRect(const Rect& rect) override;
  void PushClip(const Rect& rect) override;
  void PopClip() override;

 private:
  // Paints something with all its colours ANDed with a mask.
  using Painting = std::function<void(Color mask)>;

  struct Mark {
    QRectF bounds;
    std::optional<QRectF> clip;
    Painting paint;
  };

  void FillTransparent(std::span<const MixedRegion> regions) override;
  void FillByRepainting(const MixedRegion& region, std::size_t marks_beneath);
  void Paint(const QRectF& bounds, Painting painting);
  void DrawHatch(std::span<const Point> polygon, const Brush& brush);

  double PenWidth(const Pen& pen) const;
  QPen ToQPen(const Pen& pen, Color mask) const;
  QPointF Map(Point point) const;
  QRectF Map(const Rect& rect) const;
  QPolygonF Map(std::span<const Point> points, const Pen& pen) const;

  QPainter& painter_;
  Medium medium_;
  QTransform to_device_;
  double scale_;
  double screen_pixel_;  // In the device's pixels.
  bool has_pixels_;
  std::vector<QRectF> clips_;
  // Paper and PDF cannot AND a colour with what is already there. For them all that was painted is
  // kept, to be painted again in mixed colours inside each transparent region.
  std::vector<Mark> marks_;
};

}  // namespace dravex
