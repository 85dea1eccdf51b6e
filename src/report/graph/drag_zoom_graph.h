#pragma once

#include "report/graph/drag_graph.h"

namespace dravex {

class CDragNonLin;

// The estimates of the model's ranges, as graphs show them.
class RangeEstimatesLayer {
 public:
  virtual ~RangeEstimatesLayer() = default;

  virtual bool displayed() const = 0;
  virtual void DrawResults(Surface& surface, const CGraph& graph) const = 0;
};

// A second graph of the histogram, which shows at its own scales what the main graph shows.
class CDragZoomGraph final : public CDragGraph {
 public:
  using CDragGraph::CDragGraph;

  // Neither is stored. The estimates must outlive the graph.
  void SetOverlay(CDragNonLin* overlay);
  void SetEstimates(const RangeEstimatesLayer* estimates) { estimates_ = estimates; }

 private:
  void DrawContent(Surface& surface) override;

  WeakRef<CDragNonLin> overlay_;
  const RangeEstimatesLayer* estimates_ = nullptr;
};

}  // namespace dravex
