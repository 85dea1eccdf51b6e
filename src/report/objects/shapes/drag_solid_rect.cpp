/*
 * Draws a shape filled with one colour that the user can choose; the ellipse changes just the
 * drawing and shares the editing and the stored form.
 */
#include "report/objects/shapes/drag_solid_rect.h"

namespace dravex {
namespace {

const ClassRegistration<CDragSolidRect> kRectRegistration("CDragSolidRect");
const ClassRegistration<CDragSolidEllipse> kEllipseRegistration("CDragSolidEllipse");

}  // namespace

void CDragSolidRect::EditProperties(Point /*at*/) {
  const auto color =
      AskUser([&](ReportDialogs& dialogs) { return dialogs.ChooseColor(fill_color_); });
  // A cancelled dialog gives no value, and the colour stays.
  if (color) fill_color_ = *color;
}

void CDragSolidRect::DrawContent(Surface& surface) {
  surface.DrawRectangle(GetRect(), {fill_color_}, Pen{});
}

void CDragSolidRect::Serialize(Archive& archive) {
  CDragRect::Serialize(archive);
  archive.Version(1);
  archive.UInt32(fill_color_);
}

void CDragSolidEllipse::DrawContent(Surface& surface) {
  // The fill comes through the accessor because the field is private to the base class.
  surface.DrawEllipse(GetRect(), {fill_color()}, Pen{});
}

}  // namespace dravex
