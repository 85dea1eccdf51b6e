/*
 * Turns a component's parameters into values per channel. AddBasis and AddCurve wrap their output
 * in a Target and hand it to Evaluate, which picks the shape by the component's code; the shape
 * checks its details, chooses its channels and lets Target add the values. One piece of shape code
 * can thus fill either a basis row per coefficient or a single curve with its areas.
 * CoefficientCount must agree with the indexes that the shapes pass to Target, because these
 * select the rows and coefficients.
 */
#include "model/fitter/curves/component_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

// Published results were computed with exactly these digits.
constexpr double kRootTwo = 1.414213562;
constexpr double kRootHalfPi = 1.253314137;

constexpr int kGeometricSpacing = 1;  // A component's special code.
constexpr int kPolynomialTerms = 3;
constexpr double kSmallestRate = 0.0001;
// Limits Decay's results to between about 6e-16 and 1.6e15.
constexpr double kLargestDecayExponent = 35.0;
// Keeps the shape above 1, so that (shape - 1) / shape is positive and its fractional powers are
// defined.
constexpr double kSmallestWeibullShape = 1.01;
constexpr double kLargestWeibullExponent = 50.0;
constexpr int kWeibullWidthDetail = 1;
constexpr int kWeibullShapeDetail = 3;

// A missing detail reads as NaN, which fails every test that a shape makes before it starts.
double ValueOf(const CComponent& component, int index) {
  const CDetail* detail = component.GetDetail(index);
  return detail ? detail->final_value : std::numeric_limits<double>::quiet_NaN();
}

bool IsGeometric(const CComponent& component) {
  return component.special_code == kGeometricSpacing;
}

// Step i of n from a to b, in equal differences or, with geometric spacing, in equal ratios:
// halfway from 50 to 200 lies 125 or 100. The geometric form takes logarithms, so callers must
// first make sure that a and b are above 0. n must not be 0.
double Interpolate(const CComponent& component, double a, double b, int i, int n) {
  if (!IsGeometric(component)) return a + (b - a) * i / n;
  return std::exp(std::log(a) + (std::log(b) - std::log(a)) * i / n);
}

double Decay(double exponent) {
  return std::exp(std::clamp(exponent, -kLargestDecayExponent, kLargestDecayExponent));
}

}  // namespace

double Erf(double x) {
  if (x == 0.0) return 0.0;
  // The formula holds for x from 0 up. As the error function is odd, it is evaluated at the
  // absolute value and the sign is put back.
  const double sign = x > 0.0 ? 1.0 : -1.0;
  x = std::abs(x);
  // From here on the true value is within 2e-8 of 1, far closer than the formula's own error.
  if (x > 4.0) return sign;
  const double t = 1.0 / (1.0 + 0.47047 * x);
  return sign * (1.0 - t * (0.3480242 + t * (-0.0958798 + 0.7478556 * t)) * std::exp(-x * x));
}

// Where a shape's values go: into a basis row for each coefficient, or all into one curve.
class CComponentShapes::Target {
 public:
  // The basis pointer doubles as the mode: it is set here and stays null in the constructor for a
  // curve.
  Target(CDoubleMatrix& basis, int first_row) : basis_(&basis), first_row_(first_row) {}
  Target(std::span<const double> coefficients, std::span<double> curve, std::vector<double>& areas)
      : coefficients_(coefficients), curve_(curve), areas_(&areas) {}

  bool IsBasis() const { return basis_ != nullptr; }
  double Coefficient(int index) const { return basis_ ? 1.0 : coefficients_[index]; }

  // Adds value(channel) on behalf of one coefficient, and carries `sum` on over what it added.
  template <class Function>
  double Add(int index, ChannelSpan channels, Function value, double sum = 0.0) {
    // For a curve the index plays no part, since all coefficients add to the same output.
    const std::span<double> output = basis_ ? (*basis_)[first_row_ + index] : curve_;
    // Channels serve as indexes unchanged, so the span must fit the output. A span whose last
    // channel lies before its first adds nothing and returns `sum` as it came.
    for (int channel = channels.first; channel <= channels.last; ++channel) {
      const double added = value(channel);
      output[channel] += added;
      sum += added;
    }
    return sum;
  }

