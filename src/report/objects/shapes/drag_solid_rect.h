#pragma once

#include "report/objects/drag_rect.h"

namespace dravex {

// A filled rectangle. A double-click chooses its colour.
class CDragSolidRect : public CDragRect {
 public:
  using CDragRect::CDragRect;

  Color fill_color() const { return fill_color_; }

  void EditProperties(Point at) override;
  void Serialize(Archive& archive) override;

 protected:
  void DrawContent(Surface& surface) override;

 private:
  Color fill_color_ = Rgb(128, 128, 128);
};

// The same as an ellipse.
class CDragSolidEllipse final : public CDragSolidRect {
 public:
  using CDragSolidRect::CDragSolidRect;

 private:
  void DrawContent(Surface& surface) override;
};

}  // namespace dravex
