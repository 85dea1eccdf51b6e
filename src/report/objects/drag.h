#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "objectmodel/notify/notify_target.h"
#include "platform/storage/archive.h"
#include "report/export/drawable.h"
#include "report/objects/drag_object_type.h"
#include "report/objects/page_geometry.h"
#include "report/objects/report_dialogs.h"
#include "report/objects/report_window.h"

namespace dravex {

inline constexpr Color kSelectionBackground = 0xF0F0F0;

// The base of everything on the report page and over a graph: a rectangle that can be selected,
// dragged and edited in its owner window, with children that move, draw and die with it.
//
// A drag only changes the object's state and has the window repainted. It calls, in this order:
// HitTest and UpdateSize at the press, TrackTo and SyncRect at each move, EndTrack and
// UpdatePosition at the drop.
class CDrag : public Serializable, public CNotifyTarget, public CDrawable {
 public:
  using Callback = std::function<void(const Rect& rect, int sub_id, DragObjectType type_id)>;

  CDrag() = default;
  explicit CDrag(int sub_id) : sub_id_(sub_id) {}
  CDrag(ReportWindow* owner, int sub_id, const Rect& page);

  int sub_id() const { return sub_id_; }
  void set_sub_id(int sub_id) { sub_id_ = sub_id; }
  DragObjectType type_id() const { return type_id_; }
  void set_type_id(DragObjectType type_id) { type_id_ = type_id; }
  bool Matches(DragObjectType type_id, int sub_id) const;

  ReportWindow* GetOwner() const { return owner_.get(); }
  // Also of the children. The selection and a drag in the former window are given up.
  void SetOwner(ReportWindow* owner);
  // While set, the object appears in this window alone. For an object on loan to a dialog.
  void SetDrawOnlyWindow(ReportWindow* window) { draw_only_window_ = window; }

  // The smallest rectangle that holds the object.
  const Rect& GetRect() const { return rect_; }
  // Places the object. One that derives its rectangle from other fields sets those first.
  virtual void SetRect(const Rect& rect);
  // Brings the handles, the rectangle and the children up to date with the object's own fields.
  void UpdatePosition();
  // The same, and has the owner repainted.
  void Refresh();
  // Keeps the object's relative place and size when the frame that it lies in changes.
  virtual void Remap(const Rect& old_frame, const Rect& new_frame);
  // These truncate, and change nothing when the old frame is empty.
  static Point MapPoint(const Rect& old_frame, const Rect& new_frame, Point point);
  static Rect MapRect(const Rect& old_frame, const Rect& new_frame, const Rect& rect);

  // A drag keeps the object inside the page, or inside the limits while Shift is held.
  const Rect& page() const { return page_; }
  const Rect& limits() const { return limits_; }
  // Limits that are still empty become the page and the strip to its right.
  void SetPage(const Rect& page);
  void SetLimits(const Rect& limits) { limits_ = Bounded(limits); }

  // An object is drawn, hit and dragged only while it is both displayed and enabled.
  bool displayed() const { return displayed_; }
  void SetDisplayed(bool displayed);  // Also of the children.
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled) { enabled_ = enabled; }
  bool movable() const { return movable_; }
  void set_movable(bool movable) { movable_ = movable; }
  bool editable() const { return editable_; }
  void set_editable(bool editable) { editable_ = editable; }
  bool user_deletable() const { return user_deletable_; }
  void set_user_deletable(bool deletable) { user_deletable_ = deletable; }
  void set_update_views_after_drop(bool update) { update_views_after_drop_ = update; }

  // The child gets this object's owner, if it has one.
  template <class T>
  T& AddChild(std::unique_ptr<T> child) {
    T& added = *child;
    AdoptChild(std::move(child));
    return added;
  }
  // Null when it is no child of this object.
  std::unique_ptr<CDrag> RemoveChild(const CDrag& child);
  const std::vector<std::unique_ptr<CDrag>>& children() const { return children_; }
  bool is_child() const { return is_child_; }
  // The first child that is a T and has these ids.
  template <class T = CDrag>
  T* FindChild(DragObjectType type_id = DragObjectType::kAny, int sub_id = kAnySubId) const {
    for (const auto& child : children_) {
      T* found = dynamic_cast<T*>(child.get());
      if (found && child->Matches(type_id, sub_id)) return found;
    }
    return nullptr;
  }

  // False clears the owner's selection, whichever object had it.
  void Select(bool select);
  bool IsSelected() const;
  bool IsTracking() const;

