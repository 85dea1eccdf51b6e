/*
 * Sizes a block of rows from its content and gives derived classes drawing helpers that work in
 * offsets from its top-left corner. ComputeSize asks the derived class's MeasureContent for an
 * extent and moves the right and bottom edges. PointAt turns offsets into page coordinates for
 * that and for labels and swatches, so all of them are bounded alike.
 */
#include "report/objects/blocks/sized_block.h"

#include <utility>

namespace dravex {

SizedBlock::SizedBlock(StyledFont style, int sub_id)
    : CDragRect(sub_id), style_(std::move(style)) {}

void SizedBlock::ComputeSize() {
  const Extent content = MeasureContent(Measurer());
  const Point corner = PointAt(content.width, content.height);
  SetObjectRect({GetRect().left, GetRect().top, corner.x, corner.y});
}

Point SizedBlock::PointAt(std::int64_t x, std::int64_t y) const {
  // The sums are made in 64 bits and bounded afterwards, since many tall rows could exceed the
  // coordinate type.
  return {BoundedCoordinate(GetRect().left + x), BoundedCoordinate(GetRect().top + y)};
}

void SizedBlock::DrawLabel(Surface& surface, std::int64_t x, std::int64_t y,
                           std::string_view text) const {
  surface.DrawText(PointAt(x, y), text, style_.font, style_.color, TextAlign::kLeft);
}

void SizedBlock::DrawSwatch(Surface& surface, std::int64_t y, Extent size,
                            const Brush& brush) const {
  const Point from = PointAt(0, y);
  const Point to = PointAt(size.width, y + size.height);
  surface.DrawRectangle({from.x, from.y, to.x, to.y}, brush, Pen{});
}

void SizedBlock::EditProperties(Point /*at*/) {
  auto style = AskUser([&](ReportDialogs& dialogs) { return dialogs.ChooseFont(style_); });
  if (!style) return;
  style_ = *std::move(style);
  // A new font changes the measurements, so the old edges no longer fit.
  ComputeSize();
}

void SizedBlock::Serialize(Archive& archive) {
  CDragRect::Serialize(archive);
  archive.Version(1);
  archive.UInt32(style_.color);
  style_.font.Serialize(archive);
}

}  // namespace dravex
