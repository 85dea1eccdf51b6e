// From the ranges on the histogram to the values that a fit starts with.
#include <algorithm>
#include <optional>
#include <string>

#include "model/definition/model.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

// A range without a width is analysed over this many channels.
constexpr int kFallbackWidth = 5;

// The exponential's second window is given reversed, which stands for "the rest of the histogram".
constexpr ChannelSpan kRestOfHistogram{2, 1};
constexpr double kExponentialTolerance = 1.5;
constexpr double kExponentialMinimumFraction = 0.25;

// Turns a peak's SD into a starting width: an SD of 5 gives 15.4.
constexpr double kWeibullWidthPerSd = 3.08;
constexpr double kWeibullDefaultWidth = 20.0;
constexpr double kWeibullShape = 3.0;

int Clip(int channel, ChannelSpan shown) {
  return channel < shown.first ? shown.first : std::min(channel, shown.last);
}

// The end is counted from the unclipped left, so a range that starts outside loses that part. With
// channels 0 to 255 shown, left -10 and width 30 give 0 to 20; width 5 would end at -5, so the
// fallback gives 0 to 5.
ChannelSpan WindowOf(int left, int width, ChannelSpan shown) {
  const int start = Clip(left, shown);
  const int end = left + width;
  return {start, Clip(end > start ? end : start + kFallbackWidth, shown)};
}

// The result is stored under the range's index, and StartingValue looks it up by the component's
// range_id, so index and id must agree.
std::string EstimatePeak(RangeEstimator& analysis, const CModRange& range, int index) {
  const ChannelSpan window = WindowOf(range.x_pos, range.size, analysis.ShownChannels());
  const GaussianEstimate peak = analysis.AnalyzePeak(window.first, window.last);
  analysis.StoreResult(index, peak, range.color);
  // The SD as a percentage of the mean: 3 at channel 100 gives 3.00. A mean of zero or less
  // reports 0 instead of dividing by it.
  const double cv = peak.mean > 0.0 ? peak.sd * 100 / peak.mean : 0.0;
  return Format("Gaussian Fit: %d pp: %.2f ph: %.2f cv: %.2f cc: %.2f rcs: %.2f", index, peak.mean,
                peak.height, cv, peak.correlation, peak.error);
}

std::string EstimateDebris(RangeEstimator& analysis, const CModRange& range, int index) {
  // Unlike a peak's range, one that starts left of the shown channels keeps its whole width.
  const ChannelSpan shown = analysis.ShownChannels();
  // With channels from 10 shown, a range at 0 of size 100 covers 10 to 110 here, but 10 to 100 in
  // EstimatePeak.
  const ChannelSpan window = WindowOf(Clip(range.x_pos, shown), range.size, shown);
  // Returns before the fit, so nothing is stored for this range.
  if (window.last <= 0) return {};
  const ExponentialEstimate tail = analysis.FitExponential(
      window.first, window.last, kRestOfHistogram.first, kRestOfHistogram.last,
      kExponentialTolerance, kExponentialMinimumFraction);
  analysis.StoreResult(index, tail, range.color);
  return Format("Exponential Fit: %d start: %.0f amp: %.2f rate: %.2f end: %.0f cc: %.2f", index,
                tail.first, tail.amplitude, tail.rate, tail.last, tail.correlation);
}

// The lower bound follows the range, but the upper one is the end of the shown channels, however
// short the range is.
double DebrisStart(int detail_id, const CModRange& range, ChannelSpan shown) {
  if (detail_id == kLowerBoundDetail) return std::max(range.x_pos, shown.first);
  return detail_id == kUpperBoundDetail ? shown.last : 0.0;
}

double AggregateStart(int detail_id, ChannelSpan shown) {
  if (detail_id == kLowerBoundDetail) return shown.first;
  if (detail_id == kUpperBoundDetail) return shown.last;
  return detail_id == kStickinessDetail || detail_id == kLinearityDetail ? 1.0 : 0.0;
}

