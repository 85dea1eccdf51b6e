#pragma once

#include "report/graph/graph.h"
#include "report/objects/drag.h"
#include "report/ui/report_canvas.h"

namespace dravex {

// A widget that is filled by a graph, with at most one object to drag over its plot. It owns
// neither; the graph must outlive it.
class CGraphWnd : public ReportCanvas {
 public:
  explicit CGraphWnd(CGraph& graph, QWidget* parent = nullptr)
      : ReportCanvas(parent), graph_(graph) {}

  // Null for none.
  void SetObject(CDrag* object);

 protected:
  void Paint(Surface& surface) override;
  void OnButtonDown(const PointerEvent& press) override;

 private:
  CGraph& graph_;
  WeakRef<CDrag> object_;
};

}  // namespace dravex
