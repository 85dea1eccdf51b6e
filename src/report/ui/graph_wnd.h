#pragma once

#include "report/graph/graph.h"
#include "report/ui/report_canvas.h"

namespace dravex {

// A widget that is filled by a graph. It does not own the graph, which must outlive it.
class CGraphWnd : public ReportCanvas {
 public:
  explicit CGraphWnd(CGraph& graph, QWidget* parent = nullptr)
      : ReportCanvas(parent), graph_(graph) {}

 protected:
  void Paint(Surface& surface) override;

 private:
  CGraph& graph_;
};

}  // namespace dravex
