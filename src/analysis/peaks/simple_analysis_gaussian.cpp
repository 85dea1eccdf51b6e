/*
 * Estimates a single peak in three ways and keeps the one with the smallest error. The first two
 * fit a parabola to the logarithms of the counts, since the logarithm of a Gaussian is one, and
 * the third takes the moments of the counts. The top estimate must come first because its mean and
 * SD choose the channels for the core estimate. Failure travels as a large error value, so the
 * final comparison needs no separate flag.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "analysis/peaks/simple_analysis.h"
#include "analysis/peaks/simple_shapes.h"
#include "datafiles/data.h"
#include "model/fitter/solver/matrix_solver.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

using simple_shapes::kSquareRootOfTwoPi;

constexpr double kFailedError = CSimpleAnalysis::kFailedError;
// Lower than the others' failure, so an empty peak is reported as zeros and not as a failure.
constexpr double kFailedMomentsError = 100.0;
// Caps the exponent of the core fit's height at about 1e13, so that a wild parabola cannot
// overflow it.
constexpr double kMaxLogHeight = 30.0;

// square * x^2 + linear * x + constant: the logarithm of a Gaussian.
struct Parabola {
  // Negative for a peak; zero or more means that there is no maximum.
  double square = 0.0;
  double linear = 0.0;
  double constant = 0.0;
};

// Cuts off the fraction and brings a position outside the histogram to its nearest end. Needs at
// least one channel, which AnalyzePeak checks.
int ClampChannel(const CData& data, double channel) {
  return std::clamp(TruncateToInt(channel), 0, data.channels() - 1);
}

double HeightAt(const CData& data, double channel) {
  return data.GetAt(ClampChannel(data, channel));
}

// An empty channel counts as 1, which has a logarithm.
double PositiveCount(const CData& data, int channel) {
  return std::max<double>(data.GetAt(channel), 1.0);
}

bool LiesInHistogram(const CData& data, ChannelSpan span) {
  return span.first >= 0 && span.last < data.channels();
}

// Fills in the correlation and the error, a reduced chi-square.
void GaussianGoodness(const CData& data, ChannelSpan window, GaussianEstimate& estimate) {
  // An SD of 0 marks a fit that gave no curve, and there is nothing to compare with the counts.
  if (estimate.sd == 0.0) {
    estimate.correlation = 0.0;
    estimate.error = kFailedError;
    return;
  }
  simple_shapes::Correlation correlation;
  double chi_square = 0.0;
  for (int channel = window.first; channel <= window.last; ++channel) {
    const double count = data.GetAt(channel);
    const double curve = simple_shapes::ValueAt(estimate, channel);
    // Keeps the division below defined where the curve has sunk to 0.
    const double expected = curve == 0.0 ? 1.0 : curve;
    chi_square += (count - curve) * (count - curve) / expected;
    correlation.Add(count, expected);
  }
  const int channels = window.last - window.first + 1;
  estimate.correlation = correlation.Value();
  // A chi-square of 45 over 17 channels gives 45 / 15 = 3. With two channels or fewer the divisor
  // would not be positive, and the error is set to 0.
  estimate.error = channels > 2 ? chi_square / (channels - 2) : 0.0;
}

// The channels around the highest one, out to where the counts have fallen to a quarter.
ChannelSpan FindPeakWindow(const CData& data, ChannelSpan peak) {
  int top = peak.first;
  for (int channel = peak.first; channel <= peak.last; ++channel) {
    // The strict comparison keeps the lowest of several equally high channels.
    if (data.GetAt(channel) > data.GetAt(top)) top = channel;
  }
  const CData::Count quarter = data.GetAt(top) / 4;
  // Grows outwards from the top and stops on the channel that has fallen to the quarter, which
  // still belongs to the window. With a top of 100 that is the first count of 25 or less on each
  // side. A peak without counts gives a window of one channel.
  ChannelSpan window{top, top};
  while (window.first > peak.first && data.GetAt(window.first) > quarter) --window.first;
  while (window.last < peak.last && data.GetAt(window.last) > quarter) ++window.last;
  return window;
}

// Weighted by the counts, because the logarithm of a small count is mostly noise.
Parabola FitLogParabola(const CData& data, ChannelSpan window) {
  std::array<double, 5> powers{};      // Sums of y * x^k.
  std::array<double, 3> log_powers{};  // Sums of y * x^k * ln y.
  for (int channel = window.first; channel <= window.last; ++channel) {
    const double count = PositiveCount(data, channel);
    const double log_count = std::log(count);
    // Multiplying by the channel in each step builds the powers. A count of 8 in channel 10 adds
    // 8, 80, 800, 8000 and 80000.
    double term = count;
    for (std::size_t k = 0; k < powers.size(); ++k, term *= channel) {
      powers[k] += term;
      if (k < log_powers.size()) log_powers[k] += term * log_count;
    }
  }
  CDoubleMatrix equations(3, 4);
  for (int row = 0; row < 3; ++row) {
    // The normal equations of the fit, highest power first, so that the solution comes out as
    // square, linear and constant. The last column is negated because the solver takes the sum of
    // a row to be zero.
    for (int column = 0; column < 3; ++column) equations[row][column] = powers[4 - row - column];
    equations[row][3] = -log_powers[2 - row];
  }
  const auto solution = CMatrixSolver::Solve(std::move(equations));
  // Equations without a solution give a parabola of zeros, which GaussianFromParabola turns down
  // for its lack of curvature.
  if (!solution) return {};
  return {(*solution)[0], (*solution)[1], (*solution)[2]};
}

// Completes the square. A parabola of -0.02, 2 and -45 has a curvature of 0.02, so the mean is 2 /
// 0.04 = 50, the logarithm of the height 2500 * 0.02 - 45 = 5 and the SD the root of 1 / 0.04,
// which is 5. The height itself is left for the caller.
GaussianEstimate GaussianFromParabola(const Parabola& parabola) {
  const double curvature = -parabola.square;
  if (curvature <= 0.0) return {};
  const double mean = parabola.linear / (2.0 * curvature);
  const double log_height = mean * mean * curvature + parabola.constant;
  // Checked before the exponential is taken, so that its argument stays within bounds.
  const bool usable = mean > 0.0 && log_height >= simple_shapes::kMinExponent &&
                      log_height <= simple_shapes::kMaxExponent;
  if (!usable) return {};
  const double sd = std::sqrt(1.0 / (2.0 * curvature));
  return {.mean = mean, .sd = sd, .area = sd * std::exp(log_height) * kSquareRootOfTwoPi};
}

GaussianEstimate TopEstimate(const CData& data, ChannelSpan peak) {
  GaussianEstimate estimate;
  if (LiesInHistogram(data, peak) && peak.first < peak.last) {
    const ChannelSpan window = FindPeakWindow(data, peak);
    estimate = GaussianFromParabola(FitLogParabola(data, window));
    GaussianGoodness(data, window, estimate);
  }
  // The height is the count found at the mean, not the top of the fitted curve.
  estimate.height = HeightAt(data, estimate.mean);
  // A mean outside the peak describes something else, however well the curve fits.
  if (!peak.Contains(estimate.mean)) estimate.error = kFailedError;
  return estimate;
}

// One SD to either side of an earlier estimate, or the whole peak when that misses it.
ChannelSpan CoreWindow(const CData& data, ChannelSpan peak, const GaussianEstimate& earlier) {
  // A mean of 50 and an SD of 5 give channels 45 to 55. A failed top estimate gives 0 to 0, which
  // misses a peak at 40 to 60 and brings back the whole peak.
  ChannelSpan core{ClampChannel(data, earlier.mean - earlier.sd),
                   ClampChannel(data, earlier.mean + earlier.sd)};
  if (core.first < peak.first && core.first < peak.last) core.first = peak.first;
  if (core.last > peak.last && core.last > peak.first) core.last = peak.last;
  return core.last < peak.first || core.first > peak.last ? peak : core;
}

// The parabola through the logarithms from `first` to before `end`, in centred variables. Nothing
// unless it opens downwards.
std::optional<Parabola> FitCentredParabola(const CData& data, int first, int end) {
  if (end <= first) return std::nullopt;
  // Subtracting the means first removes the constant from the equations and keeps the products
  // small. `mean_square` is the mean of the squares, not the square of the mean.
  double mean_log = 0.0;
  double mean_square = 0.0;
  double mean_x = 0.0;
  for (int channel = first; channel < end; ++channel) {
    mean_log += std::log(PositiveCount(data, channel));
    mean_square += static_cast<double>(channel) * channel;
    mean_x += channel;
  }
  mean_log /= end - first;
  mean_square /= end - first;
  mean_x /= end - first;

  // Weighted sums of the products of q (the square of the channel), x and u (the logarithm).
  double qu = 0.0;
  double xu = 0.0;
  double qq = 0.0;
  double xq = 0.0;
  double xx = 0.0;
  for (int channel = first; channel < end; ++channel) {
    const double count = PositiveCount(data, channel);
    const double weight = count + 0.5;
    const double q = static_cast<double>(channel) * channel - mean_square;
    const double x = channel - mean_x;
    const double u = std::log(count) - mean_log;
    qu += weight * q * u;
    xu += weight * x * u;
    qq += weight * q * q;
    xq += weight * x * q;
    xx += weight * x * x;
  }
  const double determinant = xx * qq - xq * xq;
  const double numerator = xx * qu - xq * xu;
  // One test covers two cases: a zero determinant, which would be divided by below, and a square
  // term that is not negative. The caller relies on this when it takes the root for the SD.
  if (determinant * numerator >= 0.0) return std::nullopt;
  const double square = numerator / determinant;
  const double linear = (qq * xu - qu * xq) / determinant;
  // Undoes the centring, so that the parabola applies to plain channel numbers.
  return Parabola{square, linear, mean_log - linear * mean_x - square * mean_square};
}

GaussianEstimate CoreEstimate(const CData& data, ChannelSpan peak, const GaussianEstimate& top) {
  const ChannelSpan core = CoreWindow(data, peak, top);
  const std::optional<Parabola> parabola = FitCentredParabola(data, core.first, core.last);
  if (!parabola) return {.error = kFailedError};

  // The vertex of the parabola; the example of -0.02, 2 and -45 gives 50 here too.
  const double mean = -parabola->linear / (2.0 * parabola->square);
  const double log_height =
      parabola->square * mean * mean + parabola->linear * mean + parabola->constant;
  GaussianEstimate estimate{.mean = mean,
                            .height = std::exp(std::min(log_height, kMaxLogHeight)),
                            .sd = std::sqrt(-1.0 / (2.0 * parabola->square))};
  // With an SD of 5 and a height of 148.4 the area is about 1860. It is set before the goodness,
  // which evaluates the curve.
  estimate.area = estimate.sd * estimate.height * kSquareRootOfTwoPi;
  // Judged over the whole peak, although the fit used just the core.
  GaussianGoodness(data, peak, estimate);
  if (!peak.Contains(mean)) estimate.error = kFailedError;
  return estimate;
}

// Takes the counts as a sample of channel values. Counts of 1, 2 and 1 in channels 9 to 11 have a
// total of 4, a mean of 10 and a variance of (402 - 400) / 3, or about 0.67.
GaussianEstimate MomentEstimate(const CData& data, ChannelSpan peak) {
  const GaussianEstimate failed{.height = HeightAt(data, 0.0), .error = kFailedMomentsError};
  if (!LiesInHistogram(data, peak)) return failed;
  double total = 0.0;
  double first_moment = 0.0;
  double second_moment = 0.0;
  for (int channel = peak.first; channel <= peak.last; ++channel) {
    const double count = data.GetAt(channel);
    total += count;
    first_moment += channel * count;
    second_moment += channel * count * channel;
  }
  // A total of 1 would make the divisor of the variance zero, and 0 that of the mean.
  if (total <= 1.0) return failed;
  const double mean = first_moment / total;
  const double variance = (second_moment - total * mean * mean) / (total - 1.0);
  // Counts in a single channel have no spread and so no usable SD.
  if (variance <= 0.0) return failed;

  GaussianEstimate estimate{
      .mean = mean, .height = HeightAt(data, mean), .sd = std::sqrt(variance), .area = total};
  GaussianGoodness(data, peak, estimate);
  return estimate;
}

}  // namespace

GaussianEstimate CSimpleAnalysis::AnalyzePeak(int first, int last) {
  // Starts at the failure error, and the comparison below is strict. An estimate that failed with
  // the same error cannot replace the zeros, and of two equal errors the earlier estimate wins.
  GaussianEstimate best{.error = kFailedError};
  if (!data_ || data_->channels() < 1) return best;
  const ChannelSpan peak{first, last};
  const GaussianEstimate top = TopEstimate(*data_, peak);
  for (const GaussianEstimate& estimate :
       {top, CoreEstimate(*data_, peak, top), MomentEstimate(*data_, peak)}) {
    if (estimate.error < best.error) best = estimate;
  }
  return best;
}

}  // namespace dravex
