/*
 * Computes the values that equation items take from a fitted model and a histogram. The methods
 * look things up by component number or channel and add in single precision, and FindActive makes
 * an inactive component count as absent. A coefficient or detail asked for from an absent
 * component gives kMissingValue, whereas a sum over a wildcard that finds nothing gives 0.
 * BalanceRoot and BalanceDifference serve IteratedDifference, which reads neither model nor
 * histogram.
 */
#include "equations/language/fit_items.h"

#include <algorithm>
#include <cmath>

#include "datafiles/data.h"
#include "model/definition/model_definition.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr float Single(double value) { return static_cast<float>(value); }

// The positive root g of the balance for a, b and c; 0 when there is none.
float BalanceRoot(float a, float b, float c) {
  // Solves 1.5*a^3*g^2 + 1.59*a*b*g - c = 0 by the quadratic formula, 2.5281 being the square of
  // 1.59. A zero cube would divide by 0, and a negative radicand has no real root.
  const float cube = a * a * a;
  const float radicand = a * a * (2.5281F * b * b + 6.0F * a * c);
  if (cube == 0.0F || radicand < 0.0F) return 0.0F;
  const float numerator = std::sqrt(radicand) - 1.59F * a * b;
  return numerator > 0.0F ? numerator / (3.0F * cube) : 0.0F;
}

float BalanceDifference(float start, float b, float c) {
  constexpr int kMaxIterations = 20;
  constexpr float kTolerance = 0.001F;

  if (c == 0.0F) return 0.0F;
  float a = start;
  float root = BalanceRoot(a, b, c);
  float difference = 0.0F;
  for (int i = 0; i < kMaxIterations && root != 0.0F; ++i) {
    const float previous = root;
    // With start, b and c all 1 the first root is about 0.443, so the remainder is 1.557, the
    // difference -0.557 and the next a about 2.887.
    const float remainder = std::max(0.0F, b + c - a * a * previous);
    difference = b - remainder;
    a = start + 2.0F * difference + 3.0F * c;
    root = BalanceRoot(a, remainder, c);
    // Ends once the root changes by no more than a thousandth; otherwise the twentieth difference
    // is used as it stands.
    if (std::abs(previous - root) / previous <= kTolerance) break;
  }
  return root == 0.0F ? 0.0F : difference;
}

}  // namespace

const CComponent* FitItems::FindActive(int id) const {
  const CComponent* component = model_.FindComponent(id);
  return component && component->active ? component : nullptr;
}

double FitItems::Coefficient(Index id, Index compartment) const {
  float sum = 0.0F;
  if (id) {
    const CComponent* component = FindActive(*id);
    // For an absent component 7, A[7,1] is missing but A[7,*] is a sum of nothing, 0.
    if (!component) return compartment ? kMissingValue : 0.0;
    if (compartment) return Single(component->GetCoefficient(*compartment));
    for (const double coefficient : component->coefficients()) sum += Single(coefficient);
    return sum;
  }
  for (const auto& component : model_.components()) {
    if (!component->active) continue;
    if (compartment) {
      sum += Single(component->GetCoefficient(*compartment));
      continue;
    }
    for (int i = 0; i < component->num_compartments; ++i) {
      sum += Single(component->GetCoefficient(i));
    }
  }
  return sum;
}

double FitItems::Detail(Index id, Index detail) const {
  if (id && detail) {
    const CComponent* component = FindActive(*id);
    const CDetail* found = component ? component->GetDetail(*detail) : nullptr;
    return found ? Single(found->final_value) : kMissingValue;
  }
  float sum = 0.0F;
  const auto add = [&sum, detail](const CComponent& component) {
    for (int i = 0; i < component.GetDetailCount(); ++i) {
      if (!detail || *detail == i) sum += Single(component.GetDetail(i)->final_value);
    }
  };
  if (id) {
    if (const CComponent* component = FindActive(*id)) add(*component);
    return sum;
  }
  for (const auto& component : model_.components()) {
    if (component->active) add(*component);
  }
  return sum;
}

double FitItems::ComponentMean(int id) const {
  if (!IsIndexOf(component_means_, id)) return kMissingValue;
  return Single(component_means_[static_cast<std::size_t>(id)]);
}

double FitItems::CurveSum(int id, int first, int last) const {
  const CComponent* component = FindActive(id);
  const CModData* curve = component ? component->GetModData() : nullptr;
  // Equal channels count as an empty range here, so Y[1,50,50] gives 0, while CountSum includes a
  // single channel.
  if (!curve || first >= last || curve->values().empty()) return 0.0;
  first = std::max({first, 0, curve->first_channel()});
  last = std::min(std::max(last, 1), curve->last_channel());
  float sum = 0.0F;
  // The 64-bit counter can step past the largest int, so the loop also ends when last has that
  // value.
  for (std::int64_t channel = first; channel <= last; ++channel) {
    sum += static_cast<float>(curve->ValueAt(static_cast<int>(channel)));
  }
  return sum;
}

double FitItems::CycleEnd() const {
  double end = 0.0;
  const auto include = [&end](const CComponent& component, int position) {
    const CDetail* detail = component.GetDetail(position);
    if (component.active && detail) end = std::max(end, detail->final_value);
  };
  for (int cycle = 0;; ++cycle) {
    const CComponent* g1 = model_.GetCycleComponent(cycle, CyclePhase::kG1);
    const CComponent* g2 = model_.GetCycleComponent(cycle, CyclePhase::kG2);
    const CComponent* s = model_.GetCycleComponent(cycle, CyclePhase::kS);
    // The search ends at the first cycle that lacks one of its three components; an inactive one
    // is skipped without ending it.
    if (!g1 || !g2 || !s) return end;
    include(*g1, kMeanDetail);
    include(*s, kUpperBoundDetail);
    include(*g2, kMeanDetail);
  }
}

double FitItems::CountSum(int first, int last) const {
  if (!histogram_) return kMissingValue;
  last = std::min(last, histogram_->channels() - 1);
  float sum = 0.0F;
  for (int channel = std::max(first, 0); channel <= last; ++channel) {
    sum += static_cast<float>(histogram_->GetAt(channel));
  }
  return sum;
}

double FitItems::MeanChannel(Index first, Index last) const {
  if (!histogram_) return kMissingValue;
  const int last_channel = histogram_->channels() - 1;
  const int end = std::min(last.value_or(last_channel), last_channel);
  float total = 0.0F;
  float moment = 0.0F;
  for (int channel = first.value_or(0); channel <= end; ++channel) {
    const double count = histogram_->GetAt(channel);
    total += Single(count);
    // Counts of 10 in channel 4 and 30 in channel 8 give a moment of 280 and a total of 40, hence
    // a mean of 7.
    moment += Single(channel * count);
  }
  return total == 0.0F ? kMissingValue : static_cast<double>(moment) / total;
}

double IteratedDifference(double a, double b, double c) {
  // Written as a negation so that NaN fails it too, as does a missing value, which is -1.
  if (!(a > 0.0 && b > 0.0 && c > 0.0)) return kMissingValue;
  return std::min(Single(b), BalanceDifference(Single(a), Single(b), Single(c)));
}

}  // namespace dravex
