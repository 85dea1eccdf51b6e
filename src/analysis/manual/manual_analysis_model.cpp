// The manual analysis builds its model: the user says what there is, the peaks say where.
#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "analysis/manual/manual_analysis.h"
#include "analysis/peaks/find_peaks.h"
#include "model/definition/model.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr double kUnknownSd = 2.0;
constexpr double kHypodiploidIndex = 0.9;  // Where the search for a hypodiploid G1 starts.

struct PlacedPeak {
  double position = 0.0;
  double sd = kUnknownSd;
};

// Hands out the valid peaks, and remembers how far up the axis it has come.
class PeakPlacer {
 public:
  PeakPlacer(CFindPeaks& finder, const AutoSettings& settings)
      : finder_(finder),
        slop_(settings.location_slop / 100.0),
        tetraploid_slop_(settings.tetraploid_slop / 100.0),
        channels_(finder.SearchedChannels()),
        mark_(channels_.first) {}

  PlacedPeak Standard(double expected) {
    const int half = channels_.last / 2;
    return expected > 0.0 ? Around(expected, slop_) : Search(expected, mark_, half);
  }

  PlacedPeak Apoptosis() {
    const int third = channels_.first + (channels_.last - channels_.first) / 3;
    return Search(channels_.first, channels_.first, third);
  }

  PlacedPeak Diploid(double reference) {
    return reference > 0.0 ? Around(reference, slop_) : Search(reference, mark_, channels_.last);
  }

  // Whatever is neither tetraploid nor hypodiploid is the next peak up.
  PlacedPeak Other(PloidyClass ploidy, double diploid, double linearity) {
    if (ploidy == PloidyClass::kTetraploid) return Around(diploid * linearity, tetraploid_slop_);
    if (ploidy == PloidyClass::kHypodiploid) {
      return Search(kHypodiploidIndex * diploid, 0.0, diploid);
    }
    const double next = mark_ * (1.0 + slop_);
    return Search(next, next, channels_.last);
  }

 private:
  PlacedPeak Around(double centre, double slop) {
    return Search(centre, centre - slop * centre, centre + slop * centre);
  }

  // The nearest free peak gives the position when it lies in the window, and the SD in any case.
  PlacedPeak Search(double centre, double lowest, double highest) {
    PlacedPeak placed{.position = centre >= lowest && centre <= highest ? centre : lowest + 1.0};
    if (const auto index = finder_.FindNearestUnassignedValidPeak(TruncateToInt(placed.position))) {
      const PeakRecord& peak = *finder_.GetValidPeak(*index);
      placed.sd = peak.cv * peak.channel / 100.0;
      if (peak.channel >= lowest && peak.channel <= highest) {
        placed.position = peak.channel;
        finder_.SetValidPeakAssigned(*index, true);
      }
    }
    mark_ = std::max(mark_, placed.position);
    return placed;
  }

  CFindPeaks& finder_;
  double slop_;
  double tetraploid_slop_;
  ChannelSpan channels_;
  double mark_;  // The highest position so far.
};

void PlacePeakRange(CModel& model, int component_id, const PlacedPeak& peak) {
  PlaceRange(model, component_id, ToChannel(peak.position - peak.sd), ToChannel(2.0 * peak.sd));
}

void PlaceCycles(std::span<CDVCycle* const> cycles, PeakPlacer& placer, double reference,
                 double linearity) {
  const PlacedPeak diploid = placer.Diploid(reference);
  bool has_diploid = false;
  int others = 0;
  for (CDVCycle* child : cycles) {
    CycleSettings cycle = child->GetSettings();
    // The ploidy may have been changed on the cycle's own page, and the DNA index goes by the name.
    cycle.name = GetPloidyLabel(cycle.ploidy);
    PlacedPeak g1 = diploid;
    if (cycle.ploidy == PloidyClass::kDiploid && !has_diploid) {
      has_diploid = true;
    } else {
      cycle.name += Format("%d", ++others);
      g1 = placer.Other(cycle.ploidy, diploid.position, linearity);
    }
    cycle.g1_position = ToChannel(g1.position);
    cycle.g1_sd = g1.sd;
    cycle.g2m_position = ToChannel(g1.position * linearity);
    cycle.g2_g1_ratio = linearity;
    child->SetSettings(cycle);
  }
}

}  // namespace

bool CDVManualAnalysis::BuildModel(CModel& model, CFindPeaks& finder, KeywordLineSink& keywords) {
  CDVAutoSettings* automatic = Automatic();
  const std::vector<CDVCycle*> cycles = GetChildren<CDVCycle>();
  if (!automatic || cycles.empty()) return false;
  const ManualSettings settings = GetSettings();
  StartStandardModel(model, finder, settings, automatic->GetStandardNames());

  const double shift = automatic->MatchStandards(finder);
  PeakPlacer placer(finder, automatic->GetSettings());
  for (int index = 0; index < settings.number_of_standards; ++index) {
    const StandardSettings standard = automatic->GetStandard(index);
    SetStandardGeneration(model, index, standard);
    PlacePeakRange(model, kFirstStandardId + index,
                   placer.Standard(shift * standard.expected_position));
  }
  if (settings.apoptosis) PlacePeakRange(model, kApoptosisId, placer.Apoptosis());
  PlaceCycles(cycles, placer,
              automatic->GetDiploidReference(CDVAutoSettings::StandardPosition::kExpected),
              settings.linearity);

  AddCycles(model, finder, cycles);
  if (settings.range_option == RangeOption::kUseCurrent) ApplyRangePositions(model);
  FinishStandardModel(model, finder, keywords, automatic->GetSettings().ploidy_mode);
  return true;
}

}  // namespace dravex
