/*
 * Draws a table of diagnostics, each row a coloured value box and a name, and sizes the block to
 * it. LayOut reads the rows afresh and works out the column widths for MeasureContent and
 * DrawContent alike, so the size and the drawing follow the same rules. The table is not kept
 * between calls: a change notice leads to ComputeSize, which comes back to MeasureContent.
 */
#include "report/objects/blocks/drag_fit_dx.h"

#include <algorithm>
#include <utility>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

const ClassRegistration<CDragFitDX> kRegistration("CDragFitDX");

}  // namespace

CDragFitDX::CDragFitDX(int sub_id)
    : SizedBlock({.font = {.height = kEightPoints}, .color = kBlack}, sub_id) {}

CDragFitDX::CDragFitDX(ReportWindow* owner, const DiagnosticRows* rows, const Rect& rect,
                       const Rect& page, int sub_id)
    : CDragFitDX(sub_id) {
  source_ = rows;
  SetOwner(owner);
  SetPage(page);
  SetRect(rect);
  ComputeSize();
}

bool CDragFitDX::OnNotify(const Notification& notification) {
  if (notification.message != kDiagnosticsChangedMessage) return false;
  ComputeSize();
  return true;
}

CDragFitDX::Table CDragFitDX::LayOut(const TextMeasurer& measurer) const {
  const Font& font = style().font;
  const Size character = measurer.MeasureText("H", font);
  Table table{.character_width = character.width, .row_height = character.height};
  // Integer division leaves an eighth of the height between rows: 16 gives a pitch of 18, and a
  // height under 8 no gap.
  table.row_pitch = table.row_height + table.row_height / 8;

  int widest_value = 0;
  int widest_name = 0;
  // The count of rows so far is the next index, so reading stops at the first index without a row.
  while (auto row = source_ ? source_->GetDiagnosticRow(SizeOf(table.rows)) : std::nullopt) {
    widest_value = std::max(widest_value, measurer.MeasureText(row->value, font).width);
    widest_name = std::max(widest_name, measurer.MeasureText(row->name, font).width);
    table.rows.push_back(*std::move(row));
  }
  // The two characters are the margins beside the widest value; DrawContent starts values one
  // character in to match.
  table.value_width = widest_value + 2 * table.character_width;
  table.name_width = widest_name;
  return table;
}

SizedBlock::Extent CDragFitDX::MeasureContent(const TextMeasurer& measurer) const {
  const Table table = LayOut(measurer);
  return {table.value_width + table.character_width + table.name_width,
          SizeOf(table.rows) * table.row_pitch};
}

void CDragFitDX::DrawContent(Surface& surface) {
  const Table table = LayOut(surface);
  std::int64_t y = 0;
  for (const DiagnosticRow& row : table.rows) {
    DrawSwatch(surface, y, {table.value_width, table.row_height}, {row.color});
    DrawLabel(surface, table.character_width, y, row.value);
    DrawLabel(surface, table.value_width + table.character_width, y, row.name);
    y += table.row_pitch;
  }
}

}  // namespace dravex
