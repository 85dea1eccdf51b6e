/*
 * Carries a standard model from its switches to its report, for whichever analysis places the
 * peaks. The switches travel between a dialog and the settings, and StartStandardModel puts them
 * into an emptied model. The caller then places ranges and sets the standards' flags on the
 * components built there. AddCycles replaces the ploidy classes and FinishStandardModel derives
 * report and name from the result, so these calls have to come in that order.
 */
#include "analysis/automatic/model_building.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "analysis/peaks/find_peaks.h"
#include "analysis/property_fields.h"
#include "datafiles/data.h"
#include "model/definition/model.h"
#include "platform/text/numbers.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

constexpr std::string_view kDebrisRow = "AutoDebris";
constexpr std::string_view kAggregatesRow = "AutoAggregates";
constexpr std::string_view kApoptosisRow = "Apoptosis";
constexpr std::string_view kLinearityRow = "Linearity";

}  // namespace

void ModelSwitches::LimitSwitches() {
  // Only a NaN or an infinite ratio falls back to the default of 2.0; a finite one passes
  // unchanged.
  if (!std::isfinite(linearity)) linearity = ModelSwitches{}.linearity;
  number_of_standards = std::clamp(number_of_standards, 0, kMaxStandards);
  s_phase_shape = KnownOrFirst(s_phase_shape, SPhaseShape::kPolynomial);
}

void ModelSwitches::AddCheckRows(CEditPropertyDlgBase& dialog) const {
  dialog.AddBoolRow(kDebrisRow, "AutoDebris Compensation", auto_debris);
  dialog.AddBoolRow(kAggregatesRow, "AutoAggregate Compensation", auto_aggregates);
  dialog.AddBoolRow(kApoptosisRow, "Check to model apoptosis peak", apoptosis);
}

void ModelSwitches::AddLinearityRow(CEditPropertyDlgBase& dialog) const {
  dialog.AddRealRow(kLinearityRow, "G2/G1 ratio", linearity, 1.5, 2.5);
}

// Reads by the same keys that AddCheckRows and AddLinearityRow used. The number of standards and
// the S-phase shape are not touched, so the caller starts from the current settings.
void ModelSwitches::ReadSharedRows(CEditPropertyDlgBase& dialog) {
  auto_debris = dialog.GetBoolRow(kDebrisRow);
  auto_aggregates = dialog.GetBoolRow(kAggregatesRow);
  apoptosis = dialog.GetBoolRow(kApoptosisRow);
  linearity = dialog.GetRealRow(kLinearityRow);
}

int ToChannel(double position) {
  // Negative channels are kept, since a range may begin below zero: a peak at 1 with an SD of 2
  // starts at -1.
  return std::clamp(TruncateToInt(position), -CData::kMaxChannels, CData::kMaxChannels);
}

void StartStandardModel(CModel& model, CFindPeaks& finder, const ModelSwitches& switches,
                        const StandardNames& standard_names) {
  model.SetName("");
  model.SetAutoDebris(switches.auto_debris, ApplySwitch::kNo);
  model.SetAutoAggregates(switches.auto_aggregates, ApplySwitch::kNo);
  model.SetApoptosis(switches.apoptosis, ApplySwitch::kNo);
  model.SetNumberOfStandards(switches.number_of_standards, ApplySwitch::kNo);
  model.SetLinearity(switches.linearity);
  model.LoadAutoDebrisSettings();
  // The search for peaks passes over assigned ones, so flags left from an earlier build would hide
  // those peaks from this one.
  finder.ClearAssignedFlags();
  model.BuildDefaultComponents(finder, standard_names);
}

void PlaceRange(CModel& model, int component_id, int x_pos, int size) {
  if (CModRange* range = model.definition().GetComponentRange(component_id)) {
    range->x_pos = x_pos;
    range->size = size;
  }
}

void SetStandardGeneration(CModel& model, int index, const StandardSettings& standard) {
  // The index counts from 0, and an index without a component is passed over.
  if (CComponent* component = model.definition().FindComponent(kFirstStandardId + index)) {
    component->generate_debris = standard.generate_debris;
    component->generate_aggs = standard.generate_aggs;
  }
}

void AddCycles(CModel& model, const CFindPeaks& finder, std::span<CDVCycle* const> cycles) {
  std::vector<const CDVCycle*> ordered(cycles.begin(), cycles.end());
  const auto diploid = std::ranges::find_if(ordered, [](const CDVCycle* cycle) {
    return cycle->GetSettings().ploidy == PloidyClass::kDiploid;
  });
  // Rotating keeps the order of the others, which a swap would not: A, B, Diploid becomes Diploid,
  // A, B. Just the local copy of the pointers is reordered, not the caller's.
  if (diploid != ordered.end()) std::rotate(ordered.begin(), diploid, diploid + 1);

  model.definition().RemoveAllPloidyClasses();
  for (const CDVCycle* cycle : ordered) cycle->ApplyToModel(model);

  // The G2M is estimated as twice the G1, whatever the linearity: a G1 at 50 gives 100, and the
  // whole-number division below then gives 33.
  const int first_g2m = ordered.empty() ? finder.SearchedChannels().last
                                        : 2 * ordered.front()->GetSettings().g1_position;
  finder.PlaceDebrisRange(model, first_g2m / 3);
}

void FinishStandardModel(CModel& model, const CFindPeaks& finder, KeywordLineSink& keywords,
                         PloidyMode ploidy_mode) {
  ReportSetup setup{.ploidy_mode = ploidy_mode};
  // Without data the setup keeps its default channels.
  if (const CData* data = finder.data()) {
    setup.shown_channels = ChannelSpan{data->first_channel(), data->last_channel()};
  }
  model.BuildReportEquations(keywords, setup);
  model.SetName(model.BuildModelCode());
}

}  // namespace dravex
