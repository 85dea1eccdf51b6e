/*
 * Keeps the report page in step with the data, the model and the fit, which it reaches through
 * sources_ and does not own. Fixed objects such as the graph, title and legend are found among the
 * page's objects or created, then linked to their sources by RelinkReportObjects. Update brings
 * scales and positions up to date, and Draw paints the objects with the analysis layers directly
 * after the main graph. What the user does to scales and markers comes back through callbacks and
 * goes on to the listener. The graph's scales must be current before markers are placed, because
 * their positions are computed from them.
 */
#include "app/document/report_page.h"

#include <utility>

#include "analysis/assessment/fit_dx.h"
#include "analysis/peaks/find_peaks.h"
#include "analysis/peaks/simple_analysis.h"
#include "app/program.h"
#include "datafiles/fm1p.h"
#include "model/definition/model.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "report/gates/report_gate_plot.h"
#include "report/graph/drag_zoom_graph.h"
#include "report/graph/markers/scale.h"
#include "report/objects/blocks/drag_equations.h"
#include "report/objects/blocks/drag_fit_dx.h"
#include "report/objects/blocks/drag_keywords.h"
#include "report/objects/blocks/drag_legend.h"
#include "report/objects/blocks/drag_text.h"
#include "report/objects/drag_non_lin.h"