  void StoreArea(int compartment, double area) {
    if (basis_) return;
    // Storing compartment 2 in an empty vector makes it three long, with 0 in the slots before.
    if (!IsIndexOf(*areas_, compartment)) areas_->resize(compartment + 1);
    (*areas_)[compartment] = area;
  }

 private:
  CDoubleMatrix* basis_ = nullptr;
  int first_row_ = 0;
  std::span<const double> coefficients_;
  std::span<double> curve_;
  std::vector<double>* areas_ = nullptr;
};

// A position that is blurred by a normal distribution: the edge of a block, or the mean of a peak.
struct CComponentShapes::Edge {
  static Edge Lower(const CComponent& component) {
    return {ValueOf(component, kLowerBoundDetail), ValueOf(component, kLowerSdDetail)};
  }
  static Edge Upper(const CComponent& component) {
    return {ValueOf(component, kUpperBoundDetail), ValueOf(component, kUpperSdDetail)};
  }
  // Step i of n on the way from the lower edge to the upper.
  static Edge Between(const CComponent& component, int i, int n) {
    const Edge lower = Lower(component);
    const Edge upper = Upper(component);
    return {Interpolate(component, lower.position, upper.position, i, n),
            Interpolate(component, lower.sd, upper.sd, i, n)};
  }
  // NaN fails these comparisons, so an edge with a missing detail forms no block. Both SDs must be
  // above 0 because Block divides by them.
  static bool FormBlock(const Edge& lower, const Edge& upper) {
    return lower.position >= 0.0 && lower.position <= upper.position && lower.sd > 0.0 &&
           upper.sd > 0.0;
  }
  // 2 well inside the block between the edges, 0 well outside it.
  static double Block(const Edge& lower, const Edge& upper, int channel) {
    // Each term goes from 1 left of its edge to -1 right of it. Outside the block the two are
    // equal and cancel; inside they are 1 and -1, and the difference is 2. Callers therefore halve
    // the result.
    return Erf((upper.position - channel) / (kRootTwo * upper.sd)) -
           Erf((lower.position - channel) / (kRootTwo * lower.sd));
  }

  double position;
  double sd;
};

int CComponentShapes::CoefficientCount(const CComponent& component) const {
  const int compartments = std::max(component.num_compartments, 0);
  switch (component.code) {
    case ComponentCode::kGaussian:
    case ComponentCode::kRectangle:
      return compartments;
    case ComponentCode::kTrapezoid:
      // Blocks share their edges, so 3 compartments need 4 heights. Adding in long long and
      // saturating keeps the largest int from overflowing.
      return compartments > 0 ? SaturateToInt(compartments + 1LL) : 0;
    case ComponentCode::kPolynomial:
      return kPolynomialTerms;
    case ComponentCode::kAutoDebris:
      return debris_.levels();
    case ComponentCode::kExponential:
    case ComponentCode::kWeibull:
    case ComponentCode::kAutoAggregate:
      return 1;
    case ComponentCode::kUnused:
      break;
  }
  return 0;
}

void CComponentShapes::AddBasis(const CComponent& component, int first_row, CDoubleMatrix& basis) {
  // The caller provides rows for all of the component's coefficients from first_row on. Values are
  // added to what the rows already hold.
  Target target(basis, first_row);
  Evaluate(component, target);
}

void CComponentShapes::AddCurve(CComponent& component, std::span<const double> coefficients,
                                std::span<double> curve) {
  // The areas are written to component.coefficients() while the shape is still reading
  // `coefficients`, so the two must not share storage: StoreArea overwrites elements and may
  // reallocate the vector.
  Target target(coefficients, curve, component.coefficients());
  Evaluate(component, target);
}

