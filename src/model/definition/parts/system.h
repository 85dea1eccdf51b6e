#pragma once

#include "platform/storage/archive.h"

namespace dravex {

// The fit settings by their position in a definition. Those between are stored and never read.
enum class FitSetting {
  kInitialLambda = 0,
  kDerivativeStep = 4,         // As a fraction of the parameter.
  kLambdaFactor = 5,           // Lambda grows by it after a failed step, shrinks after a good one.
  kDerivativeStepDivisor = 6,  // Shrinks the derivative step as the fit goes on.
  kConvergence = 8,            // The least improvement of the RCS worth another iteration.
  kMaxIterations = 9,
  kShapeHalfWidth = 10,  // In standard deviations.
};

// One numbered fit setting.
class CSystem : public Serializable {
 public:
  CSystem() = default;
  CSystem(int index, double value) : index_(index), value_(value) {}

  double value() const { return value_; }

  void Serialize(Archive& archive) override;

 private:
  int index_ = 0;
  double value_ = 0.0;
};

}  // namespace dravex