namespace dravex {
namespace {

using enum DragObjectType;

constexpr int kUnitsPerStep = CGraph::kUnitsPerStep;
constexpr int kScaleSubId = -1;
constexpr int kTitleFontHeight = 83;

// The default layout.
constexpr int kRightColumn = 5200;
constexpr Rect kResultsRect{kRightColumn, 500, 7200, 1500};
constexpr Size kAssessmentSize{3500, 2250};
constexpr Rect kFirstGateRect{500, 7500, 2500, 9500};
// Gate plots are 2000 wide, so this pitch leaves 500 between neighbours.
constexpr int kGatePitch = 2500;

}  // namespace

DisplayRange DisplayRange::Of(const CGraph& graph) {
  return {{graph.x_scale().shown_minimum, graph.x_scale().shown_maximum},
          graph.y_scale().shown_minimum,
          graph.y_scale().shown_maximum};
}

ReportPage::ReportPage(const PageSources& sources, PageListener& listener)
    : sources_(sources), listener_(listener) {
  // The fixed objects come first, since RelinkReportObjects uses the graph, overlay, scale and
  // legend without checking for null.
  FindOrCreateFixedObjects();
  AddGatePlots();
  PlaceGatePlots();
  RelinkReportObjects();
}

Rect ReportPage::PageRect() const {
  return {0, 0, layout_.page_size.width * kUnitsPerStep, layout_.page_size.height * kUnitsPerStep};
}

// Objects may reach past the page by the border at the left, top and bottom, and by the side strip
// at the right.
Rect ReportPage::LimitRect() const {
  const Rect page = PageRect();
  return {-kBorder, -kBorder, page.right + kSideStripWidth, page.bottom + kBorder};
}

void ReportPage::SetPageSize(Size size) {
  // The page is stored in whole steps, so a remainder is cut off and PageRect may be slightly
  // smaller than the size given.
  layout_.page_size = {size.width / kUnitsPerStep, size.height / kUnitsPerStep};
  for (CDrag* object : objects_.Objects()) {
    object->SetPage(PageRect());
    object->SetLimits(LimitRect());
  }
}

void ReportPage::SetWindow(ReportWindow* window) {
  // The window must be set before relinking, which passes it on to the objects and the range
  // markers.
  window_ = window;
  RelinkReportObjects();
}

// Ids alone prove nothing: the user's texts share the title's, and may lie before it.
template <class T>
T* ReportPage::FindFixedObject(DragObjectType type, int sub_id) const {
  for (T* object : objects_.FindAll<T>(type, sub_id)) {
    if (!object->user_deletable() && objects_.Contains(*object)) return object;
  }
  return nullptr;
}

template <class T>
T& ReportPage::AddFixedObject(std::unique_ptr<T> object, DragObjectType type, const Rect& rect) {
  // This is the mark by which FindFixedObject knows a fixed object. Without it the object would be
  // passed over and a second one made.
  object->set_user_deletable(false);
  object->SetLimits(LimitRect());
  object->SetPage(PageRect());
  object->SetRect(rect);
  return objects_.AddObject(std::move(object), type);
}

// Runs at construction and again after reading, so that the members point to the objects that came
// out of the archive. What the archive lacked is created with its default place.
void ReportPage::FindOrCreateFixedObjects() {
  const Rect page = PageRect();
  FindOrCreateGraph();
  title_ = FindFixedObject<CDragText>(kText, DefaultSubId(kText));
  if (!title_) {
    title_ = &AddFixedObject(std::make_unique<CDragText>(DefaultSubId(kText)), kText,
                             {500, page.bottom - 500, 1500, page.bottom});
    StyledFont style = title_->style();
    style.font.height = kTitleFontHeight;
    title_->set_style(style);
    // Narrower than the limits from AddFixedObject: the title is held to the page itself, without
    // the border.
    title_->SetLimits(page);
    ResetTitle();
  }
  results_ = FindFixedObject<CDragEquations>(kEquations, DefaultSubId(kEquations));
  if (!results_) {
    results_ = &AddFixedObject(std::make_unique<CDragEquations>(DefaultSubId(kEquations)),
                               kEquations, kResultsRect);
    results_->ComputeSize();
  }
  // The title and the assessment are both kText, so the sub id tells them apart.
  assessment_ = FindFixedObject<CDragText>(kText, kAssessmentSubId);
  if (!assessment_) {
    // The box starts at half the page's height: on a page 11000 high it runs from 5500 to 7750.
    const Rect rect{0, 0, kAssessmentSize.width, kAssessmentSize.height};
    assessment_ = &AddFixedObject(std::make_unique<CDragText>(kAssessmentSubId), kText,
                                  rect.Moved(kRightColumn, page.bottom / 2));
    assessment_->SetText({});
  }
  legend_ = FindFixedObject<CDragLegend>(kLegend, DefaultSubId(kLegend));
  if (!legend_) {
    // The legend's place depends on the graph's, so it is left unplaced as a sign for Update to
    // call PlaceLegend.
    legend_ = &AddFixedObject(std::make_unique<CDragLegend>(DefaultSubId(kLegend)), kLegend,
                              CDragRect::kUnplaced);
  }
}

// The layout counts in steps and is multiplied into page units here. The overlay and the scale are
// children of the graph, so they are looked up there and not in objects_.
void ReportPage::FindOrCreateGraph() {
  graph_ = FindFixedObject<CDragGraph>(kGraph, kMainGraphSubId);
  if (!graph_) {
    const Rect rect{0, 0, layout_.graph_size.width * kUnitsPerStep,
                    layout_.graph_size.height * kUnitsPerStep};
    graph_ = &AddFixedObject(
        std::make_unique<CDragGraph>(kMainGraphSubId), kGraph,
        rect.Moved(layout_.graph_origin.x * kUnitsPerStep, layout_.graph_origin.y * kUnitsPerStep));
    graph().SetXTitle("Channels");
    graph().SetYTitle("Number");
  }
  const auto add_over_plot = [this](auto child) {
    child->SetPage(graph().GetPlotRect());
    child->SetRect(graph().GetPlotRect());
    return &graph_->AddChild(std::move(child));
  };
  overlay_ = graph_->FindChild<CDragNonLin>();
  // The null pointers are filled in by RelinkReportObjects, which has to run before the overlay
  // can show a fit.
  if (!overlay_) overlay_ = add_over_plot(std::make_unique<CDragNonLin>(nullptr, nullptr));
  scale_ = graph_->FindChild<CScale>();
  if (!scale_) {
    scale_ = add_over_plot(std::make_unique<CScale>(kScaleSubId));
    // The scale rectangle stays hidden and inactive until ShowScale.
    scale_->set_enabled(false);
    scale_->SetDisplayed(false);
  }
}

void ReportPage::ResetTitle() {
  title_->SetText(Format("%s V%s(Win32)", kProgramName, kProgramVersion));
}

void ReportPage::AddGatePlots() {
  for (int gate = 0; gate < CFMListMode::kGateCount; ++gate) {
    // The plots are borrowed: they stay with the data file's gates, and the page must not destroy
    // them.
    objects_.AddBorrowedObject(ReportGatePlot::Of(sources_.data_file.GetGate(gate)).object(),
                               kGraph);
  }
}

void ReportPage::PlaceGatePlots() {
  for (int gate = 0; gate < CFMListMode::kGateCount; ++gate) {
    CDragGraph& plot = ReportGatePlot::Of(sources_.data_file.GetGate(gate)).object();
    plot.SetLimits(LimitRect());
    plot.SetPage(PageRect());
    // Gate 0 spans 500 to 2500 across, gate 1 spans 3000 to 5000, all at the same height.
    plot.SetRect(kFirstGateRect.Moved(gate * kGatePitch, 0));
  }
}

// Reading finds or creates the fixed objects but does not link them. RelinkReportObjects must
// follow, or a newly made overlay has no fitter and the callbacks are not set.
void ReportPage::Serialize(Archive& archive, bool has_separate_scale) {
  // The markers belong to the model's ranges, not to the graph, so a graph that was moved or
  // resized since the last update of the views has left them behind; the model stores them.
  if (!archive.IsReading()) PlaceRangeObjects();
  objects_.Serialize(archive);
  // Done for writing as well as reading, hence ahead of the return below.
  AddGatePlots();
  if (!archive.IsReading()) return;

  FindOrCreateFixedObjects();
  // In such an archive the scale follows the objects, so it can be read only after them, and into
  // a scale_ that already exists.
  if (has_separate_scale) {
    scale_->Serialize(archive);
    // Set after reading, so that the type is kScale whatever the archive held.
    scale_->set_type_id(kScale);
    // The same object is taken out and put back, so scale_ remains valid.
    graph_->AddChild(graph_->RemoveChild(*scale_));
  }
}

// Can be run repeatedly: it sets the same links again. It is needed whenever the window or the
// objects have changed. The callbacks capture this page, so it must outlive their use.
void ReportPage::RelinkReportObjects() {
  objects_.SetOwner(window());
  for (auto* keywords : objects_.FindAll<CDragKeywords>()) {
    keywords->set_keyword_source(&sources_.data_file);
  }
  for (auto* box : objects_.FindAll<CDragFitDX>()) box->set_row_source(&sources_.diagnostics);
  for (auto* zoom_graph : objects_.FindAll<CDragZoomGraph>()) LinkZoomGraph(*zoom_graph);
  legend_->set_model(&sources_.model.definition());
  overlay_->set_fitter(&sources_.fitter);
  overlay_->set_graph(&graph());
  Connect(*graph_, CDragGraph::kScalesEdited);

  scale_->SetTrackCallback([this](const Rect& rect, int /*sub_id*/, DragObjectType /*type*/) {
    listener_.OnScaleDragged(RangeUnder(rect));
    ShowDraggedRect(rect);
  });
  // Dropping passes on the channels alone, while tracking passes on the counts too.
  scale_->SetDropCallback([this](const Rect& rect, int /*sub_id*/, DragObjectType /*type*/) {
    listener_.OnScaleDropped(RangeUnder(rect).channels);
  });
  SetUpRangeMarkers();
}

void ReportPage::LinkZoomGraph(CDragZoomGraph& zoom_graph) {
  zoom_graph.SetOverlay(overlay_);
  zoom_graph.SetEstimates(&sources_.estimates);
}

void ReportPage::SetUpRangeMarkers() {
  const auto on_track = [this](const Rect& rect, int /*sub_id*/, DragObjectType /*type*/) {
    ShowDraggedRect(rect);
  };
  const auto on_drop = [this](const Rect& /*rect*/, int range_index, DragObjectType /*type*/) {
    // The marker's sub id is the range's index. The range is looked up at the moment of the drop,
    // and an index the model no longer has is ignored.
    CModRange* range = sources_.model.definition().GetRange(range_index);
    if (!range) return;
    // The range takes its new position before the listener hears of it, so the listener finds the
    // model up to date.
    RangeMarkers::ReadRangePosition(graph(), *range);
    listener_.OnRangeDropped(range_index);
  };
  // The order matters: the surroundings are stored, UpdateRangeObjects gives them to the markers,
  // and PlaceRangeObjects then moves the markers from the default corner to their channels.
  sources_.range_markers.SetSurroundings({window_, graph().GetPlotRect(), on_track, on_drop});
  sources_.model.definition().UpdateRangeObjects();
  PlaceRangeObjects();
}

// Vertical positions grow downwards, so the bottom edge gives the lowest count and the top edge
// the highest.
DisplayRange ReportPage::RangeUnder(const Rect& rect) const {
  const CGraph& graph = graph_->graph();
  return {{graph.PixelToChannelX(rect.left), graph.PixelToChannelX(rect.right)},
          graph.PixelToCountY(rect.bottom),
          graph.PixelToCountY(rect.top)};
}

void ReportPage::ShowDraggedRect(const Rect& rect) const {
  const DisplayRange range = RangeUnder(rect);
  Host().status.SetPaneText(StatusTexts::kMessagePane,
                            Format("Left: %ld Right: %ld Top: %ld", range.channels.first,
                                   range.channels.last, range.highest_count));
}

bool ReportPage::OnNotify(const Notification& notification) {
  // Other messages are reported as not handled. This one counts as handled even when its sender is
  // not a CDragGraph, though the listener is then not told.
  if (notification.message != CDragGraph::kScalesEdited) return false;
  if (auto* sender = notification.DataAs<CDragGraph>()) listener_.OnGraphRescaled(sender->graph());
  return true;
}

std::vector<CRange*> ReportPage::RangeObjects() const {
  std::vector<CRange*> markers;
  for (const auto& range : sources_.model.definition().ranges()) {
    // A range may have no marker yet, so the list can be shorter than the model's ranges.
    if (CRange* marker = RangeMarkers::MarkerOf(*range)) markers.push_back(marker);
  }
  return markers;
}

void ReportPage::SetLayers(const PageLayers& layers) {
  layers_ = layers;
  overlay_->SetDisplayed(layers.fitted_model);
  sources_.estimates.set_displayed(layers.estimates);
  // The legend would lie over the markers, and a near miss of one would move the graph.
  legend_->SetDisplayed(!layers.ranges);
  graph_->set_movable(!layers.ranges);
  graph_->set_update_views_after_drop(layers.ranges);
  // Once the ranges are hidden, a marker must not stay selected where the user cannot see it.
  if (layers.ranges) return;
  for (CRange* marker : RangeObjects()) {
    if (marker->IsSelected()) marker->Select(false);
  }
}

bool ReportPage::IsScaleActive() const { return scale_->enabled(); }

void ReportPage::ShowScale() {
  // Any zoom is undone first, so that the user draws the rectangle over the full graph and can
  // choose a wider window than the last one.
  graph().ZoomToPixelRect(std::nullopt);
  graph().set_y_zoom_factor(1);
  scale_->set_enabled(true);
  scale_->SetDisplayed(true);
}

void ReportPage::ApplyScale() {
  scale_->set_enabled(false);
  scale_->SetDisplayed(false);
  if (scale_->IsSelected()) scale_->Select(false);
  // The rectangle is in the pixels of the graph as it is now scaled, so it is converted before
  // anything else alters the graph. Automatic scaling is then switched off on both axes, so that
  // it does not replace the chosen window.
  graph().ZoomToPixelRect(scale_->GetRect());
  graph().SetAutoScale(false, GraphAxes::kBoth);
  graph_->UpdatePosition();
}

void ReportPage::Update(bool show_assessment) {
  const auto rescale = [](CDragGraph& object) {
    object.UpdatePosition();
    object.graph().UpdateScales();
  };
  // The main graph and the zoom graphs share one histogram. The gate plots below are rescaled but
  // get no data here.
  std::vector<CDragGraph*> histogram_graphs = {graph_};
  for (auto* zoom_graph : objects_.FindAll<CDragZoomGraph>())
    histogram_graphs.push_back(zoom_graph);
  for (CDragGraph* object : histogram_graphs) {
    // New data comes before rescaling, because the scales have to fit the histogram that will be
    // shown.
    object->graph().SetData(sources_.data_file.histogram());
    rescale(*object);
  }
  for (int gate = 0; gate < CFMListMode::kGateCount; ++gate) {
    CDragGraph& plot = ReportGatePlot::Of(sources_.data_file.GetGate(gate)).object();
    plot.SetPage(PageRect());
    rescale(plot);
  }
  for (auto* box : objects_.FindAll<CDragFitDX>()) box->ComputeSize();
  // This and the range markers rely on the plot rectangle and scales refreshed above; done
  // earlier, they would follow the old ones.
  scale_->SetPage(graph().GetPlotRect());
  PlaceRangeObjects();

  assessment_->SetLines(sources_.diagnostics.assessment_lines());
  assessment_->SetDisplayed(show_assessment);
  // Only an unplaced legend is moved, to the right side. One that the user or a loaded report has
  // put somewhere keeps its place.
  if (legend_->GetRect() == CDragRect::kUnplaced) PlaceLegend(false);
  legend_->ComputeSize();
}

void ReportPage::PlaceRangeObjects() {
  for (const auto& range : sources_.model.definition().ranges()) {
    RangeMarkers::PlaceRangeObject(graph(), *range);
  }
}

void ReportPage::PlaceLegend(bool left_side) {
  const Rect graph = graph_->GetRect();
  legend_->SetLimits(LimitRect());
  legend_->SetPage(PageRect());
  // For a graph of {500, 500, 5000, 6000} the right side gives {4000, 500, 5000, 5000} and the
  // left side {1000, 500, 1500, 5000}, half as wide.
  legend_->SetRect({left_side ? graph.left + 500 : graph.right - 1000, graph.top,
                    left_side ? graph.left + 1000 : graph.right, graph.bottom - 1000});
  legend_->ComputeSize();
}

void ReportPage::RefreshKeywordObjects() {
  for (auto* keywords : objects_.FindAll<CDragKeywords>()) keywords->Refresh();
}

void ReportPage::Draw(Surface& surface) {
  // Without an open data file the page stays blank, fixed objects included.
  if (!sources_.data_file.is_open()) return;
  for (CDrag* object : objects_.Objects()) {
    object->DrawWithChildren(surface);
    // Drawn in the middle of the loop, so that objects later in the order lie over the estimates
    // and markers. A hidden graph takes its layers with it.
    if (object == graph_ && graph_->displayed()) DrawAnalysisLayers(surface);
  }
}

// A Y maximum below the first tic leaves the count window empty, as low counts at a high Y zoom
// do, and every position in it is the page's top edge.
bool ReportPage::AreRangesDrawn() const {
  return layers_.ranges && sources_.data_file.is_open() && graph_->displayed() &&
         std::as_const(*graph_).graph().HasShownWindows();
}

void ReportPage::DrawAnalysisLayers(Surface& surface) {
  // With an empty window there are no usable positions for estimates, ranges or peaks, so all
  // three are left out.
  if (!graph().HasShownWindows()) return;
  if (layers_.estimates) sources_.estimates.DrawResults(surface, graph());
  if (AreRangesDrawn()) {
    for (CRange* marker : RangeObjects()) marker->DrawWithChildren(surface);
  }
  // Peak markers come last and lie over the ranges; no layer setting is consulted for them here.
  sources_.peak_finder.DrawPeakMarkers(surface, graph());
}

}  // namespace dravex
