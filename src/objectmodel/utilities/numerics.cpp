#include "objectmodel/utilities/numerics.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "objectmodel/utilities/lu_decomposition.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr float kLowScale = 7.4373775e-6F;   // 1 / 134456
constexpr float kHighScale = 3.8580247e-6F;  // 1 / 259200
constexpr double kTwoPi = 6.283185307;

// The filter's arguments come from report files; these keep its work and its powers finite.
constexpr int kWidestFilterSide = 1 << 16;
constexpr int kHighestFilterDegree = 24;

// The normal equations of the filter's polynomial fit hold the power sums of the offsets: entry
// `power` is the sum of offset^power over -left to right.
std::vector<double> OffsetPowerSums(int left, int right, int degree) {
  std::vector<double> power_sums(2 * degree + 1, 0.0);
  power_sums[0] = 1.0;
  for (int power = 0; power < SizeOf(power_sums); ++power) {
    for (int k = 1; k <= right; ++k) power_sums[power] += std::pow(k, power);
    for (int k = 1; k <= left; ++k) power_sums[power] += std::pow(-k, power);
  }
  return power_sums;
}

// The polynomial's value at each offset from -left to right.
std::vector<double> ValuesAtOffsets(const std::vector<double>& polynomial, int left, int right) {
  std::vector<double> values;
  for (int offset = -left; offset <= right; ++offset) {
    double value = polynomial[0];
    double power = 1.0;
    for (int term = 1; term < SizeOf(polynomial); ++term)
      value += polynomial[term] * (power *= offset);
    values.push_back(value);
  }
  return values;
}

}  // namespace

CNumerics::CNumerics() : CNumerics(Host().clock.RandomSeed()) {}

void CNumerics::SetSeed(int seed) {
  high_.state = static_cast<int>((high_.increment + std::abs(std::int64_t{seed})) % high_.modulus);
  low_.state = high_.Advance() % low_.modulus;
  shuffle_.state = high_.Advance() % shuffle_.modulus;
  for (float& entry : table_) entry = NextTableValue();
}

float CNumerics::NextTableValue() {
  const auto high = static_cast<float>(high_.Advance());
  const auto low = static_cast<float>(low_.Advance());
  return (high + low * kLowScale) * kHighScale;
}

double CNumerics::UniformRandom() {
  float& entry = table_[SizeOf(table_) * shuffle_.Advance() / shuffle_.modulus];
  const float drawn = entry;
  entry = NextTableValue();
  return drawn;
}

double CNumerics::GaussianRandom(double mean, double sd) {
  // In single precision a draw can be exactly 0, or round up to just above 1.
  const double u1 = std::fmin(std::fmax(UniformRandom(), std::numeric_limits<float>::min()), 1.0);
  const double u2 = UniformRandom();
  return mean + sd * std::sqrt(-2.0 * std::log(u1)) * std::cos(kTwoPi * u2);
}

std::optional<std::vector<double>> CNumerics::SavitzkyGolay(int left, int right, int derivative,
                                                            int degree) {
  const auto refuse = [](const char* text) {
    Host().prompts.Tell({.text = text, .icon = MessageIcon::kError});
    return std::nullopt;
  };
  if (left < 0 || right < 0 || left > kWidestFilterSide || right > kWidestFilterSide ||
      derivative < 0 || derivative > degree || degree > kHighestFilterDegree ||
      left + right < degree) {
    return refuse("Bad args in savgo1");
  }

  const int size = degree + 1;
  const std::vector<double> power_sums = OffsetPowerSums(left, right, degree);
  LuDecomposition normal_equations;
  if (!normal_equations.Decompose(size,
                                  [&](int row, int column) { return power_sums[row + column]; })) {
    return refuse("Singular matrix in routine ludcmp");
  }
  std::vector<double> polynomial(size, 0.0);
  polynomial[derivative] = 1.0;
  normal_equations.BackSubstitute(polynomial);
  return ValuesAtOffsets(polynomial, left, right);
}

}  // namespace dravex
