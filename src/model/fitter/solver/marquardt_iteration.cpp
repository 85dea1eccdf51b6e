/*
 * Alternates between linearising the model around the current parameters and trying damped steps.
 * Run solves the starting values, then loops: each parameter is displaced in turn for its
 * derivative, the derivatives are summed into a curvature matrix and a gradient, and steps from
 * these are tried with changing lambda. The parameters are a reference into the problem, so a
 * change made here is what its next linear solution uses. Solve brings curve and RCS up to date
 * together; after a change of parameters without it, both still describe the old ones.
 */
#include "model/fitter/solver/marquardt_iteration.h"

#include <algorithm>
#include <cmath>

#include "platform/host/log.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr double kLambdaLimit = 50.0;
// Only a stored model whose lambda cannot grow ever gets this far.
constexpr int kMaxTrials = 200;

bool AllFinite(std::span<const double> values) {
  return std::ranges::all_of(values, [](double value) { return std::isfinite(value); });
}

}  // namespace

// The work arrays get their sizes here, so the number of parameters and of channels must stay the
// same for the life of the object.
MarquardtIteration::MarquardtIteration(FitProblem& problem, const CModelDefinition& settings,
                                       CModelerStatus& status)
    : problem_(problem),
      status_(status),
      parameters_(problem.parameters()),
      maximum_iterations_(TruncateToInt(settings.GetFitSetting(FitSetting::kMaxIterations))),
      lambda_factor_(settings.GetFitSetting(FitSetting::kLambdaFactor)),
      derivative_step_divisor_(settings.GetFitSetting(FitSetting::kDerivativeStepDivisor)),
      convergence_threshold_(settings.GetFitSetting(FitSetting::kConvergence)),
      lambda_(settings.GetFitSetting(FitSetting::kInitialLambda)),
      derivative_step_(settings.GetFitSetting(FitSetting::kDerivativeStep)),
      saved_model_(problem.data().size()),
      derivatives_(SizeOf(parameters_), SizeOf(problem.data())),
      curvature_(SizeOf(parameters_), SizeOf(parameters_)),
      gradient_(parameters_.size()),
      change_(parameters_.size()),
      inverse_(SizeOf(parameters_), SizeOf(parameters_)),
      solver_(SizeOf(parameters_)) {}

// Convergence is tested before the first iteration, so with no parameters or a maximum of 0 the
// result is the linear fit alone.
void MarquardtIteration::Run() {
  FitInitialEstimates();
  LogText("Before Iteration");
  while (!IsConverged()) Iterate();

  // These exits leave the model at a displaced parameter or at a discarded trial.
  if (status_.stop_requested() || !step_accepted_) Solve();
}

void MarquardtIteration::FitInitialEstimates() {
  LogText("LinearLeastSquares");
  Solve();
  // The improvement starts as the whole RCS, so a starting RCS already below the convergence
  // threshold ends the fit without an iteration.
  previous_rcs_ = improvement_ = rcs_;

  LogText("ImproveHistDependModelComponents");
  if (!IsConverged()) problem_.ImproveHistDependModelComponents();
  Solve();
  previous_rcs_ = improvement_ = rcs_;

  status_.InitChart(rcs_, maximum_iterations_);
  ShowIteration();
}

void MarquardtIteration::Iterate() {
  CalculateDerivatives();
  if (!status_.stop_requested()) TrySteps();

  ++iteration_;
  // TrySteps multiplies lambda by the same factor at each rejected trial. With a factor of 10 and
  // a lambda of 0.001, a step taken at the first trial leaves 0.0001 and one taken at the second
  // leaves 0.001 again.
  lambda_ /= lambda_factor_;
  derivative_step_ /= derivative_step_divisor_;
  ShowIteration();
  // Must be computed before previous_rcs_ is overwritten. It is negative when the RCS of a
  // rejected trial was kept.
  improvement_ = previous_rcs_ - rcs_;
  previous_rcs_ = rcs_;
  if (!IsConverged()) problem_.ImproveHistDependModelComponents();
}

// An iteration that gains nothing does not end the fit: the next has a finer derivative step.
bool MarquardtIteration::IsConverged() const {
  // With a threshold of 0.001, a fall of the RCS from 1.5 to 1.4995 ends the fit; an unchanged or
  // higher RCS does not.
  return status_.stop_requested() || iteration_ >= maximum_iterations_ ||
         (improvement_ > 0.0 && improvement_ < convergence_threshold_) || lambda_ > kLambdaLimit ||
         parameters_.empty() || !step_accepted_;
}

