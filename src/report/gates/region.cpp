/*
 * Edits, draws and stores a gate polygon with its label. Page vertices are converted to channels
 * by DataPoint, either one by one in SetVertex or all together in UpdateDataPoints, and
 * BuildGateTest hands out the channel copy alone. SyncRect derives the bounds, the label's size
 * and the object rectangle from the page vertices and the text. Remap changes page coordinates
 * only, so a new plot position must not be followed by a conversion.
 */
#include "report/gates/region.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

const ClassRegistration<CRegion> kRegistration("CRegion");

constexpr int kLabelMargin = 13;
constexpr int kOutlineWidth = 20;
constexpr int kHandlePenWidth = 13;
constexpr std::size_t kMaxVertices = 1000;

// Light grey, unless the label would vanish on it.
Color LabelBackground(Color text) {
  // The three text channels are all compared with the background's red, which relies on that
  // colour being a grey. One channel 32 or more away is enough to keep it.
  constexpr int kLeastContrast = 32;
  const auto is_near = [](int value) {
    return std::abs(value - RedOf(kSelectionBackground)) < kLeastContrast;
  };
  const bool vanishes = is_near(RedOf(text)) && is_near(GreenOf(text)) && is_near(BlueOf(text));
  return vanishes ? Rgb(128, 128, 128) : kSelectionBackground;
}

void DrawCross(Surface& surface, Point at, Size arm, const Pen& pen) {
  surface.DrawLine({at.x - arm.width, at.y}, {at.x + arm.width, at.y}, pen);
  surface.DrawLine({at.x, at.y - arm.height}, {at.x, at.y + arm.height}, pen);
}

}  // namespace

CRegion::CRegion() { set_type_id(DragObjectType::kRegion); }

CRegion::CRegion(const Rect& rect, const Rect& plot_area, std::string label, int sub_id)
    : CDrag(nullptr, sub_id, plot_area),
      shape_(RegionShape::kEllipse),  // As stored reports have it, whatever the polygon.
      vertices_(PresetVertices(RegionShape::kRectangle, rect)),
      label_(std::move(label)),
      label_rect_(RectAt(rect.TopLeft())) {
  set_type_id(DragObjectType::kRegion);
  // Needs the plot area handed to CDrag above, and uses the default limits of 0 to 63.
  // SetDataLimits converts again for a plot with others.
  UpdateDataPoints();
  UpdatePosition();
}

void CRegion::SetShape(RegionShape shape) {
  shape_ = shape;
  vertices_ = PresetVertices(shape, bounds_);
  UpdateDataPoints();
  Refresh();
}

// Writes both copies, so they must be equally long. An index out of range is ignored, such as the
// initial -1 of active_vertex_. The bounds lag behind until SyncRect.
void CRegion::SetVertex(int index, Point point) {
  if (!IsIndexOf(vertices_, index)) return;
  vertices_[static_cast<std::size_t>(index)] = Bounded(point);
  data_vertices_[static_cast<std::size_t>(index)] = DataPoint(Bounded(point));
}

void CRegion::SetDataLimits(const DataLimits& limits) {
  data_limits_ = {BoundedCoordinate(limits.left), BoundedCoordinate(limits.right),
                  BoundedCoordinate(limits.bottom), BoundedCoordinate(limits.top)};
  UpdateDataPoints();
}

// Interpolates between the limits and drops the fraction: with limits 0 to 63, a point 400 into a
// width of 800 gives 63 * 400 / 800 = 31. The distance is 64 bits wide so that the product cannot
// overflow. Heights are measured from the bottom, as page y grows downwards. An empty area would
// divide by zero, so it gives the origin.
Point CRegion::DataPoint(Point logical) const {
  const Rect& area = page();
  if (area.IsEmpty()) return {};
  const auto channel = [](int low, int high, std::int64_t distance, int length) {
    return BoundedCoordinate(low + (high - low) * distance / length);
  };
  return {channel(data_limits_.left, data_limits_.right, logical.x - area.left, area.Width()),
          channel(data_limits_.bottom, data_limits_.top, area.bottom - logical.y, area.Height())};
}

void CRegion::UpdateDataPoints() {
  data_vertices_.resize(vertices_.size());
  std::ranges::transform(vertices_, data_vertices_.begin(), [&](Point p) { return DataPoint(p); });
}

// Both limits are channels of the plot, hence the + 1: 0 to 63 makes 64.
CAnalysisRegion CRegion::BuildGateTest() const {
  return {data_vertices_, data_limits_.right - data_limits_.left + 1,
          data_limits_.top - data_limits_.bottom + 1};
}

