// The automatic analysis builds its model: first the standards, then the cell cycles.
#include <algorithm>
#include <optional>
#include <string>

#include "analysis/automatic/auto_settings.h"
#include "analysis/automatic/cycle_search.h"
#include "analysis/peaks/find_peaks.h"
#include "datafiles/data.h"
#include "model/definition/model.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

// What a build found is noted among the properties.
constexpr const char* kPeakShiftRatio = "PeakShiftRatio";
constexpr const char* kCycleActive = "CycleActive";
std::string StandardPeakProperty(int index) { return Format("StdPeakID%d", index); }
// The number in this name counts from 1, while the one in the peak property counts from 0. For
// index 0 the pair is "StdPeakID0" and "Standard1Pos".
std::string StandardPositionProperty(int index) { return Format("Standard%dPos", index + 1); }

// Also the default when the property is read, so an unmatched standard and one without a stored
// peak take the same path.
constexpr int kNoPeak = -1;
constexpr int kMissingStandardWidth = 4;
constexpr double kMissingStandardSd = 2.0;
// In channels. A peak at channel 40 gives a range that starts at 37 with a width of 6.
constexpr int kApoptosisHalfWidth = 3;

// With no peak to hold it, a floating standard would wander into its neighbours.
void FixStandard(CModel& model, int index, double position) {
  // A model without this component, or a component without the detail, is left as it is.
  CComponent* component = model.definition().FindComponent(kFirstStandardId + index);
  const auto fix = [component](int detail_index, double value) {
    CDetail* detail = component ? component->GetDetail(detail_index) : nullptr;
    if (!detail) return;
    detail->depend_code = DependCode::kFixed;
    detail->estimate_source = EstimateSource::kUserEntered;
    detail->estimated_value = value;
  };
  // A standard with neither an expected position nor a peak arrives here with 0 or less, and gets
  // a mean of 1.
  fix(kMeanDetail, std::max(1.0, position));
  fix(kSdDetail, kMissingStandardSd);
}

// Must run after LocateStandards, or it could take a standard's peak, and before BuildCycles, or
// the apoptosis peak could start a cycle. When no peak is left, the range is switched off.
void LocateApoptosis(CFindPeaks& finder, CModel& model) {
  if (const std::optional<int> peak = finder.NextUnassignedValidPeak()) {
    finder.SetValidPeakAssigned(*peak, true);
    PlaceRange(model, kApoptosisId, finder.GetValidPeakChannel(*peak) - kApoptosisHalfWidth,
               2 * kApoptosisHalfWidth);
  } else if (CModRange* range = model.definition().GetComponentRange(kApoptosisId)) {
    range->used = false;
  }
}

}  // namespace

// Returns false when no cycle was found. The model is finished even then, with the standards
// alone.
bool CDVAutoSettings::BuildModel(CModel& model, CFindPeaks& finder, KeywordLineSink& keywords) {
  StartStandardModel(model, finder, GetSettings(), GetStandardNames());
  model.SetAutoLinearity(false);

  // Only notes peak numbers and the shift among the properties. LocateStandards reads them back
  // and marks the peaks assigned, so the two cannot change places.
  MatchStandards(finder);
  LocateStandards(finder, model);
  if (GetSettings().apoptosis) LocateApoptosis(finder, model);

  std::vector<CycleSettings> cycles = BuildCycles(finder, GetSettings());
  if (!cycles.empty()) {
    // Must come before the reference is computed. Without it, a mode that names an absent standard
    // would read a position that LocateStandards did not write in this run.
    DropImpossiblePloidyMode();
    const std::string summary =
        ClassifyCycles(cycles, GetSettings(), GetDiploidReference(StandardPosition::kFound),
                       finder.data() ? finder.data()->channels() : 0);
    Host().status.SetPaneText(StatusTexts::kMessagePane, summary);
  }

  CSmartObject& all_cycles = AllCycles();
  // The cycles of an earlier run go even when this run found none.
  all_cycles.RemoveAllChildren();
  for (int index = 0; index < SizeOf(cycles); ++index) {
    auto cycle = std::make_unique<CDVCycle>(index + 1);
    cycle->SetFlag(kCycleActive, true);
    cycle->SetSettings(cycles[index]);
    all_cycles.AddChild(std::move(cycle));
  }
  AddCycles(model, finder, all_cycles.GetChildren<CDVCycle>());
  FinishStandardModel(model, finder, keywords, GetSettings().ploidy_mode);
  return !cycles.empty();
}

