/*
 * Splits the fitted tetraploid G1 area between that peak and the diploid G2-M, keeping their sum
 * at what the tetraploid peak had. It works on the coefficients after a fit and changes nothing if
 * a precondition fails.
 */
#include "model/fitter/dip_g2m.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace dravex {
namespace {

CComponent* FindTetraploidG1(CModelDefinition& definition) {
  // Ends at the first cycle without a G1 component, so the result is null if no cycle is
  // tetraploid.
  for (int cycle = 0;; ++cycle) {
    CComponent* g1 = definition.GetCycleComponent(cycle, CyclePhase::kG1);
    if (!g1 || definition.GetPloidyClass(cycle) == PloidyClass::kTetraploid) return g1;
  }
}

double TotalArea(const CComponent& component) {
  return std::accumulate(component.coefficients().begin(), component.coefficients().end(), 0.0);
}

void SetArea(CComponent& peak, double area) {
  // A component that has no coefficients yet needs room for the first.
  if (peak.coefficients().empty()) peak.coefficients().resize(1);
  peak.SetCoefficient(0, area);
}

}  // namespace

void ApplyDipG2M(CModel& model, double fraction) {
  if (!model.HasStandardLayout() || !(fraction > 0.0 && fraction < 1.0)) return;
  CModelDefinition& definition = model.definition();
  const std::optional<int> diploid = definition.FindDiploidCycle();
  CComponent* tetraploid_g1 = FindTetraploidG1(definition);
  if (!diploid || !tetraploid_g1) return;

  // The standard layout has all three components of every cycle.
  const CComponent& g1 = *definition.GetCycleComponent(*diploid, CyclePhase::kG1);
  const CComponent& s = *definition.GetCycleComponent(*diploid, CyclePhase::kS);
  CComponent& g2 = *definition.GetCycleComponent(*diploid, CyclePhase::kG2);

  const double available = tetraploid_g1->GetCoefficient(0);
  // Solves G2 / (G1 + S + G2) = fraction for G2: with G1 6000, S 3200 and 0.08, 9200 * 0.08 / 0.92
  // = 800, which is 8% of 10000. If the tetraploid peak has only 500, all of it moves.
  const double expected = (g1.GetCoefficient(0) + TotalArea(s)) * fraction / (1.0 - fraction);
  const double moved = std::min(expected, available);
  SetArea(*tetraploid_g1, available - moved);
  SetArea(g2, moved);
  g2.active = true;

  CDetail* g2_mean = g2.GetDetail(kMeanDetail);
  const CDetail* tetraploid_mean = tetraploid_g1->GetDetail(kMeanDetail);
  if (g2_mean && tetraploid_mean) g2_mean->final_value = tetraploid_mean->final_value;
}

}  // namespace dravex
