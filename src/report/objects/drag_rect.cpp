/*
 * Lets a rectangular object be moved by its body and resized by its corners. HitTest records what
 * was gripped and UpdateSize the size at the start; TrackTo turns both into a new rectangle, so
 * they must have run before it. Moves and resizes are clamped to the page, or to the wider limits
 * while Shift is held.
 */
#include "report/objects/drag_rect.h"

#include <algorithm>
#include <cstddef>

namespace dravex {
namespace {

const ClassRegistration<CDragRect> kRegistration("CDragRect");

}  // namespace

CDragRect::CDragRect(int sub_id) : CDrag(sub_id) { SetObjectRect(kUnplaced); }

CDragRect::CDragRect(ReportWindow* owner, const Rect& rect, const Rect& page, int sub_id)
    : CDrag(owner, sub_id, page) {
  CDrag::SetRect(rect);
}

void CDragRect::Remap(const Rect& old_frame, const Rect& new_frame) {
  SetPage(MapRect(old_frame, new_frame, page()));
  CDrag::Remap(old_frame, new_frame);
}

void CDragRect::Draw(Surface& surface) {
  // The order is the stacking: content covers what the base class paints, and the handles lie on
  // top of the content.
  CDrag::Draw(surface);
  DrawContent(surface);
  if (IsResizable()) DrawHandles(surface);
}

void CDragRect::DrawHandles(Surface& surface) const {
  if (ShowsSelection(surface)) surface.FillRects(CornerHandles(GetRect(), handle_size_), kBlack);
}

bool CDragRect::HitTest(Point at) {
  if (!GetRect().Contains(at)) return false;
  // Without Shift, a resize would pull an edge that lies beside the page back onto it.
  const bool move_only = !IsResizable() || (ReachesIntoSideStrip() && !shift_held());
  grip_ = move_only ? Grip::kBody : GripAt(at);
  return true;
}

CDragRect::Grip CDragRect::GripAt(Point at) const {
  const auto handles = CornerHandles(GetRect(), handle_size_);
  // The handles of a small object overlap, and the first match wins, so bottom-right goes before
  // bottom-left here although it comes later in the array.
  for (const Grip grip : {Grip::kTopLeft, Grip::kTopRight, Grip::kBottomRight, Grip::kBottomLeft}) {
    if (handles[static_cast<std::size_t>(grip)].Contains(at)) return grip;
  }
  return Grip::kBody;
}

bool CDragRect::ReachesIntoSideStrip() const {
  Rect strip = limits().Normalized();
  // Leaves the part of the limits to the right of the page. An object that merely touches the
  // page's right edge does not count, since RectsIntersect wants a real overlap.
  strip.left = page().Normalized().right;
  return RectsIntersect(strip, GetRect().Normalized());
}

void CDragRect::UpdateSize(Point /*press*/) {
  start_size_ = {GetRect().Width(), GetRect().Height()};
}

void CDragRect::TrackTo(Point corner) {
  const Rect& bounds = shift_held() ? limits() : page();
  SetObjectRect(grip_ == Grip::kBody ? ClampMove(corner, bounds) : ClampResize(corner, bounds));
}

// An object that is larger than the bounds ends flush with their right and bottom edges.
Rect CDragRect::ClampMove(Point corner, const Rect& bounds) const {
  // With bounds from 0 to 1000 and a width of 300, a corner at 900 is pulled back to 700.
  const int left = std::min(std::max(corner.x, bounds.left), bounds.right - start_size_.width);
  const int top = std::min(std::max(corner.y, bounds.top), bounds.bottom - start_size_.height);
  return {left, top, left + start_size_.width, top + start_size_.height};
}

// The bounds win over the minimum size.
Rect CDragRect::ClampResize(Point corner, const Rect& bounds) const {
  const int least = handle_size_.width;
  Rect rect = GetRect();
  if (grip_ == Grip::kTopLeft || grip_ == Grip::kBottomLeft) {
    rect.left = std::max(std::min(corner.x, rect.right - least), bounds.left);
  } else {
    // `corner` is where the top-left corner would be if the whole object moved, so the starting
    // width turns it into the position of the right edge. With left 100, width 400 and corner 150,
    // the right edge goes to 550.
    rect.right = std::min(std::max(corner.x + start_size_.width, rect.left + least), bounds.right);
  }
  if (grip_ == Grip::kTopLeft || grip_ == Grip::kTopRight) {
    rect.top = std::max(std::min(corner.y, rect.bottom - least), bounds.top);
  } else {
    rect.bottom =
        std::min(std::max(corner.y + start_size_.height, rect.top + least), bounds.bottom);
  }
  return rect;
}

PointerShape CDragRect::GetTrackCursor() const {
  if (grip_ == Grip::kBody) return PointerShape::kCross;
  const bool falling = grip_ == Grip::kTopLeft || grip_ == Grip::kBottomRight;
  return falling ? PointerShape::kSizeFalling : PointerShape::kSizeRising;
}

void CDragRect::Serialize(Archive& archive) {
  // The order of these fields is the stored format, and reading takes the same path as writing.
  CDrag::Serialize(archive);
  archive.Version(1);
  SerializeCornerRect(archive, handle_size_);
  SerializeBounded(archive, start_size_);
  SerializeBounded(archive, handle_size_);
  archive.Enum(grip_);
}

}  // namespace dravex
