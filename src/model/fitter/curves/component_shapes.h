#pragma once

#include <span>

#include "model/definition/parts/channel_span.h"
#include "model/definition/parts/component.h"
#include "model/fitter/curves/aggregate_model.h"
#include "model/fitter/curves/debris_cut_table.h"
#include "model/fitter/solver/double_matrix.h"

namespace dravex {

// The error function by formula 7.1.25 of Abramowitz and Stegun, good to 2.5e-5. Results are
// compared with earlier ones down to the last digit, so std::erf must not take its place.
double Erf(double x);

// Computes the curves of the components from their details' final values.
//
// A shape only adds, and only inside the window. One whose details describe no curve (an SD of 0,
// bounds the wrong way round, too few details) adds nothing and leaves its areas as they were.
class CComponentShapes {
 public:
  // Smooth edges end at `extent_factor` standard deviations. The debris table must have curves for
  // all channels up to the window's last.
  CComponentShapes(ChannelSpan window, double extent_factor, const CDebrisCutTable& debris,
                   CAggregateModel& aggregates)
      : window_(window), extent_factor_(extent_factor), debris_(debris), aggregates_(aggregates) {}

  int CoefficientCount(const CComponent& component) const;

  // Adds to one row of `basis` for each of the component's coefficients, from `first_row` on, the
  // curve that this coefficient alone would give if it were 1. Columns are channels.
  void AddBasis(const CComponent& component, int first_row, CDoubleMatrix& basis);
  // Adds the curve for the component's own `coefficients`, and stores its areas in the component.
  void AddCurve(CComponent& component, std::span<const double> coefficients,
                std::span<double> curve);

 private:
  class Target;
  struct Edge;

  void Evaluate(const CComponent& component, Target& target);
  void Gaussian(const CComponent& component, Target& target) const;
  void Rectangle(const CComponent& component, Target& target) const;
  void Trapezoid(const CComponent& component, Target& target) const;
  void Polynomial(const CComponent& component, Target& target) const;
  void Exponential(const CComponent& component, Target& target) const;
  void AutoDebris(const CComponent& component, Target& target) const;
  void Weibull(const CComponent& component, Target& target) const;
  void AutoAggregate(const CComponent& component, Target& target);

  ChannelSpan Clamped(double from, double to) const;
  ChannelSpan Overlap(double from, double to) const;
  ChannelSpan Covered(const Edge& lower, const Edge& upper) const;

  ChannelSpan window_;
  double extent_factor_;
  const CDebrisCutTable& debris_;
  CAggregateModel& aggregates_;
};

}  // namespace dravex
