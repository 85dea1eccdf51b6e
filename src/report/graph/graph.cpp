/*
 * Holds a graph's state: the histogram, the layout of its five areas and the stored form. Changes
 * of size, origin or font size go through UpdateLayout, which computes the areas afresh, and hit
 * tests read those areas. Changes of data or smoothing passes go through Smooth, after which
 * data() gives the histogram to scale and draw. Serialize covers settings and areas but not the
 * histogram, which has to come from SetData.
 */
#include "report/graph/graph.h"

#include <algorithm>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

const ClassRegistration<CGraph> kRegistration("CGraph");

constexpr int kTitlePoints = 10;
constexpr int kNumberPoints = 8;
// In page units, between each title and the numbers of its axis.
constexpr int kTitleGap = 13;

constexpr int kMaxSmoothingPasses = 10;
constexpr double kMaxSmoothingHalfWidth = 100.0;

}  // namespace

// The font setters also run the layout, so a new graph has usable areas before anyone sets a size.
CGraph::CGraph() {
  for (const GraphPart part : {GraphPart::kYTitle, GraphPart::kYAxis}) {
    Style(part).font.escapement = Style(part).font.orientation = Font::kUpwards;
  }
  SetXTitleFontSize(kTitlePoints);
  SetYTitleFontSize(kTitlePoints);
  SetXNumberFontSize(kNumberPoints);
  SetYNumberFontSize(kNumberPoints);
}

void CGraph::SetData(const CData& data) {
  // The caller may pass back what data() returned. Emplacing would destroy that object before
  // copying from it, and a smoothed histogram would be smoothed a second time.
  if (&data == this->data()) return;
  data_.emplace(data);
  // data() prefers the smoothed copy, so without this call the graph could go on showing the
  // previous histogram.
  Smooth();
}

// The pointer leads into the graph itself, so do not hold it across SetData or a change of
// smoothing.
const CData* CGraph::data() const {
  if (smoothed_) return &*smoothed_;
  return data_ ? &*data_ : nullptr;
}

void CGraph::SetSmoothingPasses(int passes) {
  smoothing_.passes = std::clamp(passes, 0, kMaxSmoothingPasses);
  Smooth();
}

void CGraph::SetSize(int width, int height) {
  size_ = {std::clamp(width, -kMaxExtent, kMaxExtent), std::clamp(height, -kMaxExtent, kMaxExtent)};
  UpdateLayout();
}

void CGraph::SetOrigin(int left, int top) {
  origin_ = {std::clamp(left, -kMaxExtent, kMaxExtent), std::clamp(top, -kMaxExtent, kMaxExtent)};
  UpdateLayout();
}

// The origin must be set first, since the size is measured from it. Edges are truncated one by one
// rather than the width: left 1009 and right 3001 give origin 100 and width 200, so the graph ends
// at 3000; truncating the width of 1992 would end it at 2990.
void CGraph::PlaceIn(const Rect& rect) {
  SetOrigin(rect.left / kUnitsPerStep, rect.top / kUnitsPerStep);
  SetSize(rect.right / kUnitsPerStep - origin_.x, rect.bottom / kUnitsPerStep - origin_.y);
}

std::optional<GraphPart> CGraph::HitTest(Point point) const {
  const auto hit = std::ranges::find_if(areas_, [&](const Rect& r) { return r.Contains(point); });
  if (hit == areas_.end()) return std::nullopt;
  // The index in areas_ is the value of the enum. Where areas share an edge, the earlier part
  // wins.
  return static_cast<GraphPart>(hit - areas_.begin());
}

void CGraph::SetTextColor(Color color) {
  for (TextStyle& style : styles_) style.color = color;
}

// Converts points to page units, of which an inch has 1000, and truncates: 10 points give 138.
int CGraph::HeightOf(int points) { return points * kUnitsPerInch / kPointsPerInch; }

void CGraph::SetFontSize(GraphPart part, int points) {
  TextStyle& style = Style(part);
  style.points = std::clamp(points, 0, kMaxPoints);
  // Negative in the manner of Windows fonts, where that asks for an em height instead of a cell
  // height.
  style.font.height = -HeightOf(style.points);
  UpdateLayout();
}

// Works inwards from the titles and leaves the rest to the plot. An axis strip is two font heights
// deep, one for a major tic and one for its number. The default 200 by 200 graph is 2000 units
// square: the Y title ends at 138, the Y axis runs from 151 to 373, and the plot ends at 2000 -
// 138 - 222 - 13 = 1627.
void CGraph::UpdateLayout() {
  const int width = size_.width * kUnitsPerStep;
  const int height = size_.height * kUnitsPerStep;
  const int x_axis_height = HeightOf(2 * Style(GraphPart::kXAxis).points);
  const int y_title_right = HeightOf(Style(GraphPart::kYTitle).points);
  const int y_axis_left = y_title_right + kTitleGap;
  const int plot_left = y_axis_left + HeightOf(2 * Style(GraphPart::kYAxis).points);
  const int plot_bottom =
      height - HeightOf(Style(GraphPart::kXTitle).points) - x_axis_height - kTitleGap;

  // The order must be that of GraphPart, because Area, HitTest and the stored form go by index.
  areas_ = {
      Rect{plot_left, plot_bottom + x_axis_height + kTitleGap, width, height},
      Rect{plot_left, plot_bottom, width, plot_bottom + x_axis_height},
      Rect{0, 0, y_title_right, plot_bottom},
      Rect{y_axis_left, 0, plot_left, plot_bottom},
      Rect{plot_left, 0, width, plot_bottom},
  };
  for (Rect& area : areas_) area = area.Moved(origin_.x * kUnitsPerStep, origin_.y * kUnitsPerStep);
}

