/*
 * Keeps a line as two end points and derives its rectangle and handles from them. HitTest picks an
 * end or the body, UpdateSize notes the rectangle's size, and TrackTo then moves one end or both.
 * Code that changes the ends outside a drag brings the rectangle up to date itself.
 */
#include "report/objects/shapes/drag_line.h"

#include <algorithm>
#include <utility>

namespace dravex {
namespace {

const ClassRegistration<CDragLine> kRegistration("CDragLine");

}  // namespace

CDragLine::CDragLine(ReportWindow* owner, const Rect& rect, const Rect& page, int sub_id)
    : CDrag(owner, sub_id, page),
      ends_{Bounded(Point{rect.right, rect.top}), Bounded(Point{rect.left, rect.bottom})} {
  // An override in a subclass is not reached during construction, so a subclass with a larger
  // rectangle has to call its own version afterwards.
  CDragLine::SyncRect();
}

void CDragLine::SetRect(const Rect& rect) {
  // Half of 125 is 62 in whole units, so a rectangle from 0 to 1000 puts the ends at 62 and 938.
  // The handles reach 62 around them and fill the rectangle again.
  const Rect inner = Bounded(rect).Inflated(-handle_size_.width / 2, -handle_size_.height / 2);
  Point first = inner.TopLeft();
  Point second = inner.BottomRight();
  // The first end keeps its side of the second in each direction. With equal coordinates it goes
  // to the right or to the bottom.
  if (ends_[0].x >= ends_[1].x) std::swap(first.x, second.x);
  if (ends_[0].y >= ends_[1].y) std::swap(first.y, second.y);
  ends_ = {first, second};
  UpdatePosition();
}

void CDragLine::Remap(const Rect& old_frame, const Rect& new_frame) {
  for (Point& end : ends_) end = MapPoint(old_frame, new_frame, end);
  SetPage(MapRect(old_frame, new_frame, page()));
  SyncRect();
}

std::array<Rect, 2> CDragLine::Handles() const {
  const int reach = handle_size_.width / 2;
  return {RectAt(ends_[0]).Inflated(reach, reach), RectAt(ends_[1]).Inflated(reach, reach)};
}

void CDragLine::SyncRect() {
  const auto handles = Handles();
  SetObjectRect(BoundingRect(handles[0], handles[1]));
}

bool CDragLine::HitTest(Point at) {
  if (!GetRect().Contains(at)) return false;
  const auto handles = Handles();
  // On a short line the handles overlap, and the first end then wins.
  grip_ = handles[0].Contains(at)   ? Grip::kFirstEnd
          : handles[1].Contains(at) ? Grip::kSecondEnd
                                    : Grip::kBody;
  return true;
}

void CDragLine::UpdateSize(Point /*press*/) {
  start_size_ = {GetRect().Width(), GetRect().Height()};
}

void CDragLine::TrackTo(Point corner) {
  if (grip_ == Grip::kBody) return MoveBody(corner);
  // Adding the grab offset gives back the pointer's own position, and the dragged end goes exactly
  // there rather than keeping its distance from the pointer.
  const Point pointer{corner.x + grab_offset().x, corner.y + grab_offset().y};
  ends_[grip_ == Grip::kFirstEnd ? 0 : 1] = ClampEndPoint(pointer);
}

Point CDragLine::ClampEndPoint(Point point) const {
  if (shift_held()) return point;
  return {std::min(std::max(point.x, page().left), page().right),
          std::min(std::max(point.y, page().top), page().bottom)};
}

// `corner` is the wanted top-left corner of the rectangle, which includes the handles. Without
// Shift the handles therefore stay on the page, not just the ends.
void CDragLine::MoveBody(Point corner) {
  const Rect& rect = GetRect();
  if (!shift_held()) {
    if (corner.x < page().left) {
      corner.x = page().left;
    } else if (corner.x + start_size_.width > page().right) {
      corner.x = rect.right - start_size_.width;  // It stays where it is.
    }
    if (corner.y < page().top) {
      corner.y = page().top;
    } else if (corner.y + start_size_.height > page().bottom) {
      corner.y = page().bottom - start_size_.height;
    }
  }
  for (Point& end : ends_) {
    // Both ends shift by the distance from the rectangle's present corner to the wanted one, which
    // keeps length and slope. From left 100 to corner 150, each x grows by 50.
    end = Bounded(Point{end.x + corner.x - rect.left, end.y + corner.y - rect.top});
  }
}

PointerShape CDragLine::GetTrackCursor() const {
  return grip_ == Grip::kFirstEnd ? PointerShape::kSizeFalling : PointerShape::kArrow;
}

void CDragLine::EditProperties(Point /*at*/) {
  const auto color = AskUser([&](ReportDialogs& dialogs) { return dialogs.ChooseColor(color_); });
  if (color) color_ = *color;
}

void CDragLine::Draw(Surface& surface) {
  CDrag::Draw(surface);
  surface.DrawLine(ends_[0], ends_[1], {.color = color_, .width = pen_width_});
  if (ShowsSelection(surface)) surface.FillRects(Handles(), kBlack);
}

void CDragLine::Serialize(Archive& archive) {
  CDrag::Serialize(archive);
  archive.Version(1);
  // The rectangle and the handles hold their place in the format, but reading takes neither from
  // the file.
  SerializeDerived(archive, GetRect());
  for (const Rect& handle : Handles()) SerializeDerived(archive, handle);
  SerializeBounded(archive, start_size_);
  SerializeBounded(archive, handle_size_);
  archive.Enum(grip_);
  for (Point& end : ends_) SerializeBounded(archive, end);
  archive.Int32(reserved_);
  archive.UInt32(color_);
  archive.Int32(pen_width_);
  // A stored width may be negative or huge, and the arrow inflates its rectangle by this value.
  pen_width_ = std::clamp(pen_width_, 0, kMaxCoordinate);
}

}  // namespace dravex
