#include "report/ui/gates/plot_wnd.h"

namespace dravex {
namespace {

constexpr int kSide = 400;
// The plot is made for two inches of paper; enlarged, its small print can be read on a screen.
constexpr double kZoom = 1.25;
constexpr int kMargin = 60;  // In page units. The graph leaves its own at the top and the right.

}  // namespace

CPlotWnd::CPlotWnd(ReportGatePlot& plot)
    : plot_(plot),
      former_owner_(plot.object().GetOwner()),
      former_rect_(plot.object().GetRect()),
      was_displayed_(plot.object().displayed()),
      was_regating_(plot.regating_enabled()) {
  setAccessibleName("Plot");
  setFixedSize(kSide, kSide);
  SetMapping({}, kZoom);
  Rect frame = LogicalRect();
  frame.left += kMargin;
  frame.bottom -= kMargin;

  plot.set_regating_enabled(false);
  CDragGraph& object = plot.object();
  object.SetOwner(this);
  object.SetDrawOnlyWindow(this);
  object.SetDisplayed(true);
  object.SetRect(frame);
}

CPlotWnd::~CPlotWnd() {
  CDragGraph& object = plot_.object();
  object.SetDrawOnlyWindow(nullptr);
  object.SetOwner(former_owner_.get());
  object.SetDisplayed(was_displayed_);
  object.SetRect(former_rect_);
  object.Refresh();
  plot_.set_regating_enabled(was_regating_);
}

void CPlotWnd::Paint(Surface& surface) { plot_.object().DrawWithChildren(surface); }

void CPlotWnd::OnButtonDown(const PointerEvent& press) {
  if (!plot_.region().BeginTrack(press)) ClearSelection();
}

void CPlotWnd::OnDoubleClick(const PointerEvent& click) {
  // The graph's own dialogs change colours that the rest of this dialog shows.
  if (plot_.object().DoubleClickAt(click) && edited_) edited_();
}

}  // namespace dravex
