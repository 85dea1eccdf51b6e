/*
 * Maps a widget's pixels to logical page units and turns Qt's paint and mouse events into calls
 * that a derived class handles in those units. A left press goes to OnButtonDown, where a drag may
 * begin; moves with the button held continue it, and Drop ends it. Drop also runs when the pointer
 * is lost, so that no drag is left hanging.
 */
#include "report/ui/report_canvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/painter_surface.h"
#include "platform/scoped_value.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

Qt::CursorShape ToQtCursor(PointerShape shape) {
  switch (shape) {
    case PointerShape::kCross:
      return Qt::CrossCursor;
    case PointerShape::kSizeHorizontal:
      return Qt::SizeHorCursor;
    case PointerShape::kSizeFalling:
      return Qt::SizeFDiagCursor;
    case PointerShape::kSizeRising:
      return Qt::SizeBDiagCursor;
    case PointerShape::kSizeAll:
      return Qt::SizeAllCursor;
    case PointerShape::kArrow:
      break;
  }
  return Qt::ArrowCursor;
}

// After any of these the release of the button may never arrive.
bool LosesPointer(QEvent::Type type) {
  return type == QEvent::UngrabMouse || type == QEvent::WindowDeactivate ||
         type == QEvent::WindowBlocked || type == QEvent::Hide;
}

}  // namespace

ReportCanvas::ReportCanvas(QWidget* parent) : QWidget(parent) {
  // Qt then does not clear the background, so paintEvent has to fill the exposed area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);  // A move without the button gives away a release that was missed.
}

void ReportCanvas::SetMapping(Point origin, double zoom) {
  origin_ = origin;
  zoom_ = zoom;
  update();
}

double ReportCanvas::PixelsPerUnit() const {
  return zoom_ * display_.PixelsPerInch() / kUnitsPerInch;
}

// With half a pixel per unit and an origin at x = 100, pixel 25 is at 100 + 25 / 0.5 = 150.
// ToPixel goes back: (150 - 100) * 0.5 = 25.
Point ReportCanvas::ToLogical(QPointF pixel) const {
  const QPointF offset = pixel / PixelsPerUnit();
  return {RoundHalfAway(origin_.x + offset.x()), RoundHalfAway(origin_.y + offset.y())};
}

QPoint ReportCanvas::ToPixel(Point logical) const {
  const QPointF pixel =
      (QPointF(logical.x, logical.y) - QPointF(origin_.x, origin_.y)) * PixelsPerUnit();
  return {RoundHalfAway(pixel.x()), RoundHalfAway(pixel.y())};
}

Rect ReportCanvas::LogicalRect() const {
  const Point end = ToLogical(QPointF(width(), height()));
  return {origin_.x, origin_.y, end.x, end.y};
}

void ReportCanvas::Invalidate() {
  update();
  UpdateCursor();
}

bool ReportCanvas::event(QEvent* event) {
  if (LosesPointer(event->type())) Drop();
  return QWidget::event(event);
}

void ReportCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::white);
  const double scale = PixelsPerUnit();
  // The painter applies the later call first: the origin is subtracted in logical units, then the
  // result is scaled, just as in ToPixel.
  painter.scale(scale, scale);
  painter.translate(-origin_.x, -origin_.y);
  PainterSurface surface(painter, Surface::Medium::kScreen);
  const ScopedValue painting(painting_, true);
  Paint(surface);
}

PointerEvent ReportCanvas::ToPointerEvent(const QMouseEvent& event) const {
  return {ToLogical(event.position()), event.modifiers().testFlag(Qt::ShiftModifier)};
}

void ReportCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // Ends a drag whose release was missed before a new one can begin.
  Drop();
  OnButtonDown(ToPointerEvent(*event));
}

void ReportCanvas::mouseMoveEvent(QMouseEvent* event) {
  // With the button up, this also refreshes the cursor for what is now under the pointer.
  if (!event->buttons().testFlag(Qt::LeftButton)) return Drop();
  ContinueDrag(ToPointerEvent(*event));
}

void ReportCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Drop();
}

// Qt sends this in place of the second press, so OnButtonDown is not called for it.
void ReportCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  Drop();
  OnDoubleClick(ToPointerEvent(*event));
}

void ReportCanvas::Drop() {
  EndDrag();
  UpdateCursor();
}

void ReportCanvas::UpdateCursor() {
  const Qt::CursorShape shape = ToQtCursor(CurrentPointerShape());
  if (cursor().shape() != shape) setCursor(shape);
}

}  // namespace dravex
