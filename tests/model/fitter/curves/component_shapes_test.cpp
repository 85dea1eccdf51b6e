/*
 * These tests check how CComponentShapes turns a component's details and coefficients into a
 * curve, its areas and its basis rows. A Shape is plain test data; Describe copies it into a
 * component, and Curve draws that component over the debris and aggregate sources which the
 * fixture derived from a cycle. Curve also leaves the areas in areas_, where they hold until the
 * next call. The last two tests go the other way and let a fit find the details and areas again
 * from a drawn histogram.
 */
#include "model/fitter/curves/component_shapes.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numeric>

#include "support/test_fit.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using enum ComponentCode;
using testing::Each;

constexpr int kChannels = 256;
constexpr int kGeometric = 1;

struct Shape {
  ComponentCode code;
  std::vector<double> details;
  std::vector<double> coefficients;
  int compartments = 1;
  int special_code = 0;
};

// Details are appended and numbered by the count so far, so the component must come in without
// details for the ids to match the positions in the shape. Estimated and final value are equal, so
// it does not matter which of them the drawing code reads.
void Describe(CComponent& component, const Shape& shape) {
  component.code = shape.code;
  component.num_compartments = shape.compartments;
  component.special_code = shape.special_code;
  for (const double value : shape.details) {
    component.AddDetail({.id = component.GetDetailCount(),
                         .depend_code = DependCode::kFixed,
                         .estimated_value = value,
                         .final_value = value});
  }
}

class ComponentShapesTest : public testing::Test {
 protected:
  ComponentShapesTest() {
    const std::vector<double> source = CycleCurve({{.g1_channel = 50}});
    debris_.Configure({});
    debris_.Rebuild(source, 0);
    aggregates_ = CAggregateModel(source, 1.0, 50.0);
  }

  // The curve starts from zeros, so what comes back is this component's share alone. The areas are
  // copied out because the component ends with the call; a test that needs the areas of two curves
  // must save the first before it draws the second.
  std::vector<double> Curve(const Shape& shape, ChannelSpan window = {0, kChannels - 1}) {
    CComponent component;
    Describe(component, shape);
    std::vector<double> curve(kChannels);
    CComponentShapes(window, 5.0, debris_, aggregates_)
        .AddCurve(component, shape.coefficients, curve);
    areas_ = component.coefficients();
    return curve;
  }

  static std::vector<Shape> OneOfEach() {
    return {{kGaussian, {60, 2, 180, 6}, {900, 500, 300}, 3, kGeometric},
            {kRectangle, {60, 3, 140, 6}, {400, 700}, 2},
            {kTrapezoid, {60, 3, 140, 6}, {400, 700, 500}, 2},
            {kPolynomial, {60, 3, 140, 6}, {0.2, -15, 900}},
            {kExponential, {10, 0.03, 200}, {5e4}},
            {kAutoDebris, {10, 0, 200}, {5000, 2000, 1000}},
            {kWeibull, {100, 25, 220, 3}, {800}},
            {kAutoAggregate, {0, 1, 255, 0.98}, {3}}};
  }

  TestHost host_;
  CDebrisCutTable debris_;
  CAggregateModel aggregates_;
  std::vector<double> areas_;
};

TEST_F(ComponentShapesTest, ErfIsTheShortApproximation) {
  EXPECT_EQ(Erf(0.0), 0.0);
  EXPECT_EQ(Erf(-4.01), -1.0);
  // The approximation is off by about 1.6e-5 here, far more than the tolerance of 1e-7, so an
  // exact error function would fail this line.
  EXPECT_NEAR(Erf(1.0), 0.8427168, 1e-7);  // The true value is 0.8427008.
  for (int i = -40; i <= 40; ++i) EXPECT_NEAR(Erf(i / 10.0), std::erf(i / 10.0), 2.5e-5);
}

