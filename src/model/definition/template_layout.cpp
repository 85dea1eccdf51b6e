// Converts a model of the old template layout into the standard layout.
#include "model/definition/template_layout.h"

#include <optional>
#include <string>
#include <vector>

#include "model/definition/model.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

namespace old = template_layout;

// The template's name tells which cycles follow the diploid one.
std::vector<PloidyClass> CyclesNamedBy(std::string_view name) {
  using enum PloidyClass;
  // The search starts at the second character, so a tag at the very beginning does not count. An
  // empty name finds nothing.
  const auto mentions = [name](std::string_view tag) {
    return name.find(tag, 1) != std::string_view::npos;
  };
  // The first match wins, so a name with both AN1 and TET is read as aneuploid. "F_TET" gives
  // diploid and tetraploid.
  if (mentions("AN1")) return {kDiploid, kAneuploid};
  if (mentions("TET")) return {kDiploid, kTetraploid};
  if (mentions("AN2")) return {kDiploid, kAneuploid, kAneuploid};
  return {kDiploid};
}

// A damaged report may lack any component or detail; what is missing reads as a fresh one.
DetailFields DetailOf(const CModelDefinition& definition, int component_id, int index) {
  const CComponent* component = definition.FindComponent(component_id);
  const DetailFields* detail = component ? component->GetDetail(index) : nullptr;
  return detail ? *detail : DetailFields{};
}

// The reverse of CodeOf in standard_layout.cpp. Any other code, including that of a missing S,
// reads as polynomial.
SPhaseShape ShapeOf(const ComponentFields& s) {
  if (s.code == ComponentCode::kRectangle) return SPhaseShape::kRectangle;
  return s.code == ComponentCode::kTrapezoid ? SPhaseShape::kTrapezoid : SPhaseShape::kPolynomial;
}

CycleLayout ReadCycle(const CModelDefinition& from, const std::vector<PloidyClass>& ploidies,
                      int index, double linearity) {
  // The old G2 and S have the next two ids: 4, 5 and 6 for the second cycle. CyclesNamedBy returns
  // at most three cycles, which is as many as kG1Ids holds; at() would throw beyond that.
  const int g1 = old::kG1Ids.at(index);
  const DetailFields g2_mean = DetailOf(from, g1 + 1, kMeanDetail);
  const ComponentFields* stored_s = from.FindComponent(g1 + 2);
  const ComponentFields s = stored_s ? *stored_s : ComponentFields{};
  // The diploid G2 lies under a tetraploid G1 and cannot be told from it.
  const bool g2_hidden = index == 0 && ploidies.back() == PloidyClass::kTetraploid;
  // The stored G2 SD is not read; AddCycle derives it from the G1 SD and the linearity. A hidden
  // G2 is switched off, and S then depends on G1 alone.
  return {.name = index == 0 ? "Dip" : Format("An%d", index),
          .ploidy = ploidies[index],
          .g2_g1_ratio = linearity,
          .g1_position = RoundHalfAway(DetailOf(from, g1, kMeanDetail).final_value),
          .g1_sd = DetailOf(from, g1, kSdDetail).final_value,
          .g2m_active = !g2_hidden,
          .g2m_position = RoundHalfAway(g2_mean.final_value),
          .g2m_dependency = g2_mean.depend_code,
          .s_phase_active = s.num_compartments > 0,
          .s_phase_shape = ShapeOf(s),
          .s_phase_depends_on_g1 = g2_hidden,
          .s_phase_compartments = s.num_compartments};
}

// Takes over place and size only; use, name, colour and type of estimate stay as newly built.
// Without an old range the default position remains.
void CopyRangePosition(const CModelDefinition& from, int old_id, CModelDefinition& to, int new_id) {
  const CComponent* component = from.FindComponent(old_id);
  const CModRange* source = component ? from.GetRange(component->range_id) : nullptr;
  if (!source) return;
  // Not checked for null, so new_id must be a component already built with a range, which rules
  // out Aggregates.
  CModRange& range = *to.GetRange(to.FindComponent(new_id)->range_id);
  range.x_pos = source->x_pos;
  range.y_pos = source->y_pos;
  range.size = source->size;
}

// Both old debris components map to the single new one. Old id 11 is phase 1 of the third cycle
// and becomes kFirstCycleId + 2 * 3 + 1. Ids in the gaps, such as 7 and 9, have no counterpart.
std::optional<int> StandardLayoutId(int old_id) {
  if (old_id == old::kDebrisId || old_id == old::kSecondDebrisId) return kDebrisId;
  if (old_id == old::kAggregatesId) return kAggregatesId;
  if (old_id == old::kApoptosisId) return kApoptosisId;
  if (const int n = old_id - old::kFirstStandardId; n >= 0 && n < kMaxStandards) {
    return kFirstStandardId + n;
  }
  for (int cycle = 0; cycle < SizeOf(old::kG1Ids); ++cycle) {
    const int phase = old_id - old::kG1Ids[cycle];
    if (phase >= 0 && phase < kComponentsPerCycle) {
      return kFirstCycleId + cycle * kComponentsPerCycle + phase;
    }
  }
  return std::nullopt;
}

void CopyCurves(const CModelDefinition& from, CModelDefinition& to) {
  for (int old_id = 0; old_id < from.GetComponentCount(); ++old_id) {
    const std::optional<int> new_id = StandardLayoutId(old_id);
    if (!new_id) continue;
    const CComponent* source = from.FindComponent(old_id);
    const CModData* curve = source ? source->GetModData() : nullptr;
    CComponent* target = to.FindComponent(*new_id);
    // The target is missing when the new model has fewer cycles. Of two debris curves that are not
    // empty, the later one, from id 8, stays.
    if (target && curve && !curve->values().empty()) target->SetModData(*curve);
  }
}

}  // namespace

void CModel::RebuildStandardModel(const PeakList& peaks, const StandardNames& standard_names,
                                  KeywordLineSink& keywords, const ReportSetup& setup) {
  CModelDefinition from;
  // BuildDefaultComponents empties definition_, so the old layout has to be copied first.
  from.Copy(definition_);

  BuildDefaultComponents(peaks, standard_names);
  for (int n = 0; n < number_of_standards_; ++n) {
    CopyRangePosition(from, old::kFirstStandardId + n, definition_, kFirstStandardId + n);
  }
  if (apoptosis_) {
    CopyRangePosition(from, old::kFirstStandardId + number_of_standards_, definition_,
                      kApoptosisId);
  }
  const int debris = name_.starts_with(old::kFPrefix) ? old::kSecondDebrisId : old::kDebrisId;
  CopyRangePosition(from, debris, definition_, kDebrisId);

  // AddCycle numbers classes by the cycles present, so those of the old model must be gone before
  // the first one is added.
  definition_.RemoveAllPloidyClasses();
  const std::vector<PloidyClass> ploidies = CyclesNamedBy(name_);
  for (int i = 0; i < SizeOf(ploidies); ++i) AddCycle(ReadCycle(from, ploidies, i, linearity_));

  BuildReportEquations(keywords, setup);
  // Curves need their target components, so this waits until every cycle is added.
  CopyCurves(from, definition_);
  // Comes last, because the debris choice and CyclesNamedBy above still read the old name.
  SetName(BuildModelCode());
}

}  // namespace dravex
