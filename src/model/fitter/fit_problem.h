#pragma once

#include <span>
#include <vector>

#include "model/definition/model.h"
#include "model/fitter/curves/component_shapes.h"
#include "model/fitter/curves/histogram_sources.h"
#include "model/fitter/modeler_status.h"
#include "model/fitter/solver/double_matrix.h"
#include "model/fitter/solver/matrix_solver.h"

namespace dravex {

// A prepared model set against one histogram: the linear half of the fit.
//
// For given values of the floating details (the parameters), the model curve is a weighted sum of
// basis functions, whose coefficients follow from the normal equations. This is the innermost loop
// of a fit and allocates nothing. All curves are indexed by channel.
class FitProblem {
 public:
  // An active component and its place among the coefficients.
  struct Term {
    CComponent* component;
    int first_coefficient;
    int coefficient_count;
  };

  // `data` has the channels from 0 to the window's last. The model's components must stay as they
  // are, but for the values that the fit gives them.
  FitProblem(CModel& model, std::vector<double> data, ChannelSpan window, const FitContext& context,
             CDebrisCutTable& debris, CModelerStatus& status);
  FitProblem(const FitProblem&) = delete;
  FitProblem& operator=(const FitProblem&) = delete;

  int coefficient_count() const { return coefficient_count_; }
  // Sizes the work arrays, unless the model has far more unknowns than a histogram can determine.
  bool AllocateWorkArrays();
  void InitializeAggregateSystem() { sources_.InitializeAggregateSystem(); }

  // Takes the parameters from the floating details. False when one is 0, since the derivatives
  // are taken over a step in proportion to the parameter.
  bool NonLnInterface();
  // Solves the coefficients for the present parameters and computes the model curve.
  void LinearLeastSquares();
  // The reduced chi-square of the model curve; 0 without degrees of freedom.
  double CalculateChiSquare() const;
  // Refines the AutoDebris curves from the present coefficients, the first time it is called.
  void ImproveHistDependModelComponents();

  // The curve of one term, valid until the next call. Also stores the term's areas.
  std::span<const double> EvaluateComponent(const Term& term);
  // Sets details and areas from the given values, without solving and without a model curve.
  void EvaluateAt(std::span<const double> parameters, std::span<const double> coefficients);

  // The channels of the data, and the fewer ones over which the residuals count.
  ChannelSpan window() const { return window_; }
  ChannelSpan fit_window() const { return fit_window_; }
  std::span<const double> data() const { return data_; }
  std::span<const double> weights() const { return weights_; }
  std::span<const double> model_curve() const { return model_curve_; }
  const std::vector<Term>& terms() const { return terms_; }
  std::vector<double>& parameters() { return parameters_; }
  const std::vector<double>& coefficients() const { return coefficients_; }
  const std::vector<double>& coefficient_errors() const { return coefficient_errors_; }

 private:
  void LayOutUnknowns();
  void UnpackNonLinearParameters();
  void ClearLinearSystem();
  void EvaluateBasisFunctions();
  void AccumulateNormalEquations();
  void SolveLinearCoefficients();
  void CalculateNewValues();
  void AddCurve(const Term& term, std::span<double> curve);

  CModel& model_;
  CModelerStatus& status_;
  ChannelSpan window_;
  ChannelSpan fit_window_;
  std::vector<double> data_;
  std::vector<double> weights_;
  HistogramSources sources_;
  CComponentShapes shapes_;
  bool debris_refined_ = false;

  std::vector<Term> terms_;
  int coefficient_count_ = 0;
  std::vector<CDetail*> floating_details_;
  std::vector<double> parameters_;
  std::vector<double> coefficients_;
  std::vector<double> coefficient_errors_;
  std::vector<double> model_curve_;
  std::vector<double> component_curve_;

  CDoubleMatrix basis_;  // Coefficient by channel.
  CDoubleMatrix normal_matrix_;
  CDoubleMatrix normal_inverse_;
  std::vector<double> right_hand_side_;
  std::vector<int> empty_rows_;  // Coefficients left out of the present solve.
  CMatrixSolver solver_{0};
};

}  // namespace dravex
