/*
 * Turns the measured histogram into the sources for debris and aggregates, working on copies so
 * that the data stay as measured. Debris comes first: its curves go into the shared cut table, and
 * the aggregate step reads the first of them to fill the channels below the window. A later
 * refinement rebuilds the debris from a residual but leaves the aggregate model as it was.
 */
#include "model/fitter/curves/histogram_sources.h"

#include <algorithm>
#include <utility>

#include "model/fitter/curves/exclude_range.h"
#include "platform/host/log.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

// How far a peak is cut out on either side when the peak finder has not found it.
constexpr double kExcludedSds = 2.0;

}  // namespace

// Holds references and a view, so the definition, context, data and debris table must outlive this
// object.
HistogramSources::HistogramSources(const CModelDefinition& definition, const FitContext& context,
                                   std::span<const double> data, ChannelSpan window,
                                   CDebrisCutTable& debris)
    : definition_(definition), context_(context), data_(data), window_(window), debris_(debris) {}

// The last one, should there be several.
const CComponent* HistogramSources::FindActive(ComponentCode code) const {
  const CComponent* found = nullptr;
  for (const auto& component : definition_.components()) {
    if (component->active && component->code == code) found = component.get();
  }
  return found;
}

void HistogramSources::InitializeDebrisSystem() {
  if (FindActive(ComponentCode::kAutoDebris)) RebuildDebris({data_.begin(), data_.end()});
}

void HistogramSources::RefineDebris(std::span<const double> debris_curve) {
  std::vector<double> residual(data_.size());
  // Where the fitted debris exceeds the data the residual is 0: with debris of 60, a count of 80
  // leaves 20 and a count of 50 leaves none.
  for (int k = 0; k < SizeOf(data_); ++k) residual[k] = std::max(data_[k] - debris_curve[k], 0.0);
  RebuildDebris(std::move(residual));
}

void HistogramSources::RebuildDebris(std::vector<double> source) {
  // Peaks must go before the rebuild, which spreads fragments from every channel that still has
  // counts.
  ExcludePeaks(source, &ComponentFields::generate_debris);
  debris_.Rebuild(source, window_.first);
}

void HistogramSources::InitializeAggregateSystem() {
  const CComponent* component = FindActive(ComponentCode::kAutoAggregate);
  if (!component) return;
  LogText("InitializeAggregateSystem");
  const CDetail* linearity = component->GetDetail(kLinearityDetail);
  if (!linearity) return;

  std::vector<double> source(data_.begin(), data_.end());
  // The debris curves are built only for an active AutoDebris component, so the same test guards
  // their use here. Peaks are cut afterwards, so the scale comes from the measured count and a
  // peak at the window's edge is joined to the extrapolated channels.
  if (FindActive(ComponentCode::kAutoDebris)) ExtrapolateBelowWindow(source);
  ExcludePeaks(source, &ComponentFields::generate_aggs);
  aggregates_ = CAggregateModel(std::move(source), linearity->estimated_value, Pivot());
}

// The instrument's threshold hides the smallest fragments, yet they stick to cells like any other.
// The single-cut debris curve, scaled to meet the data, stands in for them.
void HistogramSources::ExtrapolateBelowWindow(std::span<double> source) const {
  const std::span<const double> curve = debris_.Curve(0);
  const int first = window_.first;
  // A count of 120 where the curve is 0.004 gives a scale of 30000, so a channel with 0.005 gets
  // 150. A curve of 0 there gives no scale, and the channels below become 0.
  const double scale = curve[first] == 0.0 ? 0.0 : source[first] / curve[first];
  for (int k = 0; k < first; ++k) source[k] = scale * curve[k];
}

double HistogramSources::Pivot() const {
  const CComponent* g1 = definition_.FindComponent(kFirstCycleId);
  if (const CDetail* mean = g1 ? g1->GetDetail(kMeanDetail) : nullptr) return mean->estimated_value;
  // Without a G1 mean, a window from 30 to 330 gives 30 + 300 / 3 = 130.
  const int a_third_in = window_.first + (window_.last - window_.first) / 3;
  return a_third_in;
}

// `generates` selects the flag to test, so one loop serves both debris and aggregates; peaks whose
// flag is set stay in.
void HistogramSources::ExcludePeaks(std::span<double> source,
                                    bool ComponentFields::*generates) const {
  for (const auto& component : definition_.components()) {
    const bool is_peak = component->code == ComponentCode::kGaussian &&
                         component->num_compartments > 0 && component->GetDetail(kSdDetail);
    if (!component->active || !is_peak || *component.*generates) continue;

    const double mean = component->GetDetail(kMeanDetail)->estimated_value;
    const double reach = kExcludedSds * component->GetDetail(kSdDetail)->estimated_value;
    const ChannelSpan estimated{TruncateToInt(mean - reach), TruncateToInt(mean + reach)};
    // Found bounds take precedence. Otherwise a mean of 100 with an SD of 4 cuts channels 92 to
    // 108.
    ExcludeRange(source, context_.PeakBoundsAt(TruncateToInt(mean)).value_or(estimated));
  }
}

}  // namespace dravex
