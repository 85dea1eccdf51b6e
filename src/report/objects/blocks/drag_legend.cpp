/*
 * Lists the active components of a model in id order, one row each, and sizes the block to the
 * list. MeasureContent and DrawContent both take the rows from ListedComponents and the
 * proportions from MeasureRow, so a change to either helper moves the size and the drawing
 * together. The component pointers are used within one call and not kept.
 */
#include "report/objects/blocks/drag_legend.h"

#include <algorithm>

#include "model/definition/model_definition.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

const ClassRegistration<CDragLegend> kRegistration("CDragLegend");

struct RowMetrics {
  std::int64_t swatch_width;
  std::int64_t swatch_height;
  std::int64_t name_offset;
  std::int64_t height;
};

RowMetrics MeasureRow(const TextMeasurer& measurer, const Font& font) {
  const Size size = measurer.MeasureText("HH", font);
  const std::int64_t width = size.width;
  const std::int64_t height = size.height;
  // Two capitals set the scale: a measured 16 by 16 gives a swatch 16 wide and 14 high, names at
  // 24 and rows 16 apart, which leaves 2 between swatches.
  return {width, height * 7 / 8, width * 3 / 2, height};
}

}  // namespace

CDragLegend::CDragLegend(int sub_id)
    : SizedBlock({.font = {.height = kEightPoints}, .color = Rgb(0, 0, 255)}, sub_id) {}

std::vector<const CComponent*> CDragLegend::ListedComponents() const {
  std::vector<const CComponent*> listed;
  for (int id = 0; model_ && id < model_->GetComponentCount(); ++id) {
    const CComponent* component = model_->FindComponent(id);
    // An id without a component is passed over like an inactive one, and leaves no gap in the
    // list.
    if (component && component->active) listed.push_back(component);
  }
  return listed;
}

SizedBlock::Extent CDragLegend::MeasureContent(const TextMeasurer& measurer) const {
  const RowMetrics row = MeasureRow(measurer, style().font);
  const std::vector<const CComponent*> listed = ListedComponents();
  int widest = 0;
  for (const CComponent* component : listed) {
    widest = std::max(widest, measurer.MeasureText(component->name, style().font).width);
  }
  return {row.name_offset + widest, SizeOf(listed) * row.height};
}

void CDragLegend::DrawContent(Surface& surface) {
  const RowMetrics row = MeasureRow(surface, style().font);
  std::int64_t y = 0;
  for (const CComponent* component : ListedComponents()) {
    DrawSwatch(surface, y, {row.swatch_width, row.swatch_height},
               HatchedBrush(component->color, component->hatch));
    DrawLabel(surface, row.name_offset, y, component->name);
    y += row.height;
  }
}

}  // namespace dravex
