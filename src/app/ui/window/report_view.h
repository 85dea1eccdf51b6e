#pragma once

#include <functional>

#include <QAbstractScrollArea>

#include "app/view/dravex_view.h"
#include "report/ui/report_canvas.h"

namespace dravex {

// The widget that shows the report view, and its scroll bars.
class ReportView final : public QAbstractScrollArea, private DocumentObserver {
 public:
  explicit ReportView(CDravexDoc& document, QWidget* parent = nullptr);
  ~ReportView() override;

  CDravexView& view() { return view_; }
  ReportCanvas& canvas() { return *canvas_; }
  // How far the page is scrolled, in page units.
  Point ScrollPosition() const;
  // After the pointer or a key may have changed the selection or the page.
  void WhenUsed(std::function<void()> handler) { on_used_ = std::move(handler); }

 private:
  class Canvas;

  void OnViewsUpdated() override { UpdateScrolling(); }
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

  double PixelsPerUnit() const;
  void UpdateScrolling();
  void MapCanvas();
  void NoteUse() const;

  CDravexDoc& document_;
  ReportCanvas* canvas_;
  CDravexView view_;
  std::function<void()> on_used_;
};

}  // namespace dravex
