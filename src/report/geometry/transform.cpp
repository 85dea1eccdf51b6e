#include "report/geometry/transform.h"

namespace dravex {
namespace {

const ClassRegistration<CTransform> kRegistration("CTransform");

// An input window without width or height maps nothing, rather than dividing by zero.
double ScaleOf(double input_low, double input_high, double output_low, double output_high) {
  const double input = input_high - input_low;
  return input == 0.0 ? 0.0 : (output_high - output_low) / input;
}

constexpr CTransform::Matrix kIdentity{
    {{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}}};

}  // namespace

CTransform::CTransform(const Window& input, const Window& output)
    : CValidationBase("CTransform"),
      input_(input),
      output_(output),
      x_scale_(ScaleOf(input.x_minimum, input.x_maximum, output.x_minimum, output.x_maximum)),
      y_scale_(ScaleOf(input.y_minimum, input.y_maximum, output.y_minimum, output.y_maximum)) {
  matrices_.fill(kIdentity);
}

// The matrices are not stored: one that is read keeps the identity.
void CTransform::Serialize(Archive& archive) {
  archive.Version(0);
  for (Window* window : {&input_, &output_}) {
    archive.Double(window->x_minimum);
    archive.Double(window->x_maximum);
    archive.Double(window->y_minimum);
    archive.Double(window->y_maximum);
  }
  archive.Double(x_scale_);
  archive.Double(y_scale_);
  archive.Int32(flag_);
  for (double& value : further_ranges_) archive.Double(value);
}

}  // namespace dravex
