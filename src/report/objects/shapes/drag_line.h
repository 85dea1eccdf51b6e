#pragma once

#include <array>

#include "report/objects/drag.h"

namespace dravex {

// A straight line, dragged whole or by either end. Its rectangle follows from its end points.
class CDragLine : public CDrag {
 public:
  CDragLine() = default;
  // From the top-right corner of `rect` to its bottom-left one.
  CDragLine(ReportWindow* owner, const Rect& rect, const Rect& page, int sub_id);

  Point first_end() const { return ends_[0]; }
  Point second_end() const { return ends_[1]; }
  Color color() const { return color_; }

  // The ends go to opposite corners, half a handle inside, and keep their direction.
  void SetRect(const Rect& rect) override;
  void Remap(const Rect& old_frame, const Rect& new_frame) override;
  void EditProperties(Point at) override;
  void Draw(Surface& surface) override;
  void Serialize(Archive& archive) override;

 protected:
  void SyncRect() override;
  bool HitTest(Point at) override;
  void UpdateSize(Point press) override;
  void TrackTo(Point corner) override;
  PointerShape GetTrackCursor() const override;

  void set_color(Color color) { color_ = color; }
  int pen_width() const { return pen_width_; }

 private:
  // The values are stored.
  enum class Grip { kFirstEnd, kSecondEnd, kBody };

  std::array<Rect, 2> Handles() const;
  Point ClampEndPoint(Point point) const;
  void MoveBody(Point corner);

  std::array<Point, 2> ends_;
  Color color_ = kBlack;
  int reserved_ = 0;
  int pen_width_ = 13;
  Size start_size_;
  Size handle_size_{kHandleSize, kHandleSize};
  Grip grip_ = Grip::kBody;
};

}  // namespace dravex
