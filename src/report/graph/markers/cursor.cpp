/*
 * Keeps a channel marker's triangle and optional label together while it is dragged sideways or
 * its page is rescaled. The position is held only as the place of handle_, so the constructor,
 * TrackTo and Remap all go through SetPosition, which rebuilds that rectangle. RecalcHandles then
 * hangs the label below it, and has to run before SyncRect, which encloses both.
 */
#include "report/graph/markers/cursor.h"

#include <algorithm>
#include <utility>

namespace dravex {
namespace {

const ClassRegistration<CCursor> kRegistration("CCursor");

}  // namespace

CCursor::CCursor(ReportWindow* owner, int x, const Rect& page, std::string label, int sub_id)
    : CDrag(owner, sub_id, page) {
  label_.text = std::move(label);
  SetPosition(x, true);
}

// With a width of 124, x = 500 gives a handle from 438 to 562, and GetPosition returns 438 + 62 =
// 500 again. Clamping keeps the whole triangle inside, so the tip stops 62 short of either edge.
void CCursor::SetPosition(int x, bool clamp) {
  const int width = handle_size_.width;
  int left = BoundedCoordinate(x) - width / 2;
  if (clamp) left = std::min(std::max(left, page().left), page().right - width);
  handle_ = {left, page().top, left + width, page().top + handle_size_.height};
  UpdatePosition();
}

// A hidden label gets a zero size, so MoveTo leaves an empty rectangle instead of the last
// measured one.
void CCursor::RecalcHandles() {
  label_.size = {};
  if (label_shown_) label_.Measure(Measurer());
  label_.MoveTo({handle_.left, handle_.bottom});
}

void CCursor::SyncRect() { SetObjectRect(BoundingRect(handle_, label_.rect)); }

bool CCursor::HitTest(Point at) {
  if (!label_.rect.Contains(at) && !handle_.Contains(at)) return false;
  grip_ = label_.rect.Contains(at) ? Grip::kLabel : Grip::kHandle;
  return true;
}

// The triangle stays under the pointer, so a click alone does not move it.
void CCursor::TrackTo(Point corner) { SetPosition(corner.x + handle_size_.width / 2, true); }

void CCursor::Remap(const Rect& old_frame, const Rect& new_frame) {
  // The old position must be mapped before SetPosition overwrites handle_, and the page set before
  // it, because the handle takes its top from there. Without clamping, a tip close to the edge
  // keeps its channel.
  const int x = MapPoint(old_frame, new_frame, {GetPosition(), handle_.top}).x;
  SetPage(MapRect(old_frame, new_frame, page()));
  SetPosition(x, false);
}

void CCursor::Draw(Surface& surface) {
  if (label_shown_) label_.Draw(surface, ShowsSelection(surface));
  const Point tip{GetPosition(), handle_.bottom};
  const Point triangle[] = {handle_.TopLeft(), {handle_.right, handle_.top}, tip};
  surface.DrawPolygon(triangle, {handle_color_}, Pen{});
  if (IsTracking()) DrawGuideLine(surface, tip, page().bottom);
}

void CCursor::Serialize(Archive& archive) {
  CDrag::Serialize(archive);
  archive.Version(1);
  SerializeBounded(archive, handle_);
  label_.Serialize(archive);
  archive.UInt32(handle_color_);
  SerializeBounded(archive, handle_size_);
  SerializeBounded(archive, label_.size);
  archive.Flag(label_shown_);
  archive.Enum(grip_);
  label_.style.font.Serialize(archive);
}

}  // namespace dravex
