/*
 * Implements what page objects share: placement, selection, dragging, double-click editing,
 * drawing and storage. The owner window records which object is selected and which is tracked, and
 * the code here reads and sets both through owner_. A press that hits starts a drag in BeginTrack,
 * OnMouseMove then moves the object without its children, and OnLButtonUp ends the drag and lays
 * the children out through Refresh. Callbacks and dialogs may destroy the object that runs them,
 * so the methods that call them work from weak references and local copies.
 */
#include "report/objects/drag.h"

#include <algorithm>
#include <utility>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

const ClassRegistration<CDrag> kRegistration("CDrag");

// Scales a coordinate linearly from the old span to the new one and truncates the result. For
// example, 300 in the span 100 to 500, mapped to 200 to 1000, gives 200 * 800 / 400 + 200 = 600.
// MapPoint keeps empty old frames away from the division.
int MapCoordinate(int value, int old_start, int old_end, int new_start, int new_end) {
  // The arithmetic is done in double so that neither the differences nor the product can overflow
  // an int.
  const double offset = static_cast<double>(value) - old_start;
  const double old_length = static_cast<double>(old_end) - old_start;
  const double new_length = static_cast<double>(new_end) - new_start;
  return BoundedCoordinate(TruncateToInt(offset * new_length / old_length + new_start));
}

}  // namespace

CDrag::CDrag(ReportWindow* owner, int sub_id, const Rect& page) : sub_id_(sub_id), owner_(owner) {
  SetPage(page);
}

// A companion object's type id is only its number, so asking for a type never finds one.
bool CDrag::Matches(DragObjectType type_id, int sub_id) const {
  // An object numbered kTrivaneSubId is passed over when a type is asked for under another sub id.
  // It can match a type only if the caller names kTrivaneSubId as well.
  if (type_id != DragObjectType::kAny && sub_id_ == kTrivaneSubId && sub_id != kTrivaneSubId) {
    return false;
  }
  return (type_id == DragObjectType::kAny || type_id == type_id_) &&
         (sub_id == kAnySubId || sub_id == sub_id_);
}

void CDrag::SetOwner(ReportWindow* owner) {
  if (owner != GetOwner()) {
    // Both tests go through owner_, so they must run before it changes; otherwise the former
    // window would go on referring to this object.
    if (IsSelected()) owner_->selected_ = {};
    if (IsTracking()) owner_->tracked_ = {};
    owner_ = owner;
  }
  // Done even if this object's owner stays the same, because a child may still have a different
  // one.
  for (const auto& child : children_) child->SetOwner(owner);
}

void CDrag::SetRect(const Rect& rect) {
  SetObjectRect(rect);
  UpdatePosition();
}

void CDrag::UpdatePosition() {
  // The order matters: SyncRect may build on the handles, and MoveChildren reads ChildFrame, which
  // by default is the rectangle that SyncRect has just set.
  RecalcHandles();
  SyncRect();
  MoveChildren();
}

void CDrag::Refresh() {
  UpdatePosition();
  if (owner_) owner_->Invalidate();
}

void CDrag::MoveChildren() {
  const Rect frame = Bounded(ChildFrame());
  const Rect previous = std::exchange(child_frame_, frame);
  // With no earlier frame there is nothing to scale from, so the first call only records the frame
  // and leaves the children where they are.
  if (previous.IsEmpty() || previous == frame) return;
  for (const auto& child : children_) child->Remap(previous, frame);
}

void CDrag::Remap(const Rect& old_frame, const Rect& new_frame) {
  rect_ = MapRect(old_frame, new_frame, rect_);
}

Point CDrag::MapPoint(const Rect& old_frame, const Rect& new_frame, Point point) {
  if (old_frame.IsEmpty()) return point;
  return {MapCoordinate(point.x, old_frame.left, old_frame.right, new_frame.left, new_frame.right),
          MapCoordinate(point.y, old_frame.top, old_frame.bottom, new_frame.top, new_frame.bottom)};
}

Rect CDrag::MapRect(const Rect& old_frame, const Rect& new_frame, const Rect& rect) {
  const Point from = MapPoint(old_frame, new_frame, rect.TopLeft());
  const Point to = MapPoint(old_frame, new_frame, rect.BottomRight());
  return {from.x, from.y, to.x, to.y};
}

