#pragma once

#include "report/objects/drag_rect.h"

namespace dravex {

class CGraph;
class CNonLin;

// The fitted model over the histogram: the outline of the fitted data, and a filled area for each
// component. It is a child of the graph object, takes no clicks, and reads the fitter whenever it
// draws. Fitter and graph must outlive it and are not stored; without either it draws nothing.
class CDragNonLin final : public CDragRect {
 public:
  CDragNonLin() = default;
  CDragNonLin(CNonLin* fitter, const CGraph* graph, int sub_id = kOverlaySubId);

  void set_fitter(CNonLin* fitter) { fitter_ = fitter; }
  void set_graph(const CGraph* graph) { graph_ = graph; }

  void Draw(Surface& surface) override;
  // Draws at the scales of another graph.
  void DrawOn(Surface& surface, const CGraph& graph) const;

 private:
  bool FollowsParentDuringDrag() const override { return true; }

  CNonLin* fitter_ = nullptr;
  const CGraph* graph_ = nullptr;
};

}  // namespace dravex
