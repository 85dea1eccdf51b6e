#include "app/view/status_panes.h"

#include "app/document/dravex_doc.h"
#include "platform/text.h"

namespace dravex {
namespace {

const char* SPhaseShapeText(const CModel& model) {
  const CComponent* s_phase = model.definition().GetCycleComponent(0, CyclePhase::kS);
  if (!s_phase || s_phase->code == ComponentCode::kRectangle) return "Rect";
  return s_phase->code == ComponentCode::kTrapezoid ? "Trap" : "Poly";
}

}  // namespace

StatusPaneTexts GetStatusPaneTexts(CDravexDoc& document) {
  const CModel& model = document.model();
  return {document.HasData() ? ToLower(document.data_file().title()) : "",
          "",
          model.auto_debris() ? "AutoDebris" : "Debris off",
          model.auto_aggregates() ? "AutoAggs" : "Aggs off",
          SPhaseShapeText(model),
          document.databases().CountActive() > 0 ? "Db on" : "Db off"};
}

}  // namespace dravex