void CComponentShapes::Evaluate(const CComponent& component, Target& target) {
  switch (component.code) {
    case ComponentCode::kGaussian:
      return Gaussian(component, target);
    case ComponentCode::kRectangle:
      return Rectangle(component, target);
    case ComponentCode::kTrapezoid:
      return Trapezoid(component, target);
    case ComponentCode::kPolynomial:
      return Polynomial(component, target);
    case ComponentCode::kExponential:
      return Exponential(component, target);
    case ComponentCode::kAutoDebris:
      return AutoDebris(component, target);
    case ComponentCode::kWeibull:
      return Weibull(component, target);
    case ComponentCode::kAutoAggregate:
      return AutoAggregate(component, target);
    case ComponentCode::kUnused:
      return;
  }
}

// Both ends are moved into the window, so a shape outside it still covers the nearest channel.
ChannelSpan CComponentShapes::Clamped(double from, double to) const {
  // In a window from 10 to 200, the bounds 300 and 400 become the span 200 to 200.
  return {window_.Clamp(TruncateToInt(from)), window_.Clamp(TruncateToInt(to))};
}

// Cuts the range to the window instead of moving it. In a window from 10 to 200, the bounds 300
// and 400 become 300 to 200, an empty span for which Add does nothing.
ChannelSpan CComponentShapes::Overlap(double from, double to) const {
  return {std::max(TruncateToInt(from), window_.first), std::min(TruncateToInt(to), window_.last)};
}

ChannelSpan CComponentShapes::Covered(const Edge& lower, const Edge& upper) const {
  // The blur reaches past the bounds. With an extent factor of 3, a lower edge at 50 with SD 4 and
  // an upper one at 90 with SD 5 cover channels 38 to 105, as far as the window allows.
  return Clamped(lower.position - extent_factor_ * lower.sd,
                 upper.position + extent_factor_ * upper.sd);
}

// Peaks spread from the first mean and SD to the last, each integrated over the channels. The
// coefficients are their heights.
void CComponentShapes::Gaussian(const CComponent& component, Target& target) const {
  const int count = component.num_compartments;
  const Edge first = Edge::Lower(component);
  // A single peak needs only the lower details. Using them for the end as well keeps absent upper
  // ones from failing the test below.
  const Edge last = count > 1 ? Edge::Upper(component) : first;
  if (!(first.position > 0.0 && first.sd > 0.0 && last.sd > 0.0)) return;
  // Geometric steps take the logarithm of the last position; linear steps do not.
  if (IsGeometric(component) && !(last.position > 0.0)) return;

  for (int i = 0; i < count; ++i) {
    // Three peaks are steps 0, 1 and 2 of 2, so the first and last means are met exactly. For one
    // peak the number of steps would be 0, a division by zero.
    const Edge peak = count > 1 ? Edge::Between(component, i, count - 1) : first;
    const double half_width = std::max(extent_factor_ * peak.sd, 1.0);
    const ChannelSpan channels = Clamped(peak.position - half_width, peak.position + half_width);
    // A peak of height 1 has the integral SD * sqrt(pi / 2) * (Erf above - Erf below) over a
    // channel. Height 100 and SD 5 thus give an area of about 1253.
    const double amplitude = peak.sd * target.Coefficient(i);
    const auto integral = [&](double x) { return Erf((x - peak.position) / (kRootTwo * peak.sd)); };

    // A channel reaches half a unit to each side. Its upper value is carried over as the next
    // one's lower value, which is right only because Add visits the channels in ascending order
    // without gaps.
    double below = integral(channels.first - 0.5);
    target.StoreArea(i, target.Add(i, channels, [&](int channel) {
      const double above = integral(channel + 0.5);
      return amplitude * kRootHalfPi * (above - std::exchange(below, above));
    }));
  }
}

// Blocks side by side with blurred edges. The coefficients are their heights.
void CComponentShapes::Rectangle(const CComponent& component, Target& target) const {
  Edge lower = Edge::Lower(component);
  // A lower bound of 0 adds nothing, whichever spacing is used; the geometric one could not take
  // its logarithm.
  if (!Edge::FormBlock(lower, Edge::Upper(component)) || lower.position == 0.0) return;

  for (int i = 0; i < component.num_compartments; ++i) {
    // Four compartments from 100 to 200 with linear spacing end at 125, 150, 175 and 200.
    const Edge upper = Edge::Between(component, i + 1, component.num_compartments);
    const double half_height = 0.5 * target.Coefficient(i);
    target.StoreArea(i, target.Add(i, Covered(lower, upper), [&](int channel) {
      return half_height * Edge::Block(lower, upper, channel);
    }));
    // Neighbours share the same edge and SD, so where one block fades out the next fades in, and
    // at equal heights the two add up without a dip.
    lower = upper;
  }
}