// The sequence of calls is the stored format, so fields cannot be moved. Colours, smoothing and
// the rainbow flag keep their present values when the version read is too low to hold them, while
// the zoom goes back to 1.
void CGraph::Serialize(Archive& archive) {
  const int version = archive.Version(4, 1);
  // Read aside: a graph that outlives a refused report is laid out again from what it holds.
  Size size = size_;
  Point origin = origin_;
  for (int* value : {&size.width, &size.height, &origin.x, &origin.y}) {
    archive.Int32(*value);
    archive.Require(*value >= -kMaxExtent && *value <= kMaxExtent);
  }
  // Assigned only once all four numbers have passed the check.
  size_ = size;
  origin_ = origin;
  SerializeScales(archive);
  SerializeTexts(archive);
  SerializeLevels(archive);
  if (version >= 2) {
    archive.UInt32(axis_color_);
    archive.UInt32(curve_color_);
  }
  if (version >= 3) {
    archive.Flag(levels_.rainbow);
    SerializeSmoothing(archive);
  }
  if (version >= 4) {
    archive.Int32(y_zoom_factor_);
  } else {
    y_zoom_factor_ = 1;
  }
}

// Fields are stored in groups, X before Y within each group, rather than one axis after the other.
void CGraph::SerializeScales(Archive& archive) {
  for (AxisScale* scale : {&x_, &y_}) {
    archive.Flag(scale->auto_minimum);
    archive.Flag(scale->auto_maximum);
  }
  for (AxisScale* scale : {&x_, &y_}) {
    archive.Int32(scale->minimum);
    archive.Int32(scale->maximum);
  }
  for (AxisScale* scale : {&x_, &y_}) {
    archive.Flag(scale->auto_major);
    archive.Int32(scale->major_tic_size);
    archive.Flag(scale->auto_minor);
    archive.Int32(scale->minor_tic_count);
  }
  for (AxisScale* scale : {&x_, &y_}) archive.Int32(scale->shown_minimum);
  for (AxisScale* scale : {&x_, &y_}) archive.Int32(scale->shown_maximum);
  if (!archive.IsReading()) return;

  // The shown windows are used before the graph has data to scale by.
  x_.shown_maximum = std::min(x_.shown_maximum, CData::kMaxChannels);
  // The maximum is settled first because std::clamp needs its lower bound not to exceed its upper
  // one. A stored window from 500 to -3 becomes 0 to 0, which counts as empty.
  for (AxisScale* scale : {&x_, &y_}) {
    scale->shown_maximum = std::max(scale->shown_maximum, 0);
    scale->shown_minimum = std::clamp(scale->shown_minimum, 0, scale->shown_maximum);
  }
}

void CGraph::SerializeTexts(Archive& archive) {
  for (TextStyle& style : styles_) {
    archive.Int32(style.points);
    // The layout is not run here; the areas are read next, as they were stored.
    style.points = std::clamp(style.points, 0, kMaxPoints);
  }
  // Twice as far as the layout of the largest graph at the farthest origin reaches.
  constexpr int kLimit = 4 * kMaxExtent * kUnitsPerStep;
  for (Rect& area : areas_) {
    Rect stored = area;
    archive.Coordinates(stored);
    for (const int edge : {stored.left, stored.top, stored.right, stored.bottom}) {
      archive.Require(edge >= -kLimit && edge <= kLimit);
    }
    area = stored;
  }
  archive.Text(x_title_);
  archive.Text(y_title_);
  for (TextStyle& style : styles_) archive.UInt32(style.color);
  // The fonts are stored with both titles first, unlike the sizes and colours above, which follow
  // the order of styles_.
  for (const GraphPart part :
       {GraphPart::kXTitle, GraphPart::kYTitle, GraphPart::kXAxis, GraphPart::kYAxis}) {
    Style(part).font.Serialize(archive);
  }
}

void CGraph::SerializeLevels(Archive& archive) {
  archive.Flag(levels_.enhance);
  archive.Int32(levels_.count);
  // Colors() divides by count - 1 and LevelOf() by the divisor, so neither may reach zero.
  levels_.count = std::clamp(levels_.count, ColorLevels::kMinCount, ColorLevels::kMaxCount);
  archive.UInt32(levels_.start_color);
  archive.UInt32(levels_.end_color);
  archive.UInt32(background_color_);
  archive.Int32(levels_.divisor);
  levels_.divisor = std::clamp(levels_.divisor, 1, ColorLevels::kMaxDivisor);
}

void CGraph::SerializeSmoothing(Archive& archive) {
  archive.Int32(smoothing_.passes);
  archive.Double(smoothing_.half_width);
  for (double& value : smoothing_.reserved) archive.Double(value);
  archive.Int32(smoothing_.order);
  if (!archive.IsReading()) return;

  // Bounds the work. Values that give no filter are reported when smoothing is tried.
  smoothing_.passes = std::clamp(smoothing_.passes, 0, kMaxSmoothingPasses);
  smoothing_.half_width =
      std::clamp(smoothing_.half_width, -kMaxSmoothingHalfWidth, kMaxSmoothingHalfWidth);
}

}  // namespace dravex
