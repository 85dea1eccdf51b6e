/*
 * Turns the peaks that standards and apoptosis left over into cell cycles, then labels them.
 * BuildCycles first estimates how much of each peak aggregates explain, then repeatedly takes the
 * next high peak as a G1 and looks for its G2-M. The finder's assigned marks drive the search: a
 * marked peak is used up, and a peak left unmarked can still start a cycle. ClassifyCycles works
 * on the finished list, picks the diploid cycle, names the others relative to it and simplifies
 * cycles that lie too close.
 */
#include "analysis/automatic/cycle_search.h"

#include <algorithm>
#include <optional>

#include "analysis/peaks/find_peaks.h"
#include "model/fitter/curves/aggregate_model.h"
#include "model/fitter/curves/composition.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

// Holds for an unlimited search as well.
constexpr int kMostCycles = 50;

void EstimateAggregateFractions(CFindPeaks& finder, int first_g1_channel, double linearity) {
  if (!finder.data()) return;
  const std::vector<double> counts = ChannelCounts(*finder.data());
  const CAggregateModel aggregates(counts, linearity / 2.0, first_g1_channel);
  const CComposition composition(counts, aggregates.distribution());
  // Steps on from the last index and marks nothing, so the peaks remain free for TakeNextG1.
  for (auto index = finder.NextUnassignedValidPeak(); index;
       index = finder.NextUnassignedValidPeak(*index)) {
    const PeakRecord& peak = *finder.GetValidPeak(*index);
    finder.SetValidPeakAggregateFraction(
        *index, composition.GetExplainedFraction(peak.half_left, peak.half_right));
  }
}

double AdjustedHeight(const PeakRecord& peak) {
  // A height of 8 with an aggregate share of 0.25 counts as 6. The lower limit of 0 matters for a
  // share above 1.
  return std::max(0.0, peak.relative_height * (1.0 - peak.aggregate_fraction));
}

double AdjustedArea(const PeakRecord& peak) {
  return std::max(0.0, peak.area * (1.0 - peak.aggregate_fraction));
}

// Peaks that are too low are used up on the way.
const PeakRecord* TakeNextG1(CFindPeaks& finder, const AutoSettings& settings) {
  while (const std::optional<int> index = finder.NextUnassignedValidPeak()) {
    // Marked before the height is tested. Otherwise a peak that is too low would be found again
    // and the loop would never end.
    finder.SetValidPeakAssigned(*index, true);
    const PeakRecord* peak = finder.GetValidPeak(*index);
    if (AdjustedHeight(*peak) >= settings.g1_threshold) return peak;
  }
  return nullptr;
}

// `slop` percent and one channel to either side.
ChannelSpan WindowAround(double channel, double slop) {
  // Channel 200 with a slop of 5 reaches 11 channels, which gives 189 to 211.
  const double reach = channel * slop / 100.0 + 1.0;
  return {TruncateToInt(channel - reach), TruncateToInt(channel + reach)};
}

bool IsSmallEnoughForG2M(const PeakRecord& peak, const PeakRecord& g1,
                         const AutoSettings& settings) {
  const double g1_area = AdjustedArea(g1);
  // Small means too low to be a G1, or small in area beside this G1: an area of 100 beside 1000 is
  // 10 percent, which passes a threshold of 15. If aggregates explain the whole G1, its area is 0
  // and the height alone decides.
  return AdjustedHeight(peak) < settings.g1_threshold ||
         (g1_area > 0.0 && AdjustedArea(peak) * 100.0 / g1_area < settings.g2m_threshold);
}

// Looks at the peak where the cycle's G2-M belongs. The G1 of the last tetraploid cycle is taken.
void ResolveG2M(CycleSettings& cycle, const PeakRecord& g1, CFindPeaks& finder,
                const AutoSettings& settings, int last_tetraploid) {
  // The cycle starts with a dependent G2-M at the computed place, such as 195 for a G1 at 100 and
  // a linearity of 1.95. The early returns below leave it so.
  const double expected = settings.linearity * g1.channel;
  cycle.g2m_position = ToChannel(expected);
  cycle.g2m_dependency = DependCode::kDependent;

  const std::optional<int> index = finder.FindNearestUnassignedValidPeak(cycle.g2m_position);
  if (!index || cycle.g2m_position > finder.SearchedChannels().last) return;
  const PeakRecord& peak = *finder.GetValidPeak(*index);
  // The wider slop admits a peak here, but a tetraploid G1 must also lie within its own slop. With
  // 10 for location and 5 for tetraploid, a large peak 8 percent away changes nothing.
  const double slop = std::max(settings.location_slop, settings.tetraploid_slop);
  if (!WindowAround(expected, slop).Contains(peak.channel)) return;
  if (peak.channel == last_tetraploid) return;

  if (IsSmallEnoughForG2M(peak, g1, settings)) {
    cycle.g2m_position = peak.channel;
    if (!settings.force_dependent_g2m) cycle.g2m_dependency = DependCode::kFloating;
    // Keeps the G2-M from starting a cycle of its own. The tetraploid peak below is left unmarked
    // for the opposite reason: TakeNextG1 must still find it.
    finder.SetValidPeakAssigned(*index, true);
  } else if (WindowAround(expected, settings.tetraploid_slop).Contains(peak.channel)) {
    cycle.tet_position = peak.channel;
    cycle.g2m_active = false;
    // With the G2-M hidden, the S-phase cannot follow it.
    cycle.s_phase_dependency = SPhaseDependency::kOnG1;
  }
}

