/*
 * Keeps a graph in step with the page object that holds it. Construction, SetRect and TrackTo each
 * end with the graph laid out inside the object's rectangle, less the handle margins. Double-click
 * edits are passed to the graph part under the point.
 */
#include "report/graph/drag_graph.h"

namespace dravex {
namespace {

const ClassRegistration<CDragGraph> kRegistration("CDragGraph");

}  // namespace

CDragGraph::CDragGraph(int sub_id) : CDragRect(sub_id) { PlaceGraph(GetRect()); }

CDragGraph::CDragGraph(ReportWindow* owner, const Rect& rect, const Rect& page, int sub_id)
    : CDragRect(owner, rect, page, sub_id) {
  CDragGraph::SetRect(rect);
}

// The margins at the top and the right leave room for the handles.
void CDragGraph::PlaceGraph(const Rect& rect) {
  graph_.PlaceIn({rect.left, rect.top + kHandleSize, rect.right - kHandleSize, rect.bottom});
}

void CDragGraph::SetRect(const Rect& rect) {
  // Placed before the base class runs, so that ChildFrame already gives the new plot area. Bounded
  // is applied here because GetRect still holds the old rectangle.
  PlaceGraph(Bounded(rect));
  CDragRect::SetRect(rect);
}

void CDragGraph::TrackTo(Point corner) {
  CDragRect::TrackTo(corner);
  // Here the base class works out the rectangle from the corner, so the graph can follow only
  // afterwards.
  PlaceGraph(GetRect());
}

void CDragGraph::EditProperties(Point at) {
  const std::optional<GraphPart> part = graph_.HitTest(at);
  if (!part || !GetOwner()) return;
  ReportDialogs& dialogs = GetOwner()->Dialogs();
  if (part == GraphPart::kXTitle || part == GraphPart::kYTitle) {
    graph_.EditTitle(*part, dialogs);
  } else if (part != GraphPart::kPlot) {
    graph_.EditAxisFont(*part, dialogs);
  } else if (graph_.EditScales(dialogs)) {
    // Sent only when the dialog was confirmed; EditScales has brought the scales up to date by
    // then.
    Notify(kScalesEdited, kModeWithData, this);
  }
}

void CDragGraph::Serialize(Archive& archive) {
  CDragRect::Serialize(archive);
  archive.Version(1);
  graph_.Serialize(archive);
}

}  // namespace dravex
