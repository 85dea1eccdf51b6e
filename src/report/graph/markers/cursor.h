#pragma once

#include <string>

#include "report/graph/markers/marker_label.h"
#include "report/objects/drag.h"

namespace dravex {

// A triangle at the top of a plot that points at a channel, and is dragged sideways.
class CCursor final : public CDrag {
 public:
  CCursor() = default;
  CCursor(ReportWindow* owner, int x, const Rect& page, std::string label, int sub_id);

  int GetPosition() const { return handle_.left + handle_size_.width / 2; }
  // With `clamp` it is also brought inside the page.
  void SetPosition(int x, bool clamp);

  void Remap(const Rect& old_frame, const Rect& new_frame) override;
  void Draw(Surface& surface) override;
  void Serialize(Archive& archive) override;

 private:
  // The values are stored.
  enum class Grip { kLabel, kHandle };

  void RecalcHandles() override;
  void SyncRect() override;
  bool HitTest(Point at) override;
  void TrackTo(Point corner) override;
  PointerShape GetTrackCursor() const override { return PointerShape::kSizeHorizontal; }
  Rect ReportedRect() const override { return handle_; }

  Rect handle_;
  MarkerLabel label_;
  Color handle_color_ = Rgb(255, 0, 0);
  Size handle_size_{124, 124};
  bool label_shown_ = false;
  Grip grip_ = Grip::kHandle;
};

}  // namespace dravex
