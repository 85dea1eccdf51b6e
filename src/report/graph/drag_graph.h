#pragma once

#include "report/graph/graph.h"
#include "report/objects/drag_rect.h"

namespace dravex {

// A graph as an object of the page. Its children keep their places relative to the plot area.
class CDragGraph : public CDragRect {
 public:
  // Sent to the linked targets after the user has edited the scales. Data: this CDragGraph*.
  static constexpr int kScalesEdited = 101;

  explicit CDragGraph(int sub_id = 0);
  CDragGraph(ReportWindow* owner, const Rect& rect, const Rect& page, int sub_id);

  CGraph& graph() { return graph_; }
  const CGraph& graph() const { return graph_; }

  void SetRect(const Rect& rect) override;
  void EditProperties(Point at) override;
  void Serialize(Archive& archive) override;

 protected:
  void DrawContent(Surface& surface) override { graph_.Draw(surface); }

 private:
  void TrackTo(Point corner) override;
  Rect ChildFrame() const override { return graph_.GetPlotRect(); }
  void PlaceGraph(const Rect& rect);

  CGraph graph_;
};

}  // namespace dravex