// Works without a usable peak: the centre falls back to the middle of the range, 50 for a start of
// 40 and a size of 21, and the width to its default.
double WeibullStart(int index, const CModRange& range, const GaussianEstimate& peak,
                    ChannelSpan shown) {
  const int middle = range.x_pos + range.size / 2;
  switch (index) {
    case kCenterDetail:
      return peak.mean > 0.0 ? peak.mean : middle;
    case kWidthDetail:
      return peak.sd > 0.0 ? peak.sd * kWeibullWidthPerSd : kWeibullDefaultWidth;
    case kUpperBoundDetail:
      return shown.last;
    case kShapeDetail:
      return kWeibullShape;
    default:
      return 0.0;
  }
}

// The starting value of a floating or fixed detail; nothing when its range was not analysed.
std::optional<double> StartingValue(const CComponent& component, int index, const CModRange* range,
                                    const RangeEstimator& analysis) {
  const CDetail& detail = *component.GetDetail(index);
  const ChannelSpan shown = analysis.ShownChannels();
  const bool used = range && range->used;
  // Tested before the user-entered case, so a used debris range decides the value even for details
  // marked kUserEntered.
  if (used && range->type_of_estimate == TypeOfEstimate::kDebris) {
    return DebrisStart(detail.id, *range, shown);
  }
  if (detail.estimate_source == EstimateSource::kUserEntered) return detail.estimated_value;
  // Components without a range arrive here as well, which is how aggregates get their bounds from
  // the shown channels.
  if (!used) {
    return component.code == ComponentCode::kAutoAggregate ? AggregateStart(detail.id, shown)
                                                           : detail.estimated_value;
  }

  const std::optional<GaussianEstimate> peak = analysis.StoredEstimate(component.range_id);
  // Has to precede the check for a missing peak, because a Weibull can start from its range alone.
  if (component.code == ComponentCode::kWeibull) {
    return WeibullStart(index, *range, peak.value_or(GaussianEstimate{}), shown);
  }
  if (!peak) return std::nullopt;
  return detail.IsSd() ? peak->sd : peak->mean;
}

}  // namespace

// The estimate itself goes into analysis; the returned text merely describes it. An unknown index
// gives an empty text. A Gaussian range is analysed even when unused, a debris range only when
// used.
std::string CModel::EstimateInitialValues(RangeEstimator& analysis, int range_index) const {
  const CModRange* range = definition_.GetRange(range_index);
  if (!range) return {};
  if (range->type_of_estimate == TypeOfEstimate::kGaussian) {
    return EstimatePeak(analysis, *range, range_index);
  }
  if (range->type_of_estimate == TypeOfEstimate::kDebris && range->used) {
    return EstimateDebris(analysis, *range, range_index);
  }
  return {};
}

// Fills the store that SetInitialEstimates reads, so it belongs before that call and on the same
// analysis. The texts are dropped.
void CModel::EstimateAllRanges(RangeEstimator& analysis) const {
  for (int i = 0; i < definition_.GetRangeCount(); ++i) {
    if (definition_.GetRange(i)->used) EstimateInitialValues(analysis, i);
  }
}

// Stops at the first detail without an estimate and returns false; details set before that point
// keep their new values.
bool CModel::SetInitialEstimates(const RangeEstimator& analysis) {
  for (const auto& component : definition_.components()) {
    if (component->num_compartments < 1) continue;
    const CModRange* range = definition_.GetRange(component->range_id);
    for (int i = 0; i < component->GetDetailCount(); ++i) {
      CDetail& detail = *component->GetDetail(i);
      // Details with other codes, such as a G2 mean that depends on G1, keep the values they were
      // built with.
      if (detail.depend_code != DependCode::kFloating && detail.depend_code != DependCode::kFixed) {
        continue;
      }
      const std::optional<double> value = StartingValue(*component, i, range, analysis);
      if (!value) {
        Host().prompts.Tell({.text = "No estimate found", .title = "Error"});
        return false;
      }
      detail.estimated_value = detail.final_value = *value;
    }
  }
  return true;
}

}  // namespace dravex
