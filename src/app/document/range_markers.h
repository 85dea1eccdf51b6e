#pragma once

#include <memory>

#include "model/definition/parts/mod_range.h"
#include "report/graph/graph.h"
#include "report/graph/markers/range.h"

namespace dravex {

// Makes the markers of the model's ranges, and converts between a range's channels and its marker's
// place on the graph. It exists before the model and the page, which both need it.
class RangeMarkers final : public RangeMarkerFactory {
 public:
  struct Surroundings {
    WeakRef<ReportWindow> window;
    Rect plot;
    CDrag::Callback on_track;
    CDrag::Callback on_drop;
  };

  // Markers that exist already get them with the model's next UpdateRangeObjects.
  void SetSurroundings(Surroundings surroundings) { surroundings_ = std::move(surroundings); }

  std::unique_ptr<RangeMarker> CreateMarker() override;
  void SetUpMarker(RangeMarker& marker, bool relayout) override;

  static CRange* MarkerOf(const CModRange& range) { return dynamic_cast<CRange*>(range.marker()); }
  static void PlaceRangeObject(const CGraph& graph, const CModRange& range);
  static void ReadRangePosition(const CGraph& graph, CModRange& range);

 private:
  Surroundings surroundings_;
};

}  // namespace dravex
