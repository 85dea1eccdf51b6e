#include "report/gates/report_gate_plot.h"

#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr Rect kDefaultRect{0, 0, 2000, 2000};
constexpr Rect kDefaultPage{0, 0, 4000, 4000};
constexpr Rect kDefaultRegion{700, 500, 1500, 1300};
constexpr int kXPoints = 8;
constexpr int kYPoints = 6;
constexpr int kLastChannel = CGateInfo::kHistogramSize - 1;

// The channels at the two ends of an axis, as a region is to take them.
std::pair<int, int> ChannelsAcross(const AxisScale& scale) {
  const bool automatic =
      scale.auto_minimum && scale.auto_maximum && scale.auto_major && scale.auto_minor;
  if (automatic) return {0, kLastChannel};
  return {scale.shown_minimum, scale.shown_maximum};
}

}  // namespace

ReportGatePlot::ReportGatePlot(int index)
    : index_(index), object_(nullptr, kDefaultRect, kDefaultPage, SubId()) {
  Connect(object_, CDragGraph::kScalesEdited);
  Reset();
}

std::unique_ptr<GatePlot> ReportGatePlot::Create(int index) {
  return std::make_unique<ReportGatePlot>(index);
}

void ReportGatePlot::Reset() {
  while (!object_.children().empty()) object_.RemoveChild(*object_.children().back());
  CGraph& graph = object_.graph();
  graph.SetXTitleFontSize(kXPoints);
  graph.SetXNumberFontSize(kXPoints);
  graph.SetYTitleFontSize(kYPoints);
  graph.SetYNumberFontSize(kYPoints);
  graph.set_background_color(kWhite);
  graph.x_scale() = graph.y_scale() = {};
  object_.UpdatePosition();
  TakeOver(object_.AddChild(MakeDefaultRegion()));
  object_.SetDisplayed(false);
}

// The default polygon is laid out on a new graph, so it covers the same channels wherever the
// plot has been put since.
std::unique_ptr<CRegion> ReportGatePlot::MakeDefaultRegion() const {
  const Rect area = CDragGraph(nullptr, kDefaultRect, kDefaultPage, SubId()).graph().GetPlotRect();
  auto region = std::make_unique<CRegion>(kDefaultRegion, area, Format("R%d", index_ + 1), SubId());
  region->SetDataLimits({.right = kLastChannel, .top = kLastChannel});
  region->Remap(area, object_.graph().GetPlotRect());
  return region;
}

void ReportGatePlot::TakeOver(CRegion& region) {
  region_ = &region;
  region.SetRegateCallback([this] { Regate(); });
  object_.set_sub_id(SubId());
  object_.set_user_deletable(false);
}

void ReportGatePlot::Regate() const {
  if (regating_enabled_ && regate_) regate_();
}

void ReportGatePlot::SetHistogram(CData& histogram) {
  object_.graph().SetData(histogram);
  object_.graph().UpdateScales();
  object_.Refresh();
}

void ReportGatePlot::SetAxisTitles(const std::string& x, const std::string& y) {
  object_.graph().SetXTitle(x);
  object_.graph().SetYTitle(y);
}

// The user has rescaled the plot. The gate is to pass the events that its polygon now encloses.
bool ReportGatePlot::OnNotify(const Notification& /*notification*/) {
  const auto [left, right] = ChannelsAcross(object_.graph().x_scale());
  const auto [bottom, top] = ChannelsAcross(object_.graph().y_scale());
  const CRegion::DataLimits limits{left, right, bottom, top};
  if (limits != region_->data_limits()) {
    region_->SetDataLimits(limits);
    Regate();
  }
  return true;
}

void ReportGatePlot::Serialize(Archive& archive) {
  if (!archive.IsReading()) return object_.Serialize(archive);
  try {
    object_.Serialize(archive);
    auto* region = object_.FindChild<CRegion>(DragObjectType::kRegion, SubId());
    archive.Require(region != nullptr);
    TakeOver(*region);
  } catch (...) {
    Reset();  // The former region may be gone already.
    throw;
  }
}

void ReportGatePlot::SkipSeparateForm(Archive& archive) {
  CGraph().Serialize(archive);
  CRegion().Serialize(archive);
}

}  // namespace dravex
