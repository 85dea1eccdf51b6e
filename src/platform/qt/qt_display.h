#pragma once

#include <QFont>
#include <QImage>

#include "platform/drawing/display.h"

namespace dravex {

// The application's screen and fonts. It has no state, so one can be made wherever it is needed.
class QtDisplay final : public Display {
 public:
  Size MeasureText(std::string_view text, const Font& font) const override;
  int PixelsPerInch() const override;
  std::optional<Bitmap> Render(const Rect& frame,
                               const std::function<void(Surface&)>& draw) const override;
};

// The font at one large size and without hinting. Text is measured and drawn in this and then
// scaled, so that it has the same proportions on every device.
QFont ToOutlineFont(const Font& font);

// Shares the bitmap's pixels, which must outlive it.
QImage ViewAsQImage(const Bitmap& bitmap);
// What is transparent in the image becomes white. Nothing for an empty or oversized one.
std::optional<Bitmap> ToBitmap(const QImage& image);

}  // namespace dravex
