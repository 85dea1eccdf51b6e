#pragma once

#include "report/objects/drag.h"

namespace dravex {

// The rectangle over the plot with which the user chooses what the graph shows. Its bottom edge
// stays on the channel axis.
class CScale final : public CDrag {
 public:
  explicit CScale(int sub_id = 0);

  void Remap(const Rect& old_frame, const Rect& new_frame) override;
  void Draw(Surface& surface) override;
  void Serialize(Archive& archive) override;

 private:
  // The values are stored, and the corners index CornerHandles.
  enum class Grip { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kBody };

  bool HitTest(Point at) override;
  void UpdateSize(Point press) override;
  void TrackTo(Point corner) override;
  PointerShape GetTrackCursor() const override;

  Size size_;                                   // When the drag began.
  Size handle_size_{kHandleSize, kHandleSize};  // Also the least size of the rectangle.
  Grip grip_ = Grip::kBody;
};

}  // namespace dravex
