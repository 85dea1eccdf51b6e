#pragma once

#include <QWidget>

#include "platform/drawing/surface.h"
#include "platform/qt/qt_display.h"
#include "report/objects/report_window.h"
#include "report/ui/qt_report_dialogs.h"

namespace dravex {

// A widget that hosts report objects. It maps page units to its pixels and carries a drag through
// from the press to the drop; a subclass says what is painted and who is offered a click.
class ReportCanvas : public QWidget, public ReportWindow {
 public:
  explicit ReportCanvas(QWidget* parent = nullptr);

  // `origin` is the page position of the widget's top-left corner. At zoom 1 an inch of the page
  // is an inch of the screen.
  void SetMapping(Point origin, double zoom);
  Point ToLogical(QPointF pixel) const;
  QPoint ToPixel(Point logical) const;
  // The part of the page that the whole widget covers.
  Rect LogicalRect() const;

  void Invalidate() override;
  ReportDialogs& Dialogs() override { return dialogs_; }
  const Display& GetDisplay() const override { return display_; }

 protected:
  // The background is white.
  virtual void Paint(Surface& surface) = 0;
  // For the left button. Offer these to CDrag::BeginTrack and CDrag::DoubleClickAt.
  virtual void OnButtonDown(const PointerEvent& /*press*/) {}
  virtual void OnDoubleClick(const PointerEvent& /*click*/) {}

  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  double PixelsPerUnit() const;
  PointerEvent ToPointerEvent(const QMouseEvent& event) const;
  void Drop();
  void UpdateCursor();

  QtDisplay display_;
  QtReportDialogs dialogs_;
  Point origin_;
  double zoom_ = 1.0;
};

}  // namespace dravex