  // Offers a button press. When it hits, the object is selected and dragged until the owner's
  // EndDrag. Children are not asked.
  bool BeginTrack(const PointerEvent& press);
  // Offers a double-click, to the children first. When it hits, EditProperties runs.
  bool DoubleClickAt(const PointerEvent& click);
  // Opens the object's dialog.
  virtual void EditProperties(Point /*at*/) {}
  // Whether the last dialog was cancelled; a newly inserted object is then discarded.
  bool edit_cancelled() const { return edit_cancelled_; }

  void SetTrackCallback(Callback callback);  // After each move of a drag.
  void SetDropCallback(Callback callback);   // After the drop.

  // The selection background. Subclasses draw themselves on top of it.
  void Draw(Surface& surface) override;
  // Draws a top-level object and its children, as far as they are displayed and enabled.
  void DrawWithChildren(Surface& surface);
  void DrawForOutput(Surface& surface) override { DrawWithChildren(surface); }
  Rect ItemRect() const override { return rect_; }

  void Serialize(Archive& archive) override;

 protected:
  // Recompute what follows from the subclass's own fields: its handles, and the object's rectangle
  // (with SetObjectRect).
  virtual void RecalcHandles() {}
  virtual void SyncRect() {}
  void SetObjectRect(const Rect& rect) { rect_ = Bounded(rect); }
  // The part of the stored form of an object that is resized by its corners: its rectangle again,
  // then the four handles, which are stored but never read back.
  void SerializeCornerRect(Archive& archive, Size handle_size);
  // The frame in which the children keep their relative places.
  virtual Rect ChildFrame() const { return rect_; }
  // Children are laid out once, at the drop, so that rounding cannot pile up, and are hidden until
  // then. A child that takes its place from its parent whenever it draws can stay in view.
  virtual bool FollowsParentDuringDrag() const { return false; }

  // Whether the point hits the object. An object with several parts notes which one.
  virtual bool HitTest(Point at) { return rect_.Contains(at); }
  virtual void UpdateSize(Point /*press*/) {}
  // `corner` is the pointer minus the grab offset: the top-left corner, had all of it followed.
  virtual void TrackTo(Point corner);
  virtual void EndTrack() {}
  // What the track and drop callbacks are given.
  virtual Rect ReportedRect() const { return rect_; }
  virtual PointerShape GetTrackCursor() const { return PointerShape::kCross; }

  Point grab_offset() const { return grab_offset_; }
  // In the latest pointer event, which during HitTest is the press.
  bool shift_held() const { return shift_held_; }

  // Whether to draw the selection background and handles, which appear on the screen alone.
  bool ShowsSelection(const Surface& surface) const;
  // The owner's, or the standard one.
  const TextMeasurer& Measurer() const;
  // Shows the object inverted until its dialog closes.
  void PaintInverted();

  // Runs `open(ReportDialogs&)` and returns its optional result. A dialog keeps the event loop
  // running, so the object may be gone afterwards: with no result, do not touch it.
  template <class Open>
  std::invoke_result_t<Open, ReportDialogs&> AskUser(Open open) {
    const WeakRef<CDrag> self(this);
    std::invoke_result_t<Open, ReportDialogs&> result;
    if (owner_) result = open(owner_->Dialogs());
    if (!self) return std::nullopt;
    inverted_ = false;
    edit_cancelled_ = !result;
    return result;
  }

 private:
  friend class ReportWindow;
  friend class CDragDocMaster;

  static constexpr Rect kDefaultRect{100, 100, 1000, 1000};

  bool IsActive() const { return displayed_ && enabled_; }
  bool AcceptsPointer() const;
  void AdoptChild(std::unique_ptr<CDrag> child);
  void MoveChildren();
  void OnMouseMove(const PointerEvent& event);
  void OnLButtonUp();
  void SerializeChildren(Archive& archive);

  int sub_id_ = 0;
  DragObjectType type_id_ = DragObjectType::kNone;
  WeakRef<ReportWindow> owner_;
  WeakRef<ReportWindow> draw_only_window_;

  Rect rect_ = kDefaultRect;
  Rect page_;
  Rect limits_;

  std::vector<std::unique_ptr<CDrag>> children_;
  Rect child_frame_;  // In which the children were last laid out.
  bool is_child_ = false;
  bool owned_by_list_ = false;

  bool displayed_ = true;
  bool enabled_ = true;
  bool movable_ = true;
  bool editable_ = true;
  bool user_deletable_ = true;
  bool selection_frame_ = true;
  bool inverted_ = false;
  bool update_views_after_drop_ = false;
  bool edit_cancelled_ = false;
  int reserved_ = 3;

  Rect start_rect_ = kDefaultRect;
  Point grab_offset_;
  bool shift_held_ = false;
  Callback track_callback_;
  Callback drop_callback_;
  bool has_track_callback_ = false;  // These two are stored; the callbacks cannot be.
  bool has_drop_callback_ = false;
};

}  // namespace dravex
