/*
 * Solves the linear part of the fit: for given values of the floating details, it finds the
 * coefficients of all active components by weighted least squares, then the model curve and its
 * chi-square. Construction prepares the debris and assigns the unknowns their places;
 * AllocateWorkArrays must then succeed and NonLnInterface load the starting parameters before
 * LinearLeastSquares runs. Parameters reach the shapes by way of the model's details, so each
 * evaluation changes the model itself.
 */
#include "model/fitter/fit_problem.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr int kMaxUnknowns = 1024;
constexpr double kVarianceOfEmptyChannel = 0.5;

// The reciprocal of a variance that comes from the neighbours, so that a count which happens to be
// low cannot pull the fit down.
std::vector<double> ChannelWeights(std::span<const double> data) {
  const int last = SizeOf(data) - 1;
  std::vector<double> weights(data.size());
  for (int k = 0; k <= last; ++k) {
    // Neighbours of 40 and 60 give 2 / 100 = 0.02 whatever the channel itself holds. The end
    // channels lack a neighbour and use their own count; the floor of 1 keeps the weights finite.
    weights[k] = k == 0 || k == last ? 1.0 / std::max(data[k], 1.0)
                                     : 2.0 / std::max(data[k - 1] + data[k + 1], 1.0);
  }
  return weights;
}

bool ComesFromHistogram(ComponentCode code) {
  return code == ComponentCode::kAutoDebris || code == ComponentCode::kAutoAggregate;
}

// The coefficients of these two are not heights; only their sum must make sense.
bool MayBeNegative(ComponentCode code) {
  return code == ComponentCode::kPolynomial || code == ComponentCode::kAutoDebris;
}

}  // namespace

// The initializers of `weights_` and `sources_` read `data_`, so the class must declare `data_`
// before them.
FitProblem::FitProblem(CModel& model, std::vector<double> data, ChannelSpan window,
                       const FitContext& context, CDebrisCutTable& debris, CModelerStatus& status)
    : model_(model),
      status_(status),
      window_(window),
      fit_window_{model.fit_first_channel(), model.fit_last_channel()},
      data_(std::move(data)),
      weights_(ChannelWeights(data_)),
      sources_(model.definition(), context, data_, window, debris),
      shapes_(window, model.definition().GetFitSetting(FitSetting::kShapeHalfWidth), debris,
              sources_.aggregates()) {
  // The debris curves are made from the kernel, so the settings must be applied first.
  debris.Configure(model.auto_debris_settings());
  sources_.InitializeDebrisSystem();
  LayOutUnknowns();
}

void FitProblem::LayOutUnknowns() {
  for (const auto& component : model_.definition().components()) {
    if (!component->active) continue;
    const int count = shapes_.CoefficientCount(*component);
    // Each term owns a contiguous run of coefficients: counts of 1, 3 and 1 start at 0, 1 and 4.
    // The same indices serve the basis rows, the matrix and the errors.
    terms_.push_back({component.get(), coefficient_count_, count});
    // Adding in 64 bits and saturating keeps an oversized total large, so that AllocateWorkArrays
    // rejects it instead of seeing a wrapped number.
    coefficient_count_ = SaturateToInt(std::int64_t{coefficient_count_} + count);
    for (const auto& detail : component->details()) {
      if (detail->depend_code == DependCode::kFloating) floating_details_.push_back(detail.get());
    }
  }
}

bool FitProblem::AllocateWorkArrays() {
  const int count = coefficient_count_;
  // The limit holds for coefficients and parameters separately, and is tested before anything is
  // resized.
  if (std::max(count, SizeOf(floating_details_)) > kMaxUnknowns) return false;

  parameters_.resize(floating_details_.size());
  coefficients_.resize(count);
  coefficient_errors_.resize(count);
  model_curve_.resize(data_.size());
  component_curve_.resize(data_.size());
  basis_.Allocate(count, SizeOf(data_));
  normal_matrix_.Allocate(count, count);
  normal_inverse_.Allocate(count, count);
  right_hand_side_.resize(count);
  empty_rows_.reserve(count);
  solver_ = CMatrixSolver(count);
  for (const Term& term : terms_) term.component->coefficients().reserve(term.coefficient_count);
  return true;
}

// Loads the parameters in the order of `floating_details_`, which UnpackNonLinearParameters relies
// on. A starting value of exactly 0 makes it return false.
bool FitProblem::NonLnInterface() {
  std::ranges::transform(floating_details_, parameters_.begin(), &CDetail::final_value);
  return std::ranges::find(parameters_, 0.0) == parameters_.end();
}

void FitProblem::UnpackNonLinearParameters() {
  for (int i = 0; i < SizeOf(parameters_); ++i) floating_details_[i]->final_value = parameters_[i];
  // Follows the writes above, so that dependent details are derived from this trial's values.
  model_.ResolveDependentDetails();
  model_.MirrorSingleCompartmentDetails();
}

void FitProblem::LinearLeastSquares() {
  UnpackNonLinearParameters();
  ClearLinearSystem();
  EvaluateBasisFunctions();
  AccumulateNormalEquations();
  SolveLinearCoefficients();
  CalculateNewValues();
}

void FitProblem::ClearLinearSystem() {
  // If the inversion fails, these zeros are what remains, and the model curve is then 0 as well.
  std::ranges::fill(coefficients_, 0.0);
  std::ranges::fill(coefficient_errors_, 0.0);
  std::ranges::fill(right_hand_side_, 0.0);
  basis_.Zero();
  normal_matrix_.Zero();
}

void FitProblem::EvaluateBasisFunctions() {
  for (const Term& term : terms_) shapes_.AddBasis(*term.component, term.first_coefficient, basis_);
}

