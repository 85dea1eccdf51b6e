/*
 * Measures text, reports the screen's resolution, renders drawings into bitmaps and converts
 * between Bitmap and QImage. Measuring here and drawing in PainterSurface both use ToOutlineFont,
 * a font of one large size that is scaled down afterwards, so the two agree. Render and ToBitmap
 * paint straight into a Bitmap's memory through a QImage laid over it.
 */
#include "platform/qt/qt_display.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "platform/qt/convert.h"
#include "platform/qt/painter_surface.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr int kOutlinePixels = 1000;

QFont::StyleHint FamilyOf(const Font& font) {
  constexpr int kFamilyBits = 0xF0;
  constexpr int kSerifFamily = 0x10;
  constexpr int kTypewriterFamily = 0x30;
  // The low four bits are masked off: 0x12 gives 0x10, a serif face. Qt uses the hint when the
  // named face is not installed.
  switch (font.pitch_and_family & kFamilyBits) {
    case kSerifFamily:
      return QFont::Serif;
    case kTypewriterFamily:
      return QFont::TypeWriter;
    default:
      return QFont::SansSerif;
  }
}

// An image that paints into the bitmap.
QImage CanvasOn(Bitmap& bitmap) {
  // The image borrows the pixels, so the bitmap must outlive it.
  return {reinterpret_cast<uchar*>(bitmap.pixels().data()), bitmap.width(), bitmap.height(),
          QImage::Format_RGB32};
}

}  // namespace

QFont ToOutlineFont(const Font& font) {
  const bool standard = font.face.empty() || EqualsNoCase(font.face, GetDefaultFontFace());
  QFont outline(standard ? QStringLiteral("Liberation Sans") : ToQt(font.face));
  outline.setPixelSize(kOutlinePixels);
  outline.setStyleHint(FamilyOf(font), QFont::NoSubpixelAntialias);
  outline.setHintingPreference(QFont::PreferNoHinting);
  outline.setKerning(false);  // A metafile's player does not kern either.
  outline.setBold(font.IsBold());
  outline.setItalic(font.italic);
  outline.setUnderline(font.underline);
  outline.setStrikeOut(font.strike_out);
  return outline;
}

QImage ViewAsQImage(const Bitmap& bitmap) {
  // Nothing is copied, so the view holds just as long as the bitmap does. Because the pointer is
  // const, QImage makes its own copy before any write.
  return {reinterpret_cast<const uchar*>(bitmap.pixels().data()), bitmap.width(), bitmap.height(),
          QImage::Format_RGB32};
}

std::optional<Bitmap> ToBitmap(const QImage& image) {
  if (!Bitmap::IsPossibleSize(image.width(), image.height())) return std::nullopt;
  Bitmap bitmap({image.width(), image.height()});
  QImage canvas = CanvasOn(bitmap);
  // The temporary painter ends with this statement, so the drawing is complete before the bitmap
  // is returned.
  QPainter(&canvas).drawImage(canvas.rect(), image);
  return bitmap;
}

Size QtDisplay::MeasureText(std::string_view text, const Font& font) const {
  const QFontMetricsF metrics(ToOutlineFont(font));
  // Dividing gives ems, which Extent combines with the font: an advance of 2500 is 2.5 em.
  return Extent(metrics.horizontalAdvance(ToQt(text)) / kOutlinePixels,
                metrics.height() / kOutlinePixels, font);
}

int QtDisplay::PixelsPerInch() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a real screen a fixed resolution keeps the results the same everywhere.
  if (!screen || QGuiApplication::platformName() == u"offscreen") return kDefaultPixelsPerInch;
  return std::max(RoundHalfAway(screen->logicalDotsPerInch()), 1);
}

std::optional<Bitmap> QtDisplay::Render(const Rect& frame,
                                        const std::function<void(Surface&)>& draw) const {
  const double scale = static_cast<double>(PixelsPerInch()) / kUnitsPerInch;
  // Converted before subtracting, since the difference of two far-apart integers could overflow.
  const Size size{RoundHalfAway((static_cast<double>(frame.right) - frame.left) * scale),
                  RoundHalfAway((static_cast<double>(frame.bottom) - frame.top) * scale)};
  if (!Bitmap::IsPossibleSize(size.width, size.height)) return std::nullopt;

  Bitmap bitmap(size);
  {
    // The block ends the surface, then the painter, then the canvas. The surface restores a
    // painter that still exists, and the painter finishes before its image goes.
    QImage canvas = CanvasOn(bitmap);
    QPainter painter(&canvas);
    painter.scale(scale, scale);
    // Coming after the scaling, the shift is in page units and takes the frame's top left corner
    // to pixel (0, 0).
    painter.translate(-QPointF(frame.left, frame.top));
    PainterSurface surface(painter, Surface::Medium::kBitmap);
    draw(surface);
  }
  return bitmap;
}

}  // namespace dravex