TEST_F(ComponentShapesTest, HeightsAndAreasAreWhatTheCoefficientsSay) {
  // Geometric spacing puts the middle of three compartments at the root of the products: a mean of
  // sqrt(50 * 200) = 100 and an SD of sqrt(2 * 8) = 4. Equal steps would put it at 125. Each area
  // is height times SD times 2.5066, the root of two pi.
  const std::vector<double> peaks =
      Curve({kGaussian, {50, 2, 200, 8}, {100, 10, 1}, 3, kGeometric});
  EXPECT_NEAR(peaks[100], 10.0, 0.05);
  EXPECT_NEAR(areas_[0], 100 * 2 * 2.5066, 0.01);
  EXPECT_NEAR(areas_[1], 10 * 4 * 2.5066, 0.01);

  // Two compartments split 60 to 140 at channel 100, so channel 120 has the second height, and the
  // first area is 40 channels times a height of 40.
  EXPECT_EQ(Curve({kRectangle, {60, 2, 140, 2}, {40, 70}, 2})[120], 70.0);
  EXPECT_NEAR(areas_[0], 40 * 40, 0.01);
  // The heights 40, 80 and 0 stand at channels 60, 100 and 140; channel 80 is halfway between the
  // first two, which gives 60.
  EXPECT_EQ(Curve({kTrapezoid, {60, 2, 140, 2}, {40, 80, 0}, 2})[80], 60.0);
  // The polynomial counts from its lower bound and takes the highest power first: with x = 80 - 60
  // = 20 it is 400 + 2 * 20 + 3 = 443.
  EXPECT_EQ(Curve({kPolynomial, {60, 2, 140, 2}, {1, 2, 3}})[80], 443.0);
  // The coefficient is scaled by the rate: 1000 * 0.1 = 100 at the start, which has fallen by a
  // factor of e after 10 channels.
  EXPECT_NEAR(Curve({kExponential, {0, 0.1, 250}, {1000}})[10], 100 * std::exp(-1.0), 1e-6);
  EXPECT_NEAR(Curve({kWeibull, {100, 25, 220, 3}, {800}})[100], 800.0, 1e-9);
  EXPECT_NEAR(Curve({kWeibull, {100, 25, 220, 1}, {800}})[100], 800.0, 1e-9);

  // A rate of 0 is drawn as a rate of 0.0001.
  EXPECT_EQ(Curve({kExponential, {5, 0, 99}, {1}}), Curve({kExponential, {5, 0.0001, 99}, {1}}));
  Curve({kPolynomial, {60, 2, 140, 2}, {0, 0, -3}});
  EXPECT_EQ(areas_[0], 0.0);
  Curve({kAutoAggregate, {0, 1, 20, 1}, {2}});
  EXPECT_EQ(areas_[0], 2 * aggregates_.Total());
}

TEST_F(ComponentShapesTest, TheBasisSpansTheCurveAndBothStayInsideTheWindow) {
  constexpr ChannelSpan kWindow{58, 150};
  for (const Shape& shape : OneOfEach()) {
    SCOPED_TRACE(static_cast<int>(shape.code));
    CComponent component;
    Describe(component, shape);
    CComponentShapes shapes(kWindow, 5.0, debris_, aggregates_);
    ASSERT_EQ(shapes.CoefficientCount(component), SizeOf(shape.coefficients));
    CDoubleMatrix basis(1 + SizeOf(shape.coefficients), kChannels);
    // The basis goes in from row 1 on, so row i belongs to coefficient i - 1 and row 0 is no part
    // of the sum below.
    shapes.AddBasis(component, 1, basis);

    const std::vector<double> curve = Curve(shape, kWindow);
    EXPECT_GT(std::accumulate(curve.begin(), curve.end(), 0.0), 0.0);
    for (int k = 0; k < kChannels; ++k) {
      double sum = 0.0;
      for (int i = 1; i < basis.rows(); ++i) sum += shape.coefficients[i - 1] * basis[i][k];
      ASSERT_NEAR(sum, curve[k], 1e-9) << k;
      ASSERT_TRUE(kWindow.Contains(k) || curve[k] == 0.0) << k;
    }
  }
}