double CDVAutoSettings::MatchStandards(const CFindPeaks& finder) {
  // The reference is looked for unshifted: the previous sample's shift says nothing about this one.
  SetDouble(kPeakShiftRatio, 1.0);

  const AutoSettings settings = GetSettings();
  const int quarter = finder.SearchedChannels().last / 4;
  // With 1023 as the last channel and a slop of 10, the quarter is 255 and the tolerance 26.5
  // channels, the same for each standard.
  const double tolerance = quarter * settings.location_slop / 100.0 + 1.0;
  double lowest = 0.0;  // The standards come in channel order.
  double sum_expected = 0.0;
  double sum_found = 0.0;
  for (int index = 0; index < settings.number_of_standards; ++index) {
    SetInt(StandardPeakProperty(index), kNoPeak);
    double expected = GetStandard(index).expected_position;
    if (expected <= 0.0) continue;
    // Once a standard has matched, the next is sought where the match suggests. If the first was
    // expected at 100 and found at 110, a second expected at 200 is sought at 220.
    if (sum_found > 0.0) expected *= sum_found / sum_expected;
    const std::optional<int> peak = finder.FindNearestUnassignedValidPeak(RoundHalfAway(expected));
    if (!peak) continue;

    const int channel = finder.GetValidPeakChannel(*peak);
    const double highest = expected + tolerance;
    // The tolerance limits the upper side. The lower limit is the channel after the previous
    // match, and as peaks are not marked assigned here, that is what keeps two standards from
    // sharing one.
    if (channel >= lowest && channel <= highest) {
      sum_expected += expected;
      sum_found += channel;
      lowest = channel + 1.0;
      SetInt(StandardPeakProperty(index), *peak);
    } else {
      // A standard whose nearest peak was refused still uses up its window: expected at 100 with a
      // tolerance of 26.5, it leaves the next one to start at 127.5.
      lowest = highest + 1.0;
    }
  }

  const double measured = sum_expected > 0.0 ? sum_found / sum_expected : MatchReference(finder);
  // With neither a standard nor a reference peak to measure by, expected positions stand
  // unchanged.
  const double shift = measured > 0.0 ? measured : 1.0;
  SetDouble(kPeakShiftRatio, shift);
  return shift;
}

// 0 when no peak lies near the reference.
double CDVAutoSettings::MatchReference(const CFindPeaks& finder) const {
  const double reference = GetDiploidReference(StandardPosition::kExpected);
  if (reference <= 0.0) return 0.0;
  const std::optional<int> peak = finder.FindNearestUnassignedValidPeak(TruncateToInt(reference));
  if (!peak) return 0.0;
  const int channel = finder.GetValidPeakChannel(*peak);
  // A reference of 200 with a slop of 10 reaches 22 channels, from 178 to 222. A peak at 210 then
  // gives a ratio of 1.05.
  const double reach = GetSettings().location_slop * reference / 100.0 + 2.0;
  return channel >= reference - reach && channel <= reference + reach ? channel / reference : 0.0;
}

double CDVAutoSettings::GetDiploidReference(StandardPosition position) const {
  const AutoSettings settings = GetSettings();
  // FindDiploidCycle takes a negative reference to mean that the first cycle is the diploid one.
  if (settings.ploidy_mode == PloidyMode::kNone) return -1.0;

  double expected = settings.external_reference_mean;
  if (settings.ploidy_mode != PloidyMode::kExternalReference) {
    const int index = settings.ploidy_mode == PloidyMode::kStandard1 ? 0 : 1;
    if (position == StandardPosition::kFound) {
      // Where the standard was found, the shift is already part of it.
      return settings.diploid_to_standard_ratio *
             GetDoubleProperty(StandardPositionProperty(index));
    }
    expected = GetStandard(index).expected_position;
  }
  // An external reference comes this way for both kinds of position, since no peak is stored for
  // it. A mean of 100, a ratio of 2 and a shift of 1.1 give 220.
  const double reference = expected * settings.diploid_to_standard_ratio;
  return reference > 0.0 ? reference * GetDoubleProperty(kPeakShiftRatio, 1.0) : reference;
}

void CDVAutoSettings::LocateStandards(CFindPeaks& finder, CModel& model) {
  for (int index = 0; index < GetSettings().number_of_standards; ++index) {
    const StandardSettings standard = GetStandard(index);
    double position = GetDoubleProperty(kPeakShiftRatio, 1.0) * standard.expected_position;
    int width = kMissingStandardWidth;

    int peak = GetIntProperty(StandardPeakProperty(index), kNoPeak);
    if (peak == kNoPeak && position <= 0.0) {
      // A standard without an expected position takes the next free peak. Peaks are marked in this
      // loop, so two such standards get different ones.
      peak = finder.NextUnassignedValidPeak().value_or(kNoPeak);
    }
    if (peak == kNoPeak) {
      FixStandard(model, index, position);
    } else {
      position = finder.GetValidPeakChannel(peak);
      width = finder.GetValidPeakWidth(peak);
      finder.SetValidPeakAssigned(peak, true);
    }

    // GetDiploidReference reads this for StandardPosition::kFound, so it is written for missing
    // standards too.
    SetDouble(StandardPositionProperty(index), position);
    SetStandardGeneration(model, index, standard);
    // A peak at channel 100 with a width of 5 starts its range at 97, because half the width, 2.5,
    // rounds to 3.
    PlaceRange(model, kFirstStandardId + index, ToChannel(position - RoundHalfAway(width / 2.0)),
               width);
  }
}

void CDVAutoSettings::DropImpossiblePloidyMode() {
  AutoSettings settings = GetSettings();
  if ((settings.ploidy_mode == PloidyMode::kStandard1 && settings.number_of_standards < 1) ||
      (settings.ploidy_mode == PloidyMode::kStandard2 && settings.number_of_standards < 2)) {
    settings.ploidy_mode = PloidyMode::kNone;
    // The change is stored, so the calls of GetSettings that follow in BuildModel see it, and it
    // outlasts the build.
    SetSettings(settings);
  }
}

}  // namespace dravex
