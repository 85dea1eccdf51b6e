#include "report/graph/drag_zoom_graph.h"

#include "report/objects/drag_non_lin.h"

namespace dravex {
namespace {

const ClassRegistration<CDragZoomGraph> kRegistration("CDragZoomGraph");

}  // namespace

void CDragZoomGraph::SetOverlay(CDragNonLin* overlay) { overlay_ = overlay; }

void CDragZoomGraph::DrawContent(Surface& surface) {
  CDragGraph::DrawContent(surface);
  // Low counts at a high Y zoom leave the Y window empty.
  if (!graph().HasShownWindows()) return;
  if (overlay_ && overlay_->displayed()) overlay_->DrawOn(surface, graph());
  if (estimates_ && estimates_->displayed()) estimates_->DrawResults(surface, graph());
}

}  // namespace dravex
