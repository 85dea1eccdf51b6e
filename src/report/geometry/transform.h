#pragma once

#include <array>

#include "objectmodel/utilities/validation_base.h"
#include "platform/storage/archive.h"

namespace dravex {

// Maps an input window onto an output window, axis by axis.
class CTransform : public CValidationBase, public Serializable {
 public:
  struct Window {
    double x_minimum = 0.0;
    double x_maximum = 1.0;
    double y_minimum = 0.0;
    double y_maximum = 1.0;
  };
  using Matrix = std::array<std::array<double, 4>, 4>;

  CTransform() : CTransform({}, {}) {}
  CTransform(const Window& input, const Window& output);

  const Window& input() const { return input_; }
  const Window& output() const { return output_; }
  double x_scale() const { return x_scale_; }
  double y_scale() const { return y_scale_; }
  const std::array<Matrix, 5>& matrices() const { return matrices_; }

  void Serialize(Archive& archive) override;

 private:
  Window input_;
  Window output_;
  double x_scale_ = 0.0;
  double y_scale_ = 0.0;
  int flag_ = 1;
  // Two more ranges, each a minimum and a maximum, which are stored but not used.
  std::array<double, 4> further_ranges_{0.0, 1.0, 0.0, 1.0};
  std::array<Matrix, 5> matrices_;  // Each the identity. Not stored.
};

}  // namespace dravex