void CDrag::SetPage(const Rect& page) {
  page_ = Bounded(page);
  // Limits that are already set survive a change of page.
  if (limits_.IsEmpty()) {
    SetLimits({page_.left, page_.top, page_.right + kSideStripWidth, page_.bottom});
  }
}

void CDrag::SetDisplayed(bool displayed) {
  displayed_ = displayed;
  for (const auto& child : children_) child->SetDisplayed(displayed);
}

void CDrag::AdoptChild(std::unique_ptr<CDrag> child) {
  child->is_child_ = true;
  // An object without an owner leaves the child's owner alone; a later SetOwner reaches the child
  // in any case.
  if (owner_) child->SetOwner(GetOwner());
  children_.push_back(std::move(child));
}

std::unique_ptr<CDrag> CDrag::RemoveChild(const CDrag& child) {
  const auto place = std::ranges::find(children_, &child, &std::unique_ptr<CDrag>::get);
  if (place == children_.end()) return nullptr;
  // Ownership is taken out first, so that erase destroys an empty pointer and not the child.
  std::unique_ptr<CDrag> removed = std::move(*place);
  children_.erase(place);
  removed->is_child_ = false;
  return removed;
}

void CDrag::Select(bool select) {
  if (!owner_ || (select && IsSelected())) return;
  owner_->ClearSelection();
  if (!select) return;
  owner_->selected_ = this;
  owner_->Invalidate();
}

bool CDrag::IsSelected() const { return owner_ && owner_->selected_object() == this; }

bool CDrag::IsTracking() const { return owner_ && owner_->tracked_object() == this; }

bool CDrag::AcceptsPointer() const { return IsActive() && owner_ && !owner_->tracked_object(); }

bool CDrag::BeginTrack(const PointerEvent& press) {
  if (!AcceptsPointer() || !movable_) return false;
  const Point at = Bounded(press.at);
  // Shift and the position are brought up to date before HitTest, which subclasses may base on
  // either.
  shift_held_ = press.shift;
  UpdatePosition();
  if (!HitTest(at)) return false;

  Select(true);
  start_rect_ = rect_;
  UpdateSize(at);
  // Measured from the rectangle as it was before UpdateSize. A press at (350, 420) on an object
  // whose corner is (300, 400) gives (50, 20); a move to (360, 450) then passes (310, 430) to
  // TrackTo.
  grab_offset_ = {at.x - start_rect_.left, at.y - start_rect_.top};
  owner_->tracked_ = this;
  owner_->Invalidate();
  return true;
}

void CDrag::TrackTo(Point corner) {
  SetObjectRect(rect_.Moved(corner.x - rect_.left, corner.y - rect_.top));
}

void CDrag::OnMouseMove(const PointerEvent& event) {
  const Point at = Bounded(event.at);
  shift_held_ = event.shift;
  TrackTo({at.x - grab_offset_.x, at.y - grab_offset_.y});
  // UpdatePosition is not called here, because it would lay out the children at every move.
  SyncRect();
  owner_->Invalidate();
  // The callback runs from a local copy, since it may replace track_callback_ or destroy this
  // object. Nothing after the call touches a member.
  if (const Callback callback = track_callback_) callback(ReportedRect(), sub_id_, type_id_);
}

void CDrag::OnLButtonUp() {
  // What a drop sets off (gating again, new estimates) may well replace this object.
  const WeakRef<CDrag> self(this);
  const WeakRef<ReportWindow> window = owner_;
  // Copied now because the object may be gone by the time the value is needed.
  const bool update_views = update_views_after_drop_;

  EndTrack();
  if (self) {
    // EndTrack comes before this, so the children are laid out from the final rectangle, and the
    // callback then sees them in place.
    Refresh();
    if (const Callback callback = drop_callback_) callback(ReportedRect(), sub_id_, type_id_);
  }
  // Depends on the window alone: the views are updated even if the drop destroyed the object.
  if (update_views && window) window->UpdateAllViews();
}

bool CDrag::DoubleClickAt(const PointerEvent& click) {
  // This also guards the children: they are not offered the click when their parent is hidden,
  // disabled or not editable.
  if (!AcceptsPointer() || !editable_) return false;
  for (const auto& child : children_) {
    if (child->DoubleClickAt(click)) return true;
  }
  const Point at = Bounded(click.at);
  shift_held_ = click.shift;
  UpdatePosition();
  if (!HitTest(at)) return false;

  const WeakRef<CDrag> self(this);
  EditProperties(at);
  // The dialog may have ended the object's life, but the click still counts as handled.
  if (self) Refresh();
  return true;
}