void MarquardtIteration::CalculateDerivatives() {
  const ChannelSpan channels = problem_.fit_window();
  const std::span<const double> model = problem_.model_curve();
  // The span views the problem's own curve, which changes with each solution below, so the
  // undisturbed curve has to be copied.
  std::ranges::copy(model, saved_model_.begin());

  for (int j = 0; j < SizeOf(parameters_); ++j) {
    if (status_.stop_requested()) return;
    status_.SetLine1(Format("Changing NonLinear Parameter %d", j + 1));
    // The displacement is relative: a derivative step of 0.01 moves a parameter of 200 by 2. A
    // parameter of 0 would give a division by zero below, so it stops the whole fit.
    const double step = derivative_step_ * parameters_[j];
    if (step == 0.0) return status_.RequestStop();

    parameters_[j] += step;
    problem_.LinearLeastSquares();
    for (int k = channels.first; k <= channels.last; ++k) {
      derivatives_[j][k] = (model[k] - saved_model_[k]) / step;
    }
    parameters_[j] -= step;
  }
  CalculateCurvatureMatrix();
}

void MarquardtIteration::CalculateCurvatureMatrix() {
  status_.SetLine1("Calculating Curvature Matrix");
  std::ranges::fill(gradient_, 0.0);
  curvature_.Zero();

  const ChannelSpan channels = problem_.fit_window();
  for (int k = channels.first; k <= channels.last; ++k) {
    if (k == channels.first || k == problem_.window().last / 2 || k == channels.last) {
      status_.DrawChannelProgress(k - channels.first, problem_.window().count());
    }
    const double weight = problem_.weights()[k];
    // The problem's curve now belongs to the last displaced parameter, so the residual is taken
    // from the saved one.
    const double residual = problem_.data()[k] - saved_model_[k];
    for (int j = 0; j < SizeOf(parameters_); ++j) {
      const double derivative = derivatives_[j][k];
      gradient_[j] += residual * weight * derivative;
      // Only the lower triangle is summed. A channel of weight 0.25 and residual 3 with
      // derivatives 2 and 4 adds 1.5 and 3 to the gradient, and 1, 2 and 4 to the elements (0,0),
      // (1,0) and (1,1).
      for (int l = 0; l <= j; ++l) curvature_[j][l] += weight * derivatives_[l][k] * derivative;
    }
  }
  CMatrixSolver::Symmetrize(curvature_, CMatrixSolver::Direction::kLowerToUpper);
}

void MarquardtIteration::TrySteps() {
  saved_parameters_ = parameters_;
  for (int trial = 1;; ++trial) {
    // If the first step cannot be computed, rcs_ still equals previous_rcs_, so with finite values
    // the last test leaves the loop and IsConverged then ends the fit.
    step_accepted_ = MarquardtStep();
    if (step_accepted_) {
      Solve();
      status_.SetIterationRCS(iteration_, rcs_);
    }
    // A NaN compares false with everything, so it needs its own test to count as worse. An equal
    // RCS is accepted.
    const bool worse = previous_rcs_ < rcs_ || !std::isfinite(rcs_) || !AllFinite(parameters_);
    if (!worse && step_accepted_ && !status_.stop_requested()) return;

    // From here on the trial is given up, even a good one if a stop was requested.
    parameters_ = saved_parameters_;
    lambda_ *= lambda_factor_;
    // With a factor of 10, a lambda of 40 becomes 400 and ends the trials; Iterate divides it back
    // to 40, below the limit, so the fit can go on.
    if (lambda_ >= kLambdaLimit || trial == kMaxTrials) {
      // The curve goes back but the RCS stays that of the rejected trial, which makes the next
      // iteration easier to satisfy and so can lead it out of a false minimum.
      problem_.LinearLeastSquares();
      // A NaN or infinity kept as the previous RCS would let the next iteration accept any finite
      // trial.
      if (!std::isfinite(rcs_)) rcs_ = problem_.CalculateChiSquare();
      return;
    }
    if (!worse || status_.stop_requested()) return;
  }
}

bool MarquardtIteration::MarquardtStep() {
  // Scaling works in place, and a later trial needs the unscaled curvature again with another
  // lambda.
  work_ = curvature_;
  if (!solver_.ScaleToUnitDiagonal(work_)) return false;
  // The diagonal is 1 after scaling, so a lambda of 0.5 raises each parameter's own curvature by
  // half, whatever its units.
  for (int i = 0; i < work_.rows(); ++i) work_[i][i] += lambda_;
  if (!solver_.InvertMatrix(work_, inverse_)) return false;
  solver_.UnscaleInverse(inverse_);

  CMatrixSolver::MatVec(inverse_, gradient_, change_);
  for (int i = 0; i < SizeOf(parameters_); ++i) parameters_[i] += change_[i];
  return true;
}

void MarquardtIteration::Solve() {
  problem_.LinearLeastSquares();
  rcs_ = problem_.CalculateChiSquare();
}

void MarquardtIteration::ShowIteration() {
  status_.SetIterationRCS(iteration_, rcs_);
  status_.DrawChartBar(rcs_);
}

std::vector<double> MarquardtIteration::CalculateParameterErrors() {
  std::vector<double> errors(parameters_.size());
  // Lambda is left out here: it damps the steps and would make the errors too small.
  work_ = curvature_;
  if (solver_.InvertScaled(work_, inverse_)) CMatrixSolver::StandardErrors(inverse_, errors);
  return errors;
}

}  // namespace dravex
