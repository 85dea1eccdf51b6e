/*
 * Shows the report page in a scroll area whose canvas fills the viewport. Scrolling, resizing and
 * updates of the document's views all end in MapCanvas, which tells the canvas what page point
 * lies at its top left and at what scale; the canvas itself stays in place. Presses, double clicks
 * and the Delete key go on to the CDravexView, and then the WhenUsed handler is called.
 */
#include "app/ui/window/report_view.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/text/numbers.h"

namespace dravex {

class ReportView::Canvas final : public ReportCanvas {
 public:
  explicit Canvas(ReportView& owner) : ReportCanvas(owner.viewport()), owner_(owner) {}

  void UpdateAllViews() override { owner_.document_.UpdateAllViews(); }

 private:
  void Paint(Surface& surface) override { owner_.view_.OnDraw(surface, LogicalRect()); }

  void OnButtonDown(const PointerEvent& press) override {
    owner_.setFocus();
    owner_.view_.OnButtonDown(press);
    owner_.NoteUse();
  }

  void OnDoubleClick(const PointerEvent& click) override {
    owner_.view_.OnDoubleClick(click);
    owner_.NoteUse();
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    // Any move while an object is tracked counts as a change to the document.
    if (tracked_object()) owner_.document_.SetModified();
    ReportCanvas::mouseMoveEvent(event);
  }

  ReportView& owner_;
};

// The viewport owns the canvas, so Qt deletes it after view_, which refers to it.
ReportView::ReportView(CDravexDoc& document, QWidget* parent)
    : QAbstractScrollArea(parent),
      document_(document),
      canvas_(new Canvas(*this)),
      view_(document, *canvas_) {
  setFrameShape(QFrame::NoFrame);
  setAccessibleName("Report page");
  document_.AddObserver(*this);
  // The view's constructor updated the views before this observer was added, so the first layout
  // is made here.
  UpdateScrolling();
}

ReportView::~ReportView() { document_.RemoveObserver(*this); }

// At actual size, kUnitsPerInch units take PixelsPerInch pixels.
double ReportView::PixelsPerUnit() const {
  return document_.zoom().factor() / CZoom::kActualSize * canvas_->GetDisplay().PixelsPerInch() /
         kUnitsPerInch;
}

Point ReportView::ScrollPosition() const {
  return {RoundHalfAway(horizontalScrollBar()->value() / PixelsPerUnit()),
          RoundHalfAway(verticalScrollBar()->value() / PixelsPerUnit())};
}

void ReportView::UpdateScrolling() {
  constexpr int kLineStep = 24;
  const auto set_range = [this](QScrollBar& bar, int extent, int visible) {
    // A page 1000 pixels wide in a viewport of 600 scrolls from 0 to 400; one that fits gets the
    // range 0 to 0.
    bar.setRange(0, std::max(0, RoundHalfAway(extent * PixelsPerUnit()) - visible));
    bar.setPageStep(visible);
    bar.setSingleStep(kLineStep);
  };
  const Rect area = document_.page().LimitRect();
  set_range(*horizontalScrollBar(), area.Width(), viewport()->width());
  set_range(*verticalScrollBar(), area.Height(), viewport()->height());
  canvas_->setGeometry(viewport()->rect());
  MapCanvas();
}

void ReportView::MapCanvas() {
  const Point scroll = ScrollPosition();
  // The area need not start at the origin: a corner at (-100, -100) scrolled by (300, 0) maps
  // (200, -100) to the top left.
  canvas_->SetMapping(document_.page().LimitRect().Moved(scroll.x, scroll.y).TopLeft(),
                      document_.zoom().factor() / CZoom::kActualSize);
}

void ReportView::resizeEvent(QResizeEvent* /*event*/) { UpdateScrolling(); }

void ReportView::scrollContentsBy(int /*dx*/, int /*dy*/) { MapCanvas(); }

void ReportView::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Delete) return QAbstractScrollArea::keyPressEvent(event);
  view_.DeleteSelected();
  NoteUse();
}

void ReportView::NoteUse() const {
  if (on_used_) on_used_();
}

}  // namespace dravex
