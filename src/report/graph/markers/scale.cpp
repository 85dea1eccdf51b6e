/*
 * Lets the user drag a rectangle over the plot as a whole or by a corner. HitTest stores which
 * part was grabbed and UpdateSize the size at that moment; TrackTo needs both to turn each pointer
 * position into a new rectangle. The rectangle itself is kept by the base class and changed
 * through SetObjectRect.
 */
#include "report/graph/markers/scale.h"

#include <algorithm>

namespace dravex {
namespace {

const ClassRegistration<CScale> kRegistration("CScale");

}  // namespace

CScale::CScale(int sub_id) : CDrag(sub_id) { set_type_id(DragObjectType::kScale); }

void CScale::Remap(const Rect& old_frame, const Rect& new_frame) {
  SetPage(MapRect(old_frame, new_frame, page()));
  CDrag::Remap(old_frame, new_frame);
}

bool CScale::HitTest(Point at) {
  if (!GetRect().Contains(at)) return false;
  const auto handles = CornerHandles(GetRect(), handle_size_);
  grip_ = Grip::kBody;
  // Where handles overlap, the last of these wins.
  for (const Grip grip : {Grip::kBottomLeft, Grip::kBottomRight, Grip::kTopRight, Grip::kTopLeft}) {
    if (handles[static_cast<std::size_t>(grip)].Contains(at)) grip_ = grip;
  }
  return true;
}

void CScale::UpdateSize(Point /*press*/) { size_ = {GetRect().Width(), GetRect().Height()}; }

void CScale::TrackTo(Point corner) {
  Rect rect = GetRect();
  const int left = std::max(corner.x, page().left);
  if (grip_ == Grip::kTopLeft || grip_ == Grip::kBottomLeft) {
    rect.left = std::min(left, rect.right - handle_size_.width);
  } else if (grip_ == Grip::kTopRight || grip_ == Grip::kBottomRight) {
    rect.right =
        std::max(std::min(corner.x + size_.width, page().right), rect.left + handle_size_.width);
  } else {
    // Moving the body keeps the width: with a page from 0 to 1000 and a width of 300, a corner at
    // 900 gives 700 to 1000. The top is left alone, so the body moves sideways only.
    rect.left = std::min(left, page().right - size_.width);
    rect.right = rect.left + size_.width;
  }
  if (grip_ == Grip::kTopLeft || grip_ == Grip::kTopRight) rect.top = corner.y;
  // The bottom is limited first because the top is measured against it. The handle's height is
  // taken off last, so the rectangle keeps that height even where the top would then lie above the
  // page.
  rect.bottom = std::min(rect.bottom, page().bottom);
  rect.top = std::min(std::max(rect.top, page().top), rect.bottom - handle_size_.height);
  SetObjectRect(rect);
}

PointerShape CScale::GetTrackCursor() const {
  if (grip_ == Grip::kTopLeft) return PointerShape::kSizeFalling;
  if (grip_ == Grip::kTopRight) return PointerShape::kSizeRising;
  // The bottom corners change just the left or right edge, hence the horizontal shape.
  return grip_ == Grip::kBody ? PointerShape::kCross : PointerShape::kSizeHorizontal;
}

void CScale::Draw(Surface& surface) {
  const auto handles = CornerHandles(GetRect(), handle_size_);
  surface.DrawRectangle(GetRect(), kNoBrush, Pen{});
  // The first two are the top corners, in the order of Grip. The bottom ones are not drawn but
  // still react in HitTest.
  surface.FillRects(std::span(handles).first(2), kBlack);
}

void CScale::Serialize(Archive& archive) {
  CDrag::Serialize(archive);
  archive.Version(1);
  SerializeCornerRect(archive, handle_size_);
  SerializeBounded(archive, size_);
  SerializeBounded(archive, handle_size_);
  archive.Enum(grip_);
}

}  // namespace dravex