void FitProblem::AccumulateNormalEquations() {
  status_.SetLine2("Calculating Linear Coefficients");
  for (int k = fit_window_.first; k <= fit_window_.last; ++k) {
    if (k == fit_window_.first || k == fit_window_.last / 2 || k == fit_window_.last) {
      status_.DrawChannelProgress(k - fit_window_.first, fit_window_.count());
    }
    for (int i = 0; i < coefficient_count_; ++i) {
      const double value = basis_[i][k];
      if (value == 0.0) continue;
      // A channel without counts adds nothing here but still adds to the matrix, so it pulls the
      // curve toward 0. With one unknown, a basis value of 2, a weight of 0.02 and a count of 50
      // give 2 here and 0.08 in the matrix: a coefficient of 25, which restores 50.
      if (data_[k] > 0.0) right_hand_side_[i] += weights_[k] * data_[k] * value;
      const double weighted = value * weights_[k];
      const std::span<double> row = normal_matrix_[i];
      // Only the upper triangle is summed; Symmetrize copies it to the lower one afterwards.
      for (int j = i; j < coefficient_count_; ++j) {
        if (const double other = basis_[j][k]; other != 0.0) row[j] += weighted * other;
      }
    }
  }
  CMatrixSolver::Symmetrize(normal_matrix_, CMatrixSolver::Direction::kUpperToLower);
}

void FitProblem::SolveLinearCoefficients() {
  // A histogram may well have no doublets or no debris within its channels. Such a coefficient gets
  // the equation 1 * c = 0. An empty row of any other shape means that its parameters have run
  // away: then everything stays 0, and the RCS of that has the trial rejected.
  empty_rows_.clear();
  for (const Term& term : terms_) {
    if (!ComesFromHistogram(term.component->code)) continue;
    for (int i = term.first_coefficient; i < term.first_coefficient + term.coefficient_count; ++i) {
      // The diagonal sums squares with positive weights, so 0 means that the basis is 0 in all
      // fitted channels. The rest of the row and its right-hand side are then 0 too, and the 1
      // affects no other coefficient.
      if (normal_matrix_[i][i] != 0.0) continue;
      normal_matrix_[i][i] = 1.0;
      empty_rows_.push_back(i);
    }
  }

  if (!solver_.InvertScaled(normal_matrix_, normal_inverse_)) return;
  CMatrixSolver::MatVec(normal_inverse_, right_hand_side_, coefficients_);
  CMatrixSolver::StandardErrors(normal_inverse_, coefficient_errors_);
  // The 1 put on the diagonal says nothing about precision, so no error may be derived from it.
  for (const int row : empty_rows_) coefficient_errors_[row] = 0.0;

  // The other coefficients keep the values of the unconstrained solution.
  for (const Term& term : terms_) {
    if (MayBeNegative(term.component->code)) continue;
    for (int i = term.first_coefficient; i < term.first_coefficient + term.coefficient_count; ++i) {
      coefficients_[i] = std::max(coefficients_[i], 0.0);
    }
  }
}

void FitProblem::CalculateNewValues() {
  status_.SetLine2("Calculating New Values");
  std::ranges::fill(model_curve_, 0.0);
  for (const Term& term : terms_) AddCurve(term, model_curve_);
}

void FitProblem::AddCurve(const Term& term, std::span<double> curve) {
  const auto own = std::span(coefficients_).subspan(term.first_coefficient, term.coefficient_count);
  shapes_.AddCurve(*term.component, own, curve);
}

// The result is a view of a shared buffer, valid until the next call.
std::span<const double> FitProblem::EvaluateComponent(const Term& term) {
  std::ranges::fill(component_curve_, 0.0);
  AddCurve(term, component_curve_);
  return component_curve_;
}

// Overwrites the current parameters, coefficients and the model's details, but not `model_curve_`.
// The copies are unchecked: neither span may be longer than the array it fills.
void FitProblem::EvaluateAt(std::span<const double> parameters,
                            std::span<const double> coefficients) {
  std::ranges::copy(parameters, parameters_.begin());
  std::ranges::copy(coefficients, coefficients_.begin());
  UnpackNonLinearParameters();
  for (const Term& term : terms_) EvaluateComponent(term);
}

// Unlike the solve, the RCS divides by a channel's own count, and its degrees of freedom are
// counted over the whole window. The limits for a good fit were set with these conventions.
double FitProblem::CalculateChiSquare() const {
  double chi_square = 0.0;
  for (int k = fit_window_.first; k <= fit_window_.last; ++k) {
    const double residual = model_curve_[k] - data_[k];
    // A residual of 6 on a count of 9 adds 4; a model value of 2 in an empty channel adds 4 / 0.5
    // = 8.
    chi_square += residual * residual / (data_[k] == 0.0 ? kVarianceOfEmptyChannel : data_[k]);
  }
  // A window of 200 channels with 6 coefficients and 4 parameters leaves 190. With none left, the
  // result is 0.
  const int degrees_of_freedom = window_.count() - coefficient_count_ - SizeOf(parameters_);
  return degrees_of_freedom > 0 ? chi_square / degrees_of_freedom : 0.0;
}

// Needs coefficients from an earlier solve and takes effect only once. The model curve keeps the
// old debris until LinearLeastSquares runs again.
void FitProblem::ImproveHistDependModelComponents() {
  const auto debris = std::ranges::find(terms_, ComponentCode::kAutoDebris,
                                        [](const Term& term) { return term.component->code; });
  if (debris == terms_.end() || debris_refined_) return;
  sources_.RefineDebris(EvaluateComponent(*debris));
  debris_refined_ = true;
}

}  // namespace dravex