// Blocks with sloping tops. The coefficients are the heights at the edges, which neighbours share.
void CComponentShapes::Trapezoid(const CComponent& component, Target& target) const {
  Edge lower = Edge::Lower(component);
  const Edge end = Edge::Upper(component);
  if (!Edge::FormBlock(lower, end) || lower.position == end.position) return;
  if (IsGeometric(component) && lower.position == 0.0) return;

  for (int i = 0; i < component.num_compartments; ++i) {
    const Edge upper = Edge::Between(component, i + 1, component.num_compartments);
    const double from = lower.position;
    const double to = upper.position;
    // The slopes divide by this width. A compartment without one ends the shape, and those already
    // added remain.
    if (!(from < to)) return;
    const ChannelSpan channels = Covered(lower, upper);
    const auto blur = [&](int channel) { return Edge::Block(lower, upper, channel) / 2.0; };
    // Holding x between the edges keeps the top level in the blurred flanks, where the slope would
    // otherwise run on and could fall below 0.
    const auto x = [&](int channel) { return std::clamp<double>(channel, from, to); };

    if (target.IsBasis()) {
      // This weight falls from 1 at the left edge to 0 at the right, while the next row's rises
      // from 0 to 1. The next compartment adds to row i + 1 again as its left edge, which makes
      // the height between them a shared one.
      target.Add(i, channels, [&](int k) { return (to - x(k)) * blur(k) / (to - from); });
      target.Add(i + 1, channels, [&](int k) { return (x(k) - from) * blur(k) / (to - from); });
    } else {
      const double left = target.Coefficient(i);
      const double right = target.Coefficient(i + 1);
      target.StoreArea(i, target.Add(i, channels, [&](int k) {
        // Heights of 10 and 30 give 20 halfway, the same as 10 * 0.5 + 30 * 0.5 from the two basis
        // rows.
        return (left + (x(k) - from) * (right - left) / (to - from)) * blur(k);
      }));
    }
    lower = upper;
  }
}

// One block whose top is c0 x^2 + c1 x + c2, with x counted from its lower edge.
void CComponentShapes::Polynomial(const CComponent& component, Target& target) const {
  const Edge lower = Edge::Lower(component);
  const Edge upper = Edge::Upper(component);
  if (!Edge::FormBlock(lower, upper)) return;

  const auto add = [&](int index, double c0, double c1, double c2) {
    return target.Add(index, Covered(lower, upper), [&](int channel) {
      // Beyond the edges x keeps its value at the edge, so the square cannot grow in the flanks.
      const double x = std::clamp<double>(channel, lower.position, upper.position) - lower.position;
      return Edge::Block(lower, upper, channel) / 2.0 * (c0 * (x * x) + c1 * x + c2);
    });
  };
  if (target.IsBasis()) {
    add(0, 1.0, 0.0, 0.0);
    add(1, 0.0, 1.0, 0.0);
    add(2, 0.0, 0.0, 1.0);
  } else {
    const double area = add(0, target.Coefficient(0), target.Coefficient(1), target.Coefficient(2));
    // The parabola may dip below 0. Only the stored area is held at 0; the curve keeps its
    // negative values.
    target.StoreArea(0, std::max(0.0, area));
  }
}

