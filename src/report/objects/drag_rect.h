#pragma once

#include "report/objects/drag.h"

namespace dravex {

// A report object that is moved by its body and resized by a handle in each corner.
class CDragRect : public CDrag {
 public:
  // The rectangle of an object that has not been given a place yet.
  static constexpr Rect kUnplaced{-1, -1, -1, -1};

  explicit CDragRect(int sub_id = 0);
  // A subclass with a ChildFrame of its own calls UpdatePosition again before it adds children.
  CDragRect(ReportWindow* owner, const Rect& rect, const Rect& page, int sub_id);

  void Remap(const Rect& old_frame, const Rect& new_frame) override;
  // The selection background, DrawContent, and the handles if the object can be resized.
  void Draw(Surface& surface) override;
  void Serialize(Archive& archive) override;

 protected:
  bool HitTest(Point at) override;
  void UpdateSize(Point press) override;
  void TrackTo(Point corner) override;
  PointerShape GetTrackCursor() const override;

  virtual void DrawContent(Surface& /*surface*/) {}
  virtual bool IsResizable() const { return true; }
  // Draws nothing unless the object shows its selection on this surface.
  void DrawHandles(Surface& surface) const;

 private:
  // The values are stored, and the corners index CornerHandles.
  enum class Grip { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kBody };

  Grip GripAt(Point at) const;
  bool ReachesIntoSideStrip() const;
  Rect ClampMove(Point corner, const Rect& bounds) const;
  Rect ClampResize(Point corner, const Rect& bounds) const;

  Size start_size_;
  Size handle_size_{kHandleSize, kHandleSize};
  Grip grip_ = Grip::kBody;
};

}  // namespace dravex
