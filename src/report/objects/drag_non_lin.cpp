/*
 * Draws a fitted model over a graph as a polyline through the fitted data and one filled area per
 * component curve. Trace turns channels and counts into pixels with the graph's scales, and DrawOn
 * passes the results to the surface. Since the points are computed anew at each draw, the overlay
 * follows changes in the fit or the graph.
 */
#include "report/objects/drag_non_lin.h"

#include <vector>

#include "datafiles/data.h"
#include "model/definition/model.h"
#include "model/fitter/non_lin.h"
#include "platform/host/host.h"
#include "report/graph/graph.h"

namespace dravex {
namespace {

const ClassRegistration<CDragNonLin> kRegistration("CDragNonLin");

template <class CountAt>
std::vector<Point> Trace(const CGraph& graph, ChannelSpan channels, CountAt count_at) {
  std::vector<Point> points;
  // Both ends are included: channels 10 to 12 give three points.
  for (int channel = channels.first; channel <= channels.last; ++channel) {
    points.push_back({graph.ChannelToPixelX(channel), graph.CountToPixelY(count_at(channel))});
  }
  return points;
}

std::vector<CurveArea> ComponentAreas(const CGraph& graph, const CModelDefinition& definition) {
  std::vector<CurveArea> areas;
  for (int id = 0; id < definition.GetComponentCount(); ++id) {
    const CComponent* component = definition.FindComponent(id);
    const CModData* curve = component ? component->GetModData() : nullptr;
    // Ids without a component, and components without curve values, add no area.
    if (!curve || curve->values().empty()) continue;
    areas.push_back({Trace(graph, {curve->first_channel(), curve->last_channel()},
                           [&](int channel) { return curve->ValueAt(channel); }),
                     HatchedBrush(component->color, component->hatch)});
  }
  return areas;
}

// A model that has no draw mode yet takes the program's, and keeps it.
Overlap ResolveDrawMode(ModelDrawing& drawing) {
  if (drawing.draw_mode <= 0) {
    drawing.draw_mode =
        Host().profile.GetInt(kColorsSection, kDrawModeKey, ModelDrawing::kTransparent);
  }
  // Any other positive mode counts as opaque.
  return drawing.draw_mode == ModelDrawing::kTransparent ? Overlap::kTransparent : Overlap::kOpaque;
}

}  // namespace

CDragNonLin::CDragNonLin(CNonLin* fitter, const CGraph* graph, int sub_id)
    : CDragRect(sub_id), fitter_(fitter), graph_(graph) {
  // With both flags off, BeginTrack and DoubleClickAt refuse the overlay, and the click goes on to
  // the graph object beneath.
  set_movable(false);
  set_editable(false);
}

void CDragNonLin::Draw(Surface& surface) {
  if (graph_) DrawOn(surface, *graph_);
}

void CDragNonLin::DrawOn(Surface& surface, const CGraph& graph) const {
  const CData* data = fitter_ ? fitter_->data() : nullptr;
  if (!data || !data->IsValid() || !graph.HasShownWindows()) return;
  CModelDefinition& definition = fitter_->model().definition();
  // A mutable reference, because ResolveDrawMode may store the program's draw mode in it.
  ModelDrawing& drawing = definition.drawing();

  surface.DrawPolyline(
      Trace(graph, fitter_->FittedChannels(), [&](int channel) { return data->GetAt(channel); }),
      {.color = drawing.outline_color, .width = drawing.outline_width});
  // The areas are drawn after the outline and are given the pixel row of count zero as their base.
  surface.DrawAreas(ComponentAreas(graph, definition), graph.CountToPixelY(0),
                    ResolveDrawMode(drawing));
}

}  // namespace dravex
