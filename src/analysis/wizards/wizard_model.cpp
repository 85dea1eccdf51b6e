/*
 * Clears a model for a wizard and gives its components their details, which either refer back to
 * the component itself or take their value from a detail of another component through a factor and
 * an offset.
 */
#include "analysis/wizards/wizard_model.h"

#include <utility>

#include "model/definition/model.h"
#include "platform/text/numbers.h"

namespace dravex {

CModelDefinition& StartEmptyModel(CModel& model, std::string_view name) {
  model.SetAutoLinearity(false);
  model.SetName(name);
  CModelDefinition& definition = model.definition();
  definition.RemoveAllComponents();
  definition.RemoveAllRanges();
  definition.RemoveAllPloidyClasses();
  return definition;
}

void AddOwnDetail(CComponent& component, std::string name, DependCode code, double value,
                  EstimateSource source) {
  // The estimated and the final value start alike, so the detail has a usable value before any
  // fit.
  component.AppendDetail({.name = std::move(name),
                          .depend_code = code,
                          .depend_component_id = component.id,
                          .estimate_source = source,
                          .estimated_value = value,
                          .final_value = value});
}

void AddTiedDetail(CComponent& component, std::string name, DependCode code, DetailTie tie,
                   double value) {
  component.AppendDetail({.name = std::move(name),
                          .depend_code = code,
                          .depend_component_id = tie.component,
                          .depend_detail_id = tie.detail,
                          .multiply = tie.multiply,
                          .add = tie.add,
                          .estimated_value = value,
                          .final_value = value});
}

// The detour through text rounds as a page does: 151.0 / 76.0 = 1.98684 becomes "1.99" and is read
// back as 1.99.
double ToTwoDecimals(double value) { return StrToDouble(Format("%.2f", value)); }

}  // namespace dravex
