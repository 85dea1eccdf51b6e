// Which components take part in a fit, over which channels, and what their tied parameters are.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/definition/model.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

// Chains of dependencies are short; the limit ends circular ones.
constexpr int kMaxDependencyPasses = 10;

// The last channels collect the events that were off scale.
constexpr int kUnfittedTopChannels = 2;

// A component without a range does not depend on one being used. One whose range id cannot be
// found counts as switched off.
bool IsSwitchedOn(const CModelDefinition& definition, const CComponent& component) {
  if (component.num_compartments == 0) return false;
  if (component.range_id == kNoRange) return true;
  const CModRange* range = definition.GetRange(component.range_id);
  return range && range->used;
}

// The derivative step is a fraction of the value, so a parameter at 0 could never move.
bool HasUnfittableStart(const CComponent& component) {
  // Tied details may start at 0, since their values come from a controller. NaN needs its own test
  // because it never equals 0.
  return std::ranges::any_of(component.details(), [](const auto& detail) {
    return detail->depend_code == DependCode::kFloating &&
           (detail->final_value == 0.0 || std::isnan(detail->final_value));
  });
}

bool LacksController(const CModelDefinition& definition, const CComponent& component) {
  return std::ranges::any_of(component.details(), [&definition](const auto& detail) {
    if (!detail->IsTied()) return false;
    const CComponent* controller = definition.FindComponent(detail->depend_component_id);
    return !controller || !controller->active;
  });
}

// True when the value changed.
bool Follow(CDetail& detail, const CComponent& controller) {
  const CDetail* controlling = controller.GetDetail(detail.depend_detail_id);
  if (!controlling) return false;
  const double value = controlling->final_value * detail.multiply + detail.add;
  // The tolerance is absolute, about 2.2e-16, so between values of 2 or more any difference counts
  // as a change. A NaN result compares as unchanged and leaves the old value in place.
  const bool changed =
      std::abs(value - detail.final_value) > std::numeric_limits<double>::epsilon();
  if (changed) detail.final_value = value;
  return changed;
}

// Reads the SD off a straight line between the controller's two ends. With SD 2 at 50 and SD 4 at
// 100, position 75 gives 2 + 2*25/50 = 3. Positions beyond the ends are extrapolated, and equal
// ends give the lower SD instead of a division by zero. A controller with too few details leaves
// the SD alone.
void Interpolate(CDetail& sd, double position, const CComponent& controller) {
  if (!sd.IsSd() || controller.GetDetailCount() <= kUpperSdDetail) return;
  const double lower = controller.GetDetail(kLowerBoundDetail)->final_value;
  const double lower_sd = controller.GetDetail(kLowerSdDetail)->final_value;
  const double upper = controller.GetDetail(kUpperBoundDetail)->final_value;
  const double upper_sd = controller.GetDetail(kUpperSdDetail)->final_value;
  sd.final_value = upper == lower
                       ? lower_sd
                       : lower_sd + (upper_sd - lower_sd) * (position - lower) / (upper - lower);
}

// One pass over a component's details; true when a dependent one changed.
bool ResolveComponent(const CModelDefinition& definition, CComponent& component) {
  bool changed = false;
  for (const auto& detail : component.details()) {
    if (!detail->IsTied()) continue;
    const CComponent* controller = definition.FindComponent(detail->depend_component_id);
    if (!controller) continue;
    // An interpolated SD is recomputed on every pass but does not ask for another one by itself;
    // only a followed value does.
    if (detail->depend_code == DependCode::kInterpolate) {
      Interpolate(*detail, component.GetDetail(kMeanDetail)->final_value, *controller);
    } else if (Follow(*detail, *controller)) {
      changed = true;
    }
  }
  return changed;
}

// A bound that the component does not have counts as inside.
bool LiesOutside(const CComponent& component, ChannelSpan channels) {
  const auto outside = [&](int index) {
    const CDetail* detail = component.GetDetail(index);
    return detail && !channels.Contains(detail->final_value);
  };
  return outside(kLowerBoundDetail) || outside(kUpperBoundDetail);
}

}  // namespace

void CModel::UpdateActiveStates() {
  const auto& components = definition_.components();
  for (const auto& component : components) {
    component->active = IsSwitchedOn(definition_, *component) && !HasUnfittableStart(*component);
  }
  // Switching off one component can take the controller from another, so this repeats until
  // nothing changes. If S follows G2 and G2 follows G1, losing G1 ends all three. It must finish,
  // because components are only switched off here.
  for (bool changed = true; changed;) {
    changed = false;
    for (const auto& component : components) {
      if (component->active && LacksController(definition_, *component)) {
        component->active = false;
        changed = true;
      }
    }
  }
}

// Components are visited in list order, so one that stands before its controller gets the new
// value a pass later. For C, B, A, where C follows B and B follows A, a new A reaches B in the
// first pass and C in the second; the third finds nothing to do. Inactive components keep their
// old values.
void CModel::ResolveDependentDetails() {
  bool changed = true;
  for (int pass = 0; changed && pass < kMaxDependencyPasses; ++pass) {
    changed = false;
    for (const auto& component : definition_.components()) {
      if (component->active && ResolveComponent(definition_, *component)) changed = true;
    }
  }
}

// Gives a Gaussian with a single compartment the same upper end as its lower one. The values are
// copied, so a later change to the mean or SD does not reach the upper details until this runs
// again.
void CModel::MirrorSingleCompartmentDetails() {
  for (const auto& component : definition_.components()) {
    if (!component->active || component->code != ComponentCode::kGaussian ||
        component->num_compartments > 1) {
      continue;
    }
    if (CDetail* upper = component->GetDetail(kUpperBoundDetail)) {
      upper->final_value = component->GetDetail(kMeanDetail)->final_value;
    }
    if (CDetail* upper_sd = component->GetDetail(kUpperSdDetail)) {
      upper_sd->final_value = component->GetDetail(kSdDetail)->final_value;
    }
  }
}

// The bounds are tested against the full range, not the shortened one: for 0 to 255 the fit stops
// at 253, but a peak at 254 stays active. Weibull components are exempt from the test.
void CModel::SetFitRange(int first, int last) {
  fit_channels_ = {first, last - kUnfittedTopChannels};
  for (const auto& component : definition_.components()) {
    if (component->code != ComponentCode::kWeibull && LiesOutside(*component, {first, last})) {
      component->active = false;
    }
    // Nothing models the counts below the start of the debris.
    const CDetail* start = component->GetDetail(kLowerBoundDetail);
    // Only an active debris component can move the start, and only upwards: a start of 20.7 makes
    // channel 20 the first one fitted. It is the estimate that counts here, not the final value.
    if (component->active && component->code == ComponentCode::kAutoDebris && start &&
        fit_channels_.first < start->estimated_value) {
      fit_channels_.first = TruncateToInt(start->estimated_value);
    }
  }
}

// Relies on the active flags, so they must be settled first. If several components qualify, the
// last one is kept. An id of 0 can also belong to a real component, so only aggregates_present_
// tells whether one was found.
bool CModel::FindAutoAggregate() {
  aggregates_present_ = false;
  aggregates_component_id_ = 0;
  for (const auto& component : definition_.components()) {
    if (component->active && component->code == ComponentCode::kAutoAggregate) {
      aggregates_present_ = true;
      aggregates_component_id_ = component->id;
    }
  }
  return aggregates_present_;
}

}  // namespace dravex
