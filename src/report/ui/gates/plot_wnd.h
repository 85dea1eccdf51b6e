#pragma once

#include <functional>

#include "report/gates/report_gate_plot.h"
#include "report/ui/report_canvas.h"

namespace dravex {

// Shows a gate's plot in a dialog, where its region can be edited. The plot is on loan from the
// report page for the life of the window, and goes back as it was but for the user's edits.
class CPlotWnd final : public ReportCanvas {
 public:
  explicit CPlotWnd(ReportGatePlot& plot);
  ~CPlotWnd() override;

  // Called after the graph's own dialog, opened by a double-click, changed the plot.
  void SetPlotEditedCallback(std::function<void()> edited) { edited_ = std::move(edited); }

 private:
  void Paint(Surface& surface) override;
  void OnButtonDown(const PointerEvent& press) override;
  void OnDoubleClick(const PointerEvent& click) override;

  ReportGatePlot& plot_;
  WeakRef<ReportWindow> former_owner_;
  Rect former_rect_;
  bool was_displayed_;
  bool was_regating_;
  std::function<void()> edited_;
};

}  // namespace dravex
