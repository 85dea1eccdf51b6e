#pragma once

#include <string>
#include <string_view>

#include "model/definition/parts/component.h"

namespace dravex {

class CModel;
class CModelDefinition;

// Empties the model for a wizard to build anew under its own name. The wizard sets the linearity.
CModelDefinition& StartEmptyModel(CModel& model, std::string_view name);

// A detail whose value is the component's own, fixed or fitted from there.
void AddOwnDetail(CComponent& component, std::string name, DependCode code, double value,
                  EstimateSource source = EstimateSource::kOutsideIn);

// Where a tied detail takes its value from, and how.
struct DetailTie {
  int component = 0;
  int detail = 0;
  double multiply = 1.0;
  double add = 0.0;
};
// `value` stands until the first fit resolves the tie.
void AddTiedDetail(CComponent& component, std::string name, DependCode code, DetailTie tie,
                   double value = 0.0);

// As the pages show a number and read it back.
double ToTwoDecimals(double value);

}  // namespace dravex
