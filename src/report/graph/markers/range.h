#pragma once

#include "model/definition/range_marker.h"
#include "report/graph/markers/marker_label.h"
#include "report/objects/drag.h"

namespace dravex {

// The marker of a model's range: a bar between its first and last channel. It is moved by its label
// and resized by the handle at its right end, and stays inside its page, the plot area.
class CRange final : public CDrag, public RangeMarker {
 public:
  const Rect& GetRange() const { return range_; }
  // Where the bar was when the last drag began.
  const Rect& pressed_range() const { return pressed_range_; }
  // With `relayout` it is also brought inside the page.
  void SetRange(const Rect& range, bool relayout);
  void SetLabel(std::string_view label) { label_.text = label; }

  void Identify(std::string_view label, int range_id) override;
  void SetRangeUsed(bool used) override { set_enabled(used); }

  void Remap(const Rect& old_frame, const Rect& new_frame) override;
  void EditProperties(Point at) override;
  void Draw(Surface& surface) override;
  void Serialize(Archive& archive) override;

 private:
  // The values are stored.
  enum class Grip { kLabel, kHandle, kNone };

  void RecalcHandles() override;
  void SyncRect() override;
  bool HitTest(Point at) override;
  void UpdateSize(Point press) override;
  void TrackTo(Point corner) override;
  PointerShape GetTrackCursor() const override { return PointerShape::kSizeHorizontal; }
  Rect ReportedRect() const override { return range_; }

  void MoveTo(Point corner);
  void FollowVertically(int top);
  int Middle() const { return range_.top + (range_.Height() >> 1); }

  Rect range_;
  MarkerLabel label_;
  Rect handle_;
  Size size_;                 // Of the range when the drag began.
  Rect pressed_range_;        // Where the drag began.
  Size handle_size_{62, 62};  // Its width is also the least that the range can have.
  Grip grip_ = Grip::kNone;
};

}  // namespace dravex