// A decay between two sharp edges.
void CComponentShapes::Exponential(const CComponent& component, Target& target) const {
  const double start = ValueOf(component, kLowerBoundDetail);
  const double end = ValueOf(component, kUpperBoundDetail);
  if (!(start >= 0.0 && start <= end)) return;

  const double rate = std::max(ValueOf(component, kRateDetail), kSmallestRate);
  const double denominator = Decay(-rate * start) - Decay(-rate * end);
  // The denominator is 0 when the bounds are equal, or when both exponents meet Decay's limit, as
  // with a rate of 0.5 and a start of 70 or more. The shape then adds zeros and stores an area of
  // 0.
  const double normalizer = denominator == 0.0 ? 0.0 : rate / denominator;
  const double coefficient = target.Coefficient(0);
  target.StoreArea(0, target.Add(0, Clamped(start, end), [&](int channel) {
    return normalizer * Decay(-rate * (channel - start)) * coefficient;
  }));
}

void CComponentShapes::AutoDebris(const CComponent& component, Target& target) const {
  const double start = ValueOf(component, kLowerBoundDetail);
  const double end = ValueOf(component, kUpperBoundDetail);
  if (!(start >= 0.0 && end > 0.0 && start <= end)) return;

  double area = 0.0;
  for (int level = 0; level < debris_.levels(); ++level) {
    const std::span<const double> curve = debris_.Curve(level);
    const double coefficient = target.Coefficient(level);
    const auto value = [&](int channel) { return curve[channel] * coefficient; };
    // Passing the area back in lets the sum run on over the levels, since the component has a
    // single area for all of them.
    area = target.Add(level, Clamped(start, end), value, area);
  }
  target.StoreArea(0, std::max(0.0, area));
}

// A skewed peak, written so that its centre is its mode and its coefficient the height there.
void CComponentShapes::Weibull(const CComponent& component, Target& target) const {
  const double center = ValueOf(component, kMeanDetail);
  const double width = ValueOf(component, kWeibullWidthDetail);
  // The shape's presence is tested directly because std::max would hand a NaN on instead of
  // rejecting it.
  if (!(width > 0.0) || !component.GetDetail(kWeibullShapeDetail)) return;

  const double shape = std::max(ValueOf(component, kWeibullShapeDetail), kSmallestWeibullShape);
  const double m = (shape - 1.0) / shape;
  // At the centre w equals the mode and w^shape equals m, so the exponent is 0 and w^(shape - 1)
  // is m^m. The factor m^-m cancels that and leaves the coefficient. For a shape of 2, m is 0.5
  // and the mode about 0.707.
  const double amplitude = std::pow(m, -m) * target.Coefficient(0);
  const double mode = std::pow(m, 1.0 / shape);
  // The mode is below 1, so one width below the centre w has already reached 0 and no part of the
  // peak is lost by starting there.
  const ChannelSpan channels = Overlap(center - width, ValueOf(component, kUpperBoundDetail));
  target.StoreArea(0, target.Add(0, channels, [&](int channel) {
    // A negative base with a fractional power would give NaN.
    const double w = std::max(0.0, (channel - center) / width + mode);
    const double exponent =
        std::clamp(m - std::pow(w, shape), -kLargestWeibullExponent, kLargestWeibullExponent);
    return amplitude * std::pow(w, shape - 1.0) * std::exp(exponent);
  }));
}

void CComponentShapes::AutoAggregate(const CComponent& component, Target& target) {
  const double start = ValueOf(component, kLowerBoundDetail);
  const double end = ValueOf(component, kUpperBoundDetail);
  if (!(start >= 0.0 && start <= end) || !component.GetDetail(kLinearityDetail)) return;

  // A new ratio replaces the distribution's storage, so the span must be taken after this call. It
  // also changes the shared model, which is why this shape is not const.
  aggregates_.SetRatio(ValueOf(component, kLinearityDetail));
  const std::span<const double> distribution = aggregates_.distribution();
  // Overlap checks channels against the window, not against the distribution, which must therefore
  // reach the window's last channel.
  if (!IsIndexOf(distribution, window_.last)) return;

  const double scale = std::max(target.Coefficient(0), 0.0);
  target.Add(0, Overlap(start, end), [&](int channel) { return scale * distribution[channel]; });
  // Doublets outside the bounds are doublets all the same.
  if (!target.IsBasis()) target.StoreArea(0, scale * aggregates_.Total());
}

}  // namespace dravex
