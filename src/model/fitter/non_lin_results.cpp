// The end of a fit: from the fitter's working state to what the report reads.

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "model/definition/model.h"
#include "model/fitter/dip_g2m.h"
#include "model/fitter/fit_problem.h"
#include "model/fitter/non_lin.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

// A curve shows from where it rounds to one count.
constexpr double kVisibleHeight = 0.5;

double Centroid(std::span<const double> curve, ChannelSpan window) {
  double moment = 0.0;
  double area = 0.0;
  for (int k = window.first; k <= window.last; ++k) {
    moment += k * curve[k];
    area += curve[k];
  }
  return area == 0.0 ? 0.0 : moment / area;
}

// The channels in which the curve shows, and one more on either side for it to come down to 0.
std::optional<ChannelSpan> FindComponentExtent(std::span<const double> curve, ChannelSpan window) {
  int first = window.first;
  while (first < window.last && curve[first] < kVisibleHeight) ++first;
  if (first > 0) --first;
  if (window.last - first == 1) return std::nullopt;

  int last = window.last;
  while (last >= 0 && curve[last] < kVisibleHeight) --last;
  if (last < window.last) ++last;
  if (last <= 0) return std::nullopt;
  return ChannelSpan{first, last};
}

void StoreCurve(CComponent& component, std::span<const double> curve, ChannelSpan extent) {
  const std::span<std::uint32_t> counts =
      component.CreateModData(extent.first, extent.last).values();
  if (counts.empty()) return;
  for (int k = extent.first; k <= extent.last; ++k) {
    counts[k - extent.first] = std::max(RoundHalfAway(curve[k]), 0);
  }
}

}  // namespace

void CNonLin::FinishUp(FitPurpose purpose) {
  ClearCoefficients();
  CalculateComponentStatistics();
  context_.DiagnoseFit(*this, purpose);
  ApplyDipG2M(model_, context_.GetFitOptions().dip_g2m);
  RoundModelCurve();
}

void CNonLin::CalculateComponentStatistics() {
  for (const FitProblem::Term& term : problem_->terms()) {
    const std::span<const double> curve = problem_->EvaluateComponent(term);
    const int id = term.component->id;
    if (id >= 0 && id <= kMaxComponentId) {
      if (!IsIndexOf(centroids_, id)) centroids_.resize(id + 1);
      centroids_[id] = Centroid(curve, window_);
    }
    if (const auto extent = FindComponentExtent(curve, window_)) {
      StoreCurve(*term.component, curve, *extent);
    }
  }
}

// Like a component's curve it is stored with one spare element, but it keeps negative values, as
// their bit patterns.
void CNonLin::RoundModelCurve() {
  model_channels_.assign(window_.last + 2, 0);
  for (int k = window_.first; k <= window_.last; ++k) {
    model_channels_[k] = static_cast<std::uint32_t>(RoundHalfAway(problem_->model_curve()[k]));
  }
}

void CNonLin::EvaluateAt(std::span<const double> parameters, std::span<const double> coefficients) {
  if (!problem_ || parameters.size() != solution_.parameters.size() ||
      coefficients.size() != solution_.coefficients.size()) {
    throw std::logic_error("The model can be evaluated only while its fit is being diagnosed.");
  }
  ClearCoefficients();
  problem_->EvaluateAt(parameters, coefficients);
}

}  // namespace dravex
