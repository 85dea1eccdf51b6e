#pragma once

#include <vector>

#include "model/definition/model_definition.h"
#include "model/fitter/fit_problem.h"
#include "model/fitter/modeler_status.h"
#include "model/fitter/solver/double_matrix.h"
#include "model/fitter/solver/matrix_solver.h"

namespace dravex {

// Marquardt's method on the parameters of a FitProblem.
//
// Each iteration takes numerical derivatives of the model curve, with the coefficients solved anew
// at every displaced parameter, and then tries steps. Lambda turns a step from Gauss-Newton towards
// steepest descent, and grows until a step no longer makes the RCS worse.
class MarquardtIteration {
 public:
  // The problem's parameters must hold the starting values.
  MarquardtIteration(FitProblem& problem, const CModelDefinition& settings, CModelerStatus& status);

  // Leaves the problem solved at the last accepted parameters.
  void Run();

  double rcs() const { return rcs_; }
  int iterations() const { return iteration_; }
  // From the curvature matrix of the last iteration; all 0 when there was none or it is singular.
  std::vector<double> CalculateParameterErrors();

 private:
  void FitInitialEstimates();
  void Iterate();
  bool IsConverged() const;
  void CalculateDerivatives();
  void CalculateCurvatureMatrix();
  void TrySteps();
  bool MarquardtStep();
  void Solve();
  void ShowIteration();

  FitProblem& problem_;
  CModelerStatus& status_;
  std::vector<double>& parameters_;

  const int maximum_iterations_;
  const double lambda_factor_;
  const double derivative_step_divisor_;
  const double convergence_threshold_;
  double lambda_;
  double derivative_step_;

  int iteration_ = 0;
  bool step_accepted_ = true;  // Whether the last step could be computed, not whether it helped.
  double rcs_ = 0.0;
  double previous_rcs_ = 0.0;
  double improvement_ = 0.0;

  std::vector<double> saved_model_;  // The curve from which the derivatives are taken.
  std::vector<double> saved_parameters_;
  CDoubleMatrix derivatives_;  // Parameter by channel.
  CDoubleMatrix curvature_;
  std::vector<double> gradient_;
  std::vector<double> change_;
  CDoubleMatrix work_;
  CDoubleMatrix inverse_;
  CMatrixSolver solver_;
};

}  // namespace dravex
