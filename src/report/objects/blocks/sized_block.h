#pragma once

#include <cstdint>
#include <string_view>

#include "report/objects/drag_rect.h"

namespace dravex {

// A block of rows in one font and colour whose size follows its content, so that it can be moved
// but not resized. A double-click chooses the font.
class SizedBlock : public CDragRect {
 public:
  const StyledFont& style() const { return style_; }
  // Fits the right and bottom edges to the content; the top-left corner stays.
  void ComputeSize();

  void EditProperties(Point at) override;
  void Serialize(Archive& archive) override;

 protected:
  // Wide enough for any number of rows of any height.
  struct Extent {
    std::int64_t width = 0;
    std::int64_t height = 0;
  };

  static constexpr int kEightPoints = -111;

  SizedBlock(StyledFont style, int sub_id);

  virtual Extent MeasureContent(const TextMeasurer& measurer) const = 0;
  // These two take offsets from the block's top-left corner.
  Point PointAt(std::int64_t x, std::int64_t y) const;
  void DrawLabel(Surface& surface, std::int64_t x, std::int64_t y, std::string_view text) const;
  // A box with a thin outline at the block's left edge.
  void DrawSwatch(Surface& surface, std::int64_t y, Extent size, const Brush& brush) const;

 private:
  bool IsResizable() const override { return false; }

  StyledFont style_;
};

}  // namespace dravex