void CDrag::SetTrackCallback(Callback callback) {
  // The flag is taken before the move, which leaves the parameter in an unspecified state. After
  // reading, a flag can be true with no callback behind it, so callers test the callback itself.
  has_track_callback_ = callback != nullptr;
  track_callback_ = std::move(callback);
}

void CDrag::SetDropCallback(Callback callback) {
  has_drop_callback_ = callback != nullptr;
  drop_callback_ = std::move(callback);
}

bool CDrag::ShowsSelection(const Surface& surface) const {
  return surface.IsScreen() && selection_frame_ && IsSelected();
}

const TextMeasurer& CDrag::Measurer() const {
  if (owner_) return owner_->GetDisplay();
  return StandardTextMeasurer();
}

void CDrag::PaintInverted() {
  inverted_ = true;
  Refresh();
}

void CDrag::Draw(Surface& surface) {
  if (inverted_) surface.InvertRect(rect_);
  if (ShowsSelection(surface)) surface.DrawRectangle(rect_, {kSelectionBackground}, Pen{});
}

void CDrag::DrawWithChildren(Surface& surface) {
  // Children are drawn by the loop below, within their parent's turn, and not on their own.
  if (!IsActive() || is_child_) return;
  if (draw_only_window_ && !draw_only_window_->is_painting()) return;
  // When printing, an object wholly off the page is left out together with its children.
  if (surface.IsPrinting() && !RectsIntersect(rect_, page_)) return;

  Draw(surface);
  // During a drag the children still have their places from before it, so they are hidden once the
  // parent has moved. After a press without movement the rectangles are equal and the children
  // stay visible.
  const bool children_lag = IsTracking() && rect_ != start_rect_;
  for (const auto& child : children_) {
    if (child->IsActive() && (!children_lag || child->FollowsParentDuringDrag())) {
      child->Draw(surface);
    }
  }
}

void CDrag::Serialize(Archive& archive) {
  // Reading and writing share this sequence, so the order and kind of the fields are the stored
  // format.
  const int version = archive.Version(2, 1);
  SerializeBounded(archive, rect_);
  archive.Int32(sub_id_);
  SerializeBounded(archive, start_rect_);
  SerializeBounded(archive, grab_offset_);
  archive.Flag(inverted_);
  archive.Enum(type_id_);
  archive.Flag(enabled_);
  archive.Flag(user_deletable_);
  archive.Flag(has_track_callback_);
  archive.Flag(has_drop_callback_);
  archive.Flag(selection_frame_);
  // Who holds an object is decided by where it is read, not by what it claims.
  archive.ReservedInt32(is_child_ ? 1 : 0);
  archive.Int32(reserved_);
  SerializeBounded(archive, page_);
  SerializeBounded(archive, limits_);
  archive.Flag(movable_);
  archive.Flag(editable_);
  if (version >= 2) {
    archive.ReservedInt32(owned_by_list_ ? 1 : 0);
    archive.Flag(displayed_);
    SerializeDerived(archive, child_frame_);
    SerializeBounded(archive, child_frame_);
  } else {
    // An empty frame makes the next MoveChildren record the current frame without moving the
    // children.
    child_frame_ = {};
  }
  SerializeChildren(archive);
}

void CDrag::SerializeCornerRect(Archive& archive, Size handle_size) {
  Rect rect = GetRect();
  SerializeBounded(archive, rect);
  SetObjectRect(rect);
  for (const Rect& handle : CornerHandles(rect, handle_size)) SerializeDerived(archive, handle);
}

void CDrag::SerializeChildren(Archive& archive) {
  if (!archive.IsReading()) return archive.Objects(children_);
  // Read into a local list first, so that a read that throws leaves the present children
  // untouched. AdoptChild then sets the child mark and the owner, which are not taken from the
  // archive.
  std::vector<std::unique_ptr<CDrag>> read;
  archive.Objects(read);
  children_.clear();
  for (auto& child : read) AdoptChild(std::move(child));
}

}  // namespace dravex
