#pragma once

#include <vector>

namespace dravex {

// The unknowns of a fit with their standard errors, component by component in the model's order.
struct FitSolution {
  std::vector<double> parameters;  // The floating details of the active components.
  std::vector<double> parameter_errors;
  std::vector<double> coefficients;  // Heights, for most shapes; the components hold the areas.
  std::vector<double> coefficient_errors;
};

}  // namespace dravex
