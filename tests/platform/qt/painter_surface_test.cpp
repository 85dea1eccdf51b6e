// Transparent areas mix by bitwise AND, and must look the same where the device has pixels (screen,
// image) and where it has none (printer, PDF).
#include "platform/qt/painter_surface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

namespace dravex {
namespace {

constexpr Color kDebris = 0xFAC0C0;
constexpr Color kDiploidG1 = 0x0000FA;

// Debris over the whole width, under a G1 peak in the middle; page units are 1/10 pixel.
void DrawDebrisUnderG1(QPainter& painter, Surface::Medium medium, Overlap overlap) {
  painter.scale(0.1, 0.1);
  PainterSurface surface(painter, medium);
  const CurveArea debris{{{0, 500}, {2000, 500}}, {kDebris}};
  const CurveArea g1{{{500, 200}, {1000, 100}, {1500, 200}}, {kDiploidG1}};
  const CurveArea areas[] = {g1, debris};
  surface.DrawAreas(areas, 1800, overlap);
}

Color PixelAt(const QImage& image, int x, int y) {
  const QColor color = image.pixelColor(x, y);
  return Rgb(color.red(), color.green(), color.blue());
}

QImage WhiteImage() {
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

TEST(PainterSurface, TransparentAreasMixAlikeWithAndWithoutPixels) {
  struct Case {
    Overlap overlap;
    Color where_both;
    Color debris_alone;
  };
  for (const Case& c :
       {Case{Overlap::kTransparent, 0x0000C0, kDebris}, Case{Overlap::kOpaque, kDebris, kDebris}}) {
    SCOPED_TRACE(c.overlap == Overlap::kTransparent ? "transparent" : "opaque");
    QImage screen = WhiteImage();
    {
      QPainter painter(&screen);
      DrawDebrisUnderG1(painter, Surface::Medium::kScreen, c.overlap);
    }
    QPicture print;
    {
      QPainter painter(&print);
      DrawDebrisUnderG1(painter, Surface::Medium::kPrinter, c.overlap);
    }
    QImage paper = WhiteImage();
    {
      QPainter painter(&paper);
      print.play(&painter);
    }
    for (const QImage* image : {&screen, &paper}) {
      EXPECT_EQ(PixelAt(*image, 100, 150), c.where_both);
      EXPECT_EQ(PixelAt(*image, 20, 150), c.debris_alone);
      EXPECT_EQ(PixelAt(*image, 100, 30), kDiploidG1);
      EXPECT_EQ(PixelAt(*image, 100, 5), kWhite);
    }
  }
}

}  // namespace
}  // namespace dravex
