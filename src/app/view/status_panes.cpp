/*
 * Reads the document's current state into short pane texts and keeps nothing between calls. The
 * helpers word the S-phase shape and pick which batch, if any, to report on.
 */
#include "app/view/status_panes.h"

#include <algorithm>

#include "app/batch/file_processor.h"
#include "app/batch/report_processor.h"
#include "app/document/dravex_doc.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

const char* SPhaseShapeText(const CModel& model) {
  const CComponent* s_phase = model.definition().GetCycleComponent(0, CyclePhase::kS);
  // A model without an S-phase component reads the same as one with a rectangle.
  if (!s_phase || s_phase->code == ComponentCode::kRectangle) return "Rect";
  return s_phase->code == ComponentCode::kTrapezoid ? "Trap" : "Poly";
}

// Stepped past either end, the batch still stands at that end.
std::string BatchPosition(const char* item, const CBatchProcessor& batch) {
  // Needs a size of at least 1, which both callers check, since clamp requires ordered bounds. Of
  // 5 items, index 2 gives "3 of 5" and index 5 stays at "5 of 5".
  const int size = batch.batch_size();
  return Format("%s %d of %d", item, std::clamp(batch.batch_index() + 1, 1, size), size);
}

std::string BatchPosition(CDravexDoc& document) {
  // A file batch counts only while its bar is active; otherwise a report batch is shown if there
  // is one.
  if (document.batch_bars().active() == &document.batch_bars().file_bar() &&
      document.file_processor().batch_size() > 0) {
    return BatchPosition("File", document.file_processor());
  }
  if (document.report_processor().batch_size() > 0) {
    return BatchPosition("Report", document.report_processor());
  }
  return {};
}

}  // namespace

StatusPaneTexts GetStatusPaneTexts(CDravexDoc& document) {
  const CModel& model = document.model();
  return {document.HasData() ? ToLower(document.data_file().title()) : "",
          BatchPosition(document),
          model.auto_debris() ? "AutoDebris" : "Debris off",
          model.auto_aggregates() ? "AutoAggs" : "Aggs off",
          SPhaseShapeText(model),
          document.databases().CountActive() > 0 ? "Db on" : "Db off"};
}

}  // namespace dravex
