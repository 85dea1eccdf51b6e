#pragma once

#include <optional>
#include <span>

namespace dravex {

class CComponent;
class CData;
class CModelDefinition;

// What an item gives for something that does not exist. It is never printed.
inline constexpr double kMissingValue = -1.0;

// The items of the equation language that read the fitted model and the histogram.
//
// Sums are formed in single precision, term by term: published results carry that rounding.
class FitItems {
 public:
  // Empty for the wildcard "*".
  using Index = std::optional<int>;

  // A view of its arguments, for the length of one run. `histogram` may be null.
  FitItems(const CModelDefinition& model, const CData* histogram,
           std::span<const double> component_means)
      : model_(model), histogram_(histogram), component_means_(component_means) {}

  double Coefficient(Index id, Index compartment) const;  // A
  double Detail(Index id, Index detail) const;            // M
  double ComponentMean(int id) const;                     // N
  double CurveSum(int id, int first, int last) const;     // Y
  double CycleEnd() const;                                // H
  double CountSum(int first, int last) const;             // S
  double MeanChannel(Index first, Index last) const;      // U

 private:
  const CComponent* FindActive(int id) const;

  const CModelDefinition& model_;
  const CData* histogram_;
  std::span<const double> component_means_;
};

// The item D: how much of `b` changes when a, b and c are brought into balance by iteration.
// Missing unless all three are above 0.
double IteratedDifference(double a, double b, double c);

}  // namespace dravex
