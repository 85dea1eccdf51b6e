#pragma once

#include <string>
#include <vector>

#include "platform/drawing/bitmap.h"
#include "platform/drawing/surface.h"

namespace dravex {

// A surface that only lists what is drawn on it.
class RecordingSurface final : public Surface {
 public:
  struct Figure {
    std::vector<Point> points;
    Brush brush;
    Pen pen;
  };
  struct Box {
    Rect rect;
    Brush brush;
    Pen pen;
  };
  struct Text {
    Point at;
    std::string text;
    Font font;
    Color color;
    TextAlign align;
  };
  struct Picture {
    Rect rect;
    Bitmap bitmap;
  };

  explicit RecordingSurface(Medium medium = Medium::kScreen) : medium_(medium) {}

  std::vector<std::string> Strings() const {
    std::vector<std::string> strings;
    for (const Text& text : texts) strings.push_back(text.text);
    return strings;
  }

  Medium medium() const override { return medium_; }
  double UnitsPerPixel() const override { return 10.0; }
  Size MeasureText(std::string_view text, const Font& font) const override {
    return StandardTextMeasurer().MeasureText(text, font);
  }
  void DrawPolyline(std::span<const Point> points, const Pen& pen) override {
    polylines.push_back({{points.begin(), points.end()}, kNoBrush, pen});
  }
  void DrawPolygon(std::span<const Point> points, const Brush& brush, const Pen& pen) override {
    polygons.push_back({{points.begin(), points.end()}, brush, pen});
  }
  void DrawRectangle(const Rect& rect, const Brush& brush, const Pen& pen) override {
    rectangles.push_back({rect, brush, pen});
  }
  void DrawEllipse(const Rect& rect, const Brush& brush, const Pen& pen) override {
    ellipses.push_back({rect, brush, pen});
  }
  void FillRects(std::span<const Rect> rects, Color color) override {
    for (const Rect& rect : rects) fills.push_back({rect, {color}, kNoPen});
  }
  void DrawText(Point at, std::string_view text, const Font& font, Color color,
                TextAlign align) override {
    texts.push_back({at, std::string(text), font, color, align});
  }
  void DrawBitmap(const Rect& rect, const Bitmap& bitmap) override {
    pictures.push_back({rect, bitmap});
  }
  void InvertRect(const Rect& rect) override { inverted.push_back(rect); }
  void PushClip(const Rect& /*rect*/) override { ++open_clips; }
  void PopClip() override { --open_clips; }

  std::vector<Figure> polylines;
  std::vector<Figure> polygons;
  std::vector<Box> rectangles;
  std::vector<Box> ellipses;
  std::vector<Box> fills;
  std::vector<Text> texts;
  std::vector<Picture> pictures;
  std::vector<Rect> inverted;
  std::vector<MixedRegion> mixed_regions;
  int open_clips = 0;

 private:
  void FillTransparent(std::span<const MixedRegion> regions) override {
    mixed_regions.insert(mixed_regions.end(), regions.begin(), regions.end());
  }

  Medium medium_;
};

}  // namespace dravex