CycleSettings* FindDiploidCycle(std::span<CycleSettings> cycles, double reference, double slop,
                                int channel_count) {
  if (reference < 0.0) return cycles.empty() ? nullptr : &cycles.front();
  const double reach = std::max(reference * slop / 100.0 + 1.0, 1.0);
  // A reference of 200 with a slop of 10 accepts 179 to 221, cut off at the last channel.
  const double highest = std::min(reference + reach, channel_count - 1.0);
  // Takes the first cycle inside the window, even if a later one lies nearer.
  const auto found = std::ranges::find_if(cycles, [&](const CycleSettings& cycle) {
    return cycle.g1_position >= reference - reach && cycle.g1_position <= highest;
  });
  return found == cycles.end() ? nullptr : &*found;
}

// Two G1 peaks so close together hide the S-phase of the lower one, and both G2-M peaks.
void SimplifyCloseCycles(std::span<CycleSettings> cycles, double di_threshold) {
  for (std::size_t i = 1; i < cycles.size(); ++i) {
    CycleSettings& lower = cycles[i - 1];
    // Compares neighbours, so the cycles must be in channel order. With a threshold of 1.2, G1
    // peaks at 100 and 115 are too close, as 115 is below 120.
    if (cycles[i].g1_position < lower.g1_position * di_threshold) {
      lower.s_phase_active = false;
      lower.g2m_dependency = cycles[i].g2m_dependency = DependCode::kDependent;
    }
  }
}

}  // namespace

std::vector<CycleSettings> BuildCycles(CFindPeaks& finder, const AutoSettings& settings) {
  const std::optional<int> first = finder.NextUnassignedValidPeak();
  if (!first) return {};
  // Must come before the first G1 is taken, since the height and area tests use these fractions.
  EstimateAggregateFractions(finder, finder.GetValidPeakChannel(*first), settings.linearity);

  const int most = settings.max_cycles == AutoSettings::kUnlimitedCycles
                       ? kMostCycles
                       : std::min(settings.max_cycles, kMostCycles);
  std::vector<CycleSettings> cycles;
  int last_tetraploid = 0;
  while (SizeOf(cycles) < most) {
    const PeakRecord* g1 = TakeNextG1(finder, settings);
    if (!g1) break;
    CycleSettings cycle{.g1_position = g1->channel,
                        .g1_sd = g1->cv * g1->channel / 100.0,
                        .g2_g1_ratio = settings.linearity,
                        .s_phase_shape = settings.s_phase_shape,
                        .s_phase_compartments = settings.s_phase_compartments};
    ResolveG2M(cycle, *g1, finder, settings, last_tetraploid);
    // Kept across cycles without a tetraploid peak, because that peak stays unassigned until its
    // turn as a G1.
    if (cycle.tet_position != 0) last_tetraploid = cycle.tet_position;
    cycles.push_back(cycle);
  }
  return cycles;
}

std::string ClassifyCycles(std::span<CycleSettings> cycles, const AutoSettings& settings,
                           double reference, int channel_count) {
  const CycleSettings* diploid =
      FindDiploidCycle(cycles, reference, settings.location_slop, channel_count);
  // When no cycle lies near the reference, the reference itself divides hypodiploid from
  // aneuploid, and no cycle is called diploid.
  const int diploid_channel = diploid ? diploid->g1_position : TruncateToInt(reference);
  const int tetraploid_channel = diploid ? diploid->tet_position : 0;

  std::string text = "Cycle classifications: ";
  int others = 0;
  for (CycleSettings& cycle : cycles) {
    if (&cycle == diploid) {
      cycle.ploidy = PloidyClass::kDiploid;
      text += " Diploid";
    } else if (cycle.g1_position < diploid_channel) {
      cycle.ploidy = PloidyClass::kHypodiploid;
      text += " Hypodiploid";
    } else if (cycle.g1_position == tetraploid_channel) {
      // The equality is exact because both positions come from the channel of the same peak.
      cycle.ploidy = PloidyClass::kTetraploid;
      text += " Tetraploid";
    } else {
      cycle.ploidy = PloidyClass::kAneuploid;
      text += " Aneuploid";
    }
    cycle.name = GetPloidyLabel(cycle.ploidy);
    // One count runs through all the other classes, so a hypodiploid, a diploid and an aneuploid
    // cycle become "An1", "Dip" and "An2".
    if (&cycle != diploid) cycle.name += Format("%d", ++others);
  }
  SimplifyCloseCycles(cycles, settings.s_phase_di_threshold);
  return text;
}

}  // namespace dravex
