/*
 * Lets a range bar be moved by its label or widened by its handle. The other rectangles follow
 * from range_: RecalcHandles places handle and label by it, and SyncRect then encloses them. For a
 * drag, HitTest chooses the grip, UpdateSize records the starting size, and TrackTo works out the
 * new range from both.
 */
#include "report/graph/markers/range.h"

#include <algorithm>

namespace dravex {
namespace {

const ClassRegistration<CRange> kRegistration("CRange");

}  // namespace

void CRange::Identify(std::string_view label, int range_id) {
  SetLabel(label);
  set_sub_id(range_id);
}

void CRange::SetRange(const Rect& range, bool relayout) {
  range_ = Bounded(range);
  if (!relayout) return;
  // MoveTo rebuilds the right and bottom edges from size_, so this must first take the new range's
  // size; otherwise the range would get the previous one's width.
  UpdateSize({});
  MoveTo(range_.TopLeft());
  UpdatePosition();
}

void CRange::RecalcHandles() {
  // The handle stands on the bar at its right end and the label hangs below the left end. A range
  // from (100, 1000) to (500, 1200) has its middle at 1100 and its handle from (438, 1038) to
  // (500, 1100).
  handle_ = {range_.right - handle_size_.width, Middle() - handle_size_.height, range_.right,
             Middle()};
  label_.Measure(Measurer());
  label_.MoveTo({range_.left, Middle()});
}

void CRange::SyncRect() {
  SetObjectRect({std::min(range_.left, handle_.left), range_.top,
                 std::max(range_.right, label_.rect.right),
                 std::max(range_.bottom, label_.rect.bottom)});
}

bool CRange::HitTest(Point at) {
  if (!GetRect().Contains(at) || !(label_.rect.Contains(at) || handle_.Contains(at))) return false;
  grip_ = label_.rect.Contains(at) ? Grip::kLabel : Grip::kHandle;
  return true;
}

void CRange::UpdateSize(Point /*press*/) {
  size_ = {range_.Width(), range_.Height()};
  pressed_range_ = range_;
}

void CRange::TrackTo(Point corner) {
  if (grip_ == Grip::kHandle) {
    // The corner moves with the pointer, so adding the starting width gives the right edge. With
    // left 100, width 400 and page end 520, a corner at 150 gives 550, cut to 520. The least width
    // is applied last and wins over the page edge.
    range_.right =
        std::max(std::min(corner.x + size_.width, page().right), range_.left + handle_size_.width);
    FollowVertically(corner.y);
  } else {
    MoveTo(corner);
  }
  RecalcHandles();
}

void CRange::MoveTo(Point corner) {
  // A range without width would leave nothing to grab, so it gets the width of the handle.
  if (size_.width == 0) size_.width = handle_size_.width;
  range_.left = std::min(std::max(corner.x, page().left), page().right - size_.width);
  range_.right = range_.left + size_.width;
  FollowVertically(corner.y);
}

void CRange::FollowVertically(int top) {
  // A height outside the page is ignored, not clamped: the bar keeps its last accepted top while
  // it still follows sideways.
  if (top <= page().top || top >= page().bottom - size_.height) return;
  range_.top = top;
  range_.bottom = top + size_.height;
}

void CRange::Remap(const Rect& old_frame, const Rect& new_frame) {
  SetPage(MapRect(old_frame, new_frame, page()));
  range_ = MapRect(old_frame, new_frame, range_);
  UpdatePosition();
}

void CRange::EditProperties(Point /*at*/) {
  const auto chosen =
      AskUser([this](ReportDialogs& dialogs) { return dialogs.ChooseFont(label_.style); });
  if (chosen) label_.style = *chosen;
}

void CRange::Draw(Surface& surface) {
  label_.Draw(surface, ShowsSelection(surface));
  surface.DrawLine({range_.left, Middle()}, {range_.right, Middle()});
  surface.FillRect(handle_, kBlack);
  for (const int x : {range_.left, range_.right}) {
    surface.DrawLine({x, range_.top}, {x, range_.bottom});
    if (IsTracking()) DrawGuideLine(surface, {x, range_.bottom}, page().bottom);
  }
}

void CRange::Serialize(Archive& archive) {
  CDrag::Serialize(archive);
  archive.Version(1);
  SerializeBounded(archive, range_);
  label_.Serialize(archive);
  SerializeBounded(archive, handle_);
  SerializeBounded(archive, size_);
  SerializeBounded(archive, handle_size_);
  SerializeBounded(archive, label_.size);
  archive.Enum(grip_);
  label_.style.font.Serialize(archive);
}

}  // namespace dravex
