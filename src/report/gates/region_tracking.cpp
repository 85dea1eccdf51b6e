// The part of CRegion that follows the pointer.

#include <algorithm>
#include <cstdlib>

#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "report/gates/region.h"

namespace dravex {
namespace {

// This order differs from that of the corner grips. UpdateSize picks the label's anchor as an
// index into it, and DragCorner must look it up in the same order.
std::array<Point, 4> CornersOf(const Rect& r) {
  return {r.TopLeft(), {r.left, r.bottom}, r.BottomRight(), {r.right, r.top}};
}

Point Distance(Point from, Point to) { return {to.x - from.x, to.y - from.y}; }
Point Moved(Point point, Point distance) { return {point.x + distance.x, point.y + distance.y}; }

void ShowStatus(const std::string& text) {
  Host().status.SetPaneText(StatusTexts::kMessagePane, text);
}

}  // namespace

bool CRegion::HitTest(Point at) {
  const std::optional<Grip> grip = GripAt(at);
  if (!grip) return false;
  // Kept for the cursor and for each step of the drag that follows. A miss leaves the former grip
  // in place.
  grip_ = *grip;
  ShowBounds();
  return true;
}

// The order of the tests decides where targets overlap: a rectangle's corner vertices lie at its
// corners, where resizing comes before moving a vertex, and the body comes last because it would
// hide the rotation handle.
std::optional<CRegion::Grip> CRegion::GripAt(Point at) {
  if (label_rect_.Contains(at)) return Grip::kLabel;
  // Counting up from kTopLeft works only while the enumerators follow the order of CornerHandles.
  int corner = static_cast<int>(Grip::kTopLeft);
  for (const Rect& handle : CornerHandles(bounds_, handle_size_)) {
    if (handle.Contains(at)) return static_cast<Grip>(corner);
    ++corner;
  }
  // Takes the first match, so the point where the polygon closes is found as index 0 and not as
  // its repetition at the end. DragVertex relies on this.
  const auto vertex = std::ranges::find_if(vertices_, [&](Point p) {
    return std::abs(p.x - at.x) <= handle_size_.width &&
           std::abs(p.y - at.y) <= handle_size_.height;
  });
  if (vertex != vertices_.end()) {
    active_vertex_ = static_cast<int>(vertex - vertices_.begin());
    nearest_handle_ =
        static_cast<int>(NearestPoint(PresetVertices(RegionShape::kRectangle, bounds_), at));
    return Grip::kVertex;
  }
  if (RotationHandle().Contains(at)) return Grip::kRotation;
  if (bounds_.Contains(at)) return Grip::kBody;
  return std::nullopt;
}

// Records the state at the press, from which TrackTo works out each step anew. The label's offset
// from its nearest corner is kept so that resizing can carry it along.
void CRegion::UpdateSize(Point press) {
  const std::array<Point, 4> corners = CornersOf(bounds_);
  start_ = {.vertices = vertices_,
            .bounds = bounds_,
            .label = label_rect_.TopLeft(),
            .press = press,
            .label_anchor = NearestPoint(corners, label_rect_.TopLeft())};
  angle_ = 0.0;
  start_size_ = {bounds_.Width(), bounds_.Height()};
  label_offset_ = Distance(corners[start_.label_anchor], start_.label);
  bounds_grab_ = Distance(bounds_.TopLeft(), press);
}

PointerShape CRegion::GetTrackCursor() const {
  switch (grip_) {
    case Grip::kVertex:
      return PointerShape::kSizeAll;
    case Grip::kTopLeft:
    case Grip::kBottomRight:
      return PointerShape::kSizeFalling;
    case Grip::kTopRight:
    case Grip::kBottomLeft:
      return PointerShape::kSizeRising;
    default:
      return PointerShape::kCross;
  }
}

void CRegion::TrackTo(Point corner) {
  // Adding the grab offset turns the tracked corner back into the pointer's position. The distance
  // counts from the press, not from the previous step.
  const Point pointer = Moved(corner, grab_offset());
  const Point distance = Distance(start_.press, pointer);
  switch (grip_) {
    case Grip::kLabel:
      return PlaceLabel(Moved(start_.label, distance));
    case Grip::kVertex:
      return DragVertex(pointer);
    case Grip::kBody:
      return DragBody(distance);
    case Grip::kRotation:
      return Rotate(pointer);
    default:
      return DragCorner(pointer);
  }
}

void CRegion::EndTrack() {
  start_ = {};
  // Moving the label leaves the gate unchanged, so no events need testing again. The callback may
  // be unset, and calling an empty std::function throws.
  if (grip_ != Grip::kLabel && regate_) regate_();
}

Point CRegion::InsidePage(Point point) const { return InsidePage(RectAt(point)).TopLeft(); }

// What is too large for the page keeps to its top-left corner.
Rect CRegion::InsidePage(const Rect& rect) const {
  // On a page from 0 to 1000, a rectangle from 900 to 1100 moves by -100. One from 0 to 1200 would
  // need -200, but the outer max holds its left edge at 0.
  return rect.Moved(std::max(page().left - rect.left, std::min(page().right - rect.right, 0)),
                    std::max(page().top - rect.top, std::min(page().bottom - rect.bottom, 0)));
}

void CRegion::PlaceLabel(Point corner) {
  const Point distance = Distance(label_rect_.TopLeft(), corner);
  label_rect_ = Bounded(InsidePage(label_rect_.Moved(distance.x, distance.y)));
}

void CRegion::DragVertex(Point pointer) {
  const Point place = InsidePage(pointer);
  SetVertex(active_vertex_, place);
  // The last vertex repeats the first and must follow it, or the polygon would open.
  if (active_vertex_ == 0) SetVertex(SizeOf(vertices_) - 1, place);
  const Point channels = DataPoint(place);
  ShowStatus(Format("X: %d, Y: %d", channels.x, channels.y));
}

void CRegion::DragBody(Point distance) {
  // The bounds are limited as a whole and each vertex moves by the distance allowed, which keeps
  // the shape. With the page ending at 1000, bounds ending at 900 and dragged by 150 move by 100.
  const Rect target = InsidePage(start_.bounds.Moved(distance.x, distance.y));
  const Point allowed = Distance(start_.bounds.TopLeft(), target.TopLeft());
  int index = 0;
  for (const Point vertex : start_.vertices) SetVertex(index++, Moved(vertex, allowed));
  PlaceLabel(Moved(start_.label, allowed));
  ShowBounds();
}

void CRegion::DragCorner(Point pointer) {
  const Point place = InsidePage(pointer);
  Rect target = start_.bounds;
  if (grip_ == Grip::kTopLeft || grip_ == Grip::kBottomLeft) {
    // The opposite edge stays put, and the minimum size keeps the polygon from collapsing or
    // flipping: with the right edge at 1500 and a minimum of 138, the left one stops at 1362.
    target.left = std::min(place.x, target.right - minimum_size_.width);
  } else {
    target.right = std::max(place.x, target.left + minimum_size_.width);
  }
  if (grip_ == Grip::kTopLeft || grip_ == Grip::kTopRight) {
    target.top = std::min(place.y, target.bottom - minimum_size_.height);
  } else {
    target.bottom = std::max(place.y, target.top + minimum_size_.height);
  }
  int index = 0;
  for (const Point vertex : start_.vertices) {
    // The minimum size can push the target over the page's edge, so each vertex is limited again.
    SetVertex(index++, InsidePage(MapPoint(start_.bounds, target, vertex)));
  }
  PlaceLabel(Moved(CornersOf(target)[start_.label_anchor], label_offset_));
  ShowBounds();
}

void CRegion::Rotate(Point pointer) {
  const Point center = CenterOf(start_.bounds);
  // The pointer's direction is the angle itself, as the handle starts to the right of the centre,
  // at angle 0. Vertices that would leave the page are pushed back singly, which distorts the
  // shape, but turning back within the same drag restores it.
  angle_ = AngleAround(center, pointer);
  int index = 0;
  for (const Point vertex : start_.vertices) {
    SetVertex(index++, InsidePage(RotateAround(center, vertex, angle_)));
  }
}

void CRegion::ShowBounds() const {
  // Measured from the vertices, because bounds_ may lag behind them during a drag. The box's
  // bottom gives the low Y, as channels grow upwards.
  const Rect box = BoundsOf(vertices_);
  const Point low = DataPoint({box.left, box.bottom});
  const Point high = DataPoint({box.right, box.top});
  ShowStatus(Format("LowX: %d, LowY: %d, HighX: %d, HighY: %d", low.x, low.y, high.x, high.y));
}

}  // namespace dravex