// The data vertices stay as they are: moving or resizing the plot must not change the gate.
void CRegion::Remap(const Rect& old_frame, const Rect& new_frame) {
  SetPage(MapRect(old_frame, new_frame, page()));
  for (Point& vertex : vertices_) vertex = MapPoint(old_frame, new_frame, vertex);
  // Only the corner is mapped; the label's size depends on its text, not on the frame.
  label_rect_ = RectAt(MapPoint(old_frame, new_frame, label_rect_.TopLeft()));
  UpdatePosition();
}

void CRegion::SyncRect() {
  bounds_ = BoundsOf(vertices_);
  const Size text = Measurer().MeasureText(label_, style_.font);
  label_rect_.right = BoundedCoordinate(std::int64_t{label_rect_.left} + text.width + kLabelMargin);
  label_rect_.bottom =
      BoundedCoordinate(std::int64_t{label_rect_.top} + text.height + kLabelMargin);
  // A whole handle of margin covers the vertex dots, which stick out by half of one, and the reach
  // that GripAt gives a vertex.
  SetObjectRect(
      BoundingRect(bounds_.Inflated(handle_size_.width, handle_size_.height), label_rect_));
}

Rect CRegion::RotationHandle() const {
  // A quarter of the width right of the centre: bounds from 700 to 1500 put it at 1300.
  // DrawHandles repeats this offset while rotating.
  const Point center{bounds_.left + 3 * bounds_.Width() / 4, CenterOf(bounds_).y};
  return RectAt(center).Inflated(handle_size_.width / 2, handle_size_.height / 2);
}

void CRegion::EditProperties(Point /*at*/) {
  const auto chosen = AskUser([&](ReportDialogs& dialogs) { return dialogs.ChooseFont(style_); });
  if (chosen) style_ = *chosen;
}

void CRegion::Draw(Surface& surface) {
  const bool selected = ShowsSelection(surface);
  if (selected) surface.FillRect(label_rect_, LabelBackground(style_.color));
  surface.DrawText(label_rect_.TopLeft(), label_, style_.font, style_.color, TextAlign::kLeft);
  surface.DrawPolyline(vertices_, {style_.color, kOutlineWidth});
  if (selected) DrawHandles(surface);
}

void CRegion::DrawHandles(Surface& surface) const {
  const Pen pen{style_.color, kHandlePenWidth};
  for (const Point vertex : vertices_) {
    const Rect dot = RectAt(vertex).Inflated(handle_size_.width / 2, handle_size_.height / 2);
    surface.DrawEllipse(dot, {style_.color}, kNoPen);
  }
  if (IsRotating()) {
    // The bounds of the start are used because those of the turning polygon change at each step,
    // which would make the centre wander.
    const Point center = CenterOf(start_.bounds);
    const Point handle{center.x + start_.bounds.Width() / 4, center.y};
    DrawCross(surface, center, handle_size_, pen);
    DrawCross(surface, RotateAround(center, handle, angle_), handle_size_, pen);
    return;
  }
  surface.FillRects(CornerHandles(bounds_, handle_size_), style_.color);
  surface.DrawRectangle(RotationHandle(), {kWhite}, pen);
  DrawCross(surface, CenterOf(bounds_), handle_size_, pen);
}

void CRegion::Serialize(Archive& archive) {
  CDrag::Serialize(archive);
  const int version = archive.Version(2, 1);
  const std::size_t count = archive.Count32(vertices_.size(), 2 * sizeof(Point));
  // Checked before the vectors are resized, so that a damaged count cannot demand a huge
  // allocation.
  archive.Require(count <= kMaxVertices);
  vertices_.resize(count);
  data_vertices_.resize(count);
  for (Point& vertex : vertices_) SerializeBounded(archive, vertex);
  // Stored rather than converted from the page vertices, so the gate read back tests the same
  // channels.
  for (Point& vertex : data_vertices_) SerializeBounded(archive, vertex);
  SerializeBounded(archive, bounds_);
  SerializeBounded(archive, label_rect_);
  archive.Text(label_);
  archive.UInt32(style_.color);
  SerializeBounded(archive, minimum_size_);
  SerializeBounded(archive, start_size_);
  SerializeDerived(archive, Size{label_rect_.Width(), label_rect_.Height()});
  SerializeBounded(archive, label_offset_);
  archive.Enum(grip_);
  archive.Int32(active_vertex_);
  archive.Int32(nearest_handle_);
  style_.font.Serialize(archive);
  SerializeBounded(archive, handle_size_);
  archive.Enum(shape_);
  // A record of an older version ends here, and the limits keep the values they had, 0 to 63 in a
  // new object.
  if (version < 2) return;
  SerializeBounded(archive, bounds_grab_);
  for (int* limit :
       {&data_limits_.left, &data_limits_.right, &data_limits_.bottom, &data_limits_.top}) {
    archive.Int32(*limit);
    *limit = BoundedCoordinate(*limit);
  }
}

}  // namespace dravex
