#pragma once

#include <array>

#include "report/objects/shapes/drag_line.h"

namespace dravex {

// A line with a filled head whose tip is the first end.
class CDragArrow final : public CDragLine {
 public:
  using Head = std::array<Point, 4>;

  CDragArrow() = default;
  CDragArrow(ReportWindow* owner, const Rect& rect, const Rect& page, int sub_id);

  // The head's outline on the page, starting at the tip.
  Head ComputeHead() const;

  void EditProperties(Point at) override;
  void Draw(Surface& surface) override;
  void Serialize(Archive& archive) override;

 private:
  // The head with its tip at the origin, pointing along +x.
  static Head HeadTemplate(int size);
  // Counter-clockwise from +x, in radians.
  double Angle() const;
  void SyncRect() override;

  int size_ = ArrowStyle().size;
  Head template_ = HeadTemplate(size_);
};

}  // namespace dravex
