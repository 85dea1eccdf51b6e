#pragma once

#include <cstdint>
#include <vector>

#include "report/objects/blocks/diagnostic_rows.h"
#include "report/objects/blocks/sized_block.h"

namespace dravex {

// Grades the fit at a glance: each diagnostic's value in a box of its colour, then its name. It
// reads the rows whenever it draws, and fits itself to them on kDiagnosticsChangedMessage.
class CDragFitDX final : public SizedBlock {
 public:
  explicit CDragFitDX(int sub_id = 0);
  // Takes the top-left corner from `rect` and the size from the rows.
  CDragFitDX(ReportWindow* owner, const DiagnosticRows* rows, const Rect& rect, const Rect& page,
             int sub_id);

  // It must outlive the box, and is not stored. Without one the box is empty.
  void set_row_source(const DiagnosticRows* rows) { source_ = rows; }

  bool OnNotify(const Notification& notification) override;

 private:
  struct Table {
    std::vector<DiagnosticRow> rows;
    std::int64_t character_width = 0;
    std::int64_t value_width = 0;  // Of the coloured boxes.
    std::int64_t name_width = 0;
    std::int64_t row_height = 0;
    std::int64_t row_pitch = 0;
  };

  Table LayOut(const TextMeasurer& measurer) const;
  Extent MeasureContent(const TextMeasurer& measurer) const override;
  void DrawContent(Surface& surface) override;

  const DiagnosticRows* source_ = nullptr;
};

}  // namespace dravex