TEST_F(ComponentShapesTest, DetailsThatDescribeNoCurveAddNothing) {
  const std::vector<double> ones = {1, 1, 1};
  // One unusable value voids the whole component, not just its own compartment: the Gaussian {50,
  // 2, 90, -2} starts with a sound mean and SD but ends at an SD of -2, and nothing of it is
  // drawn. Too few details, swapped bounds and an unknown code also have to end in zeros.
  const Shape cases[] = {
      {kGaussian, {0, 2}, ones},
      {kGaussian, {50, 0}, ones},
      {kGaussian, {50}, ones},
      {kGaussian, {50, 2}, ones, 2},
      {kGaussian, {50, 2, 90, -2}, ones, 3},
      {kGaussian, {50, 2, -90, 2}, ones, 2, kGeometric},
      {kGaussian, {1e300, 2}, ones},
      {kGaussian, {50, 2}, ones, -4},
      {kRectangle, {90, 2, 50, 2}, ones},
      {kRectangle, {0, 2, 50, 2}, ones},
      {kTrapezoid, {50, 2, 50, 2}, ones},
      {kTrapezoid, {0, 2, 50, 2}, ones, 2, kGeometric},
      {kPolynomial, {50, 2, 90}, ones},
      {kExponential, {50, 0.1}, ones},
      {kAutoDebris, {0, 0, 0}, ones},
      {kWeibull, {100, 0, 200, 3}, ones},
      {kWeibull, {1e300, 20, 200, 3}, ones},
      {kAutoAggregate, {0, 1, 255}, ones},
      {kAutoAggregate, {0, 1, 255, 1}, {-1}},
      {kUnused, {10, 1, 200}, ones},
      {static_cast<ComponentCode>(-3), {10, 1, 200, 1}, ones},
  };
  for (const Shape& shape : cases) {
    EXPECT_THAT(Curve(shape), Each(0.0)) << "case " << &shape - cases;
    EXPECT_THAT(areas_, Each(0.0)) << "case " << &shape - cases;
  }
}

TEST_F(ComponentShapesTest, AFitRecoversTheDetailsOfEachFreeShape) {
  for (Shape shape : OneOfEach()) {
    if (shape.code == kAutoDebris || shape.code == kAutoAggregate) continue;
    SCOPED_TRACE(static_cast<int>(shape.code));
    // Larger coefficients leave the form of the curve alone but give the fit more counts to work
    // with.
    for (double& coefficient : shape.coefficients) coefficient *= 100;
    TestFit fit;
    fit.SetHistogram(Curve(shape));
    fit.model.definition().RemoveAllComponents();
    CComponent& component = fit.model.definition().AddComponent({});
    Describe(component, shape);
    for (const auto& detail : component.details()) {
      // A sharp bound moves in whole channels, and has no derivative to follow.
      const bool sharp = (shape.code == kExponential && detail->id != kRateDetail) ||
                         (shape.code == kWeibull && detail->id == kUpperBoundDetail);
      if (sharp) continue;
      detail->depend_code = DependCode::kFloating;
      // Means and bounds start 2% too high and the odd ids 15% too high; a Gaussian at 60 with an
      // SD of 2 starts at 61.2 and 2.3. The shape itself keeps the true values for the comparison
      // below.
      detail->estimated_value *= detail->id % 2 == 0 ? 1.02 : 1.15;
    }

    ASSERT_TRUE(fit.Run());
    for (int i = 0; i < SizeOf(shape.details); ++i) {
      EXPECT_NEAR(fit.Value(0, i) / shape.details[i], 1.0, 0.005) << "detail " << i;
    }
    EXPECT_NEAR(fit.Area(0) / std::accumulate(areas_.begin(), areas_.end(), 0.0), 1.0, 0.002);
  }
}

TEST_F(ComponentShapesTest, AFitRecoversDebrisAndAggregates) {
  const std::vector<double> cycle =
      CycleCurve({{.g1_channel = 50, .g1 = 1e6, .s = 2e5, .g2 = 2e5}});
  debris_.Rebuild(cycle, 0);
  aggregates_ = CAggregateModel(cycle, 1.0, 50.0);
  std::vector<double> histogram = Curve({kAutoDebris, {0, 0, 255}, {60000, 30000, 0}});
  // The next call of Curve overwrites areas_, so the debris area is saved first; the aggregate
  // area is still in areas_ at the end of the test.
  const double debris = areas_[0];
  const std::vector<double> doublets = Curve({kAutoAggregate, {0, 1, 255, 1}, {1}});
  for (int k = 0; k < kChannels; ++k) histogram[k] += cycle[k] + doublets[k];

  TestFit fit;
  fit.SetHistogram(histogram);
  fit.BuildModel({CycleAt(51)});
  ASSERT_TRUE(fit.Run());
  // Both curves are derived from the histogram with them in it, so they cannot come back exactly.
  EXPECT_NEAR(fit.Area(kDebrisId) / debris, 1.0, 0.03);
  EXPECT_NEAR(fit.Area(kAggregatesId) / areas_[0], 1.0, 0.25);
  EXPECT_NEAR(fit.Value(kFirstCycleId, kMeanDetail), 50.0, 0.01);
  EXPECT_NEAR(fit.Area(kFirstCycleId) / 1e6, 1.0, 0.01);
}

}  // namespace
}  // namespace dravex
