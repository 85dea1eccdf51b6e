// The manual analysis reads its settings back from a model.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/manual/manual_analysis.h"
#include "model/definition/model.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

// Models made from the templates of earlier versions: how much of the name is their code, and the
// ids of the G1 of each cycle and of the first standard.
constexpr std::size_t kOldCodeLength = 8;
// The G2 of each cycle has the id after its G1, so the ranges are read from 1 and 2, 4 and 5, 10
// and 11.
constexpr std::array kOldG1Ids = {1, 4, 10};
constexpr int kOldFirstStandardId = 16;

// Counts cycles from 0. The id after the result is that of the cycle's G2.
int StandardLayoutG1Id(int cycle) { return kFirstCycleId + cycle * kComponentsPerCycle; }

// A missing component, or one with another code, counts as a rectangle.
SPhaseShape ShapeOf(const CComponent* s_phase) {
  if (s_phase && s_phase->code == ComponentCode::kTrapezoid) return SPhaseShape::kTrapezoid;
  if (s_phase && s_phase->code == ComponentCode::kPolynomial) return SPhaseShape::kPolynomial;
  return SPhaseShape::kRectangle;
}

// The switches hold one S-phase shape for the whole model, so the first cycle's shape stands for
// the others.
ModelSwitches SwitchesOf(const CModel& model) {
  return {.auto_debris = model.auto_debris(),
          .auto_aggregates = model.auto_aggregates(),
          .apoptosis = model.apoptosis(),
          .linearity = model.linearity(),
          .number_of_standards = model.number_of_standards(),
          .s_phase_shape = ShapeOf(model.definition().GetCycleComponent(0, CyclePhase::kS))};
}

// Reverses the mapping in SetCycle. Being inactive outweighs the mean's dependency, and a mean
// that is missing, fixed or floating counts as visible.
G2MState StateOfG2M(const CComponent& g2) {
  if (!g2.active) return G2MState::kDisabled;
  const CDetail* mean = g2.GetDetail(kMeanDetail);
  const bool dependent = mean && mean->depend_code == DependCode::kDependent;
  return dependent ? G2MState::kIndistinct : G2MState::kVisible;
}

// The upper bound decides: if it depends on this very G2, the S phase follows the G2M, otherwise
// the G1. Both components must therefore come from the same cycle.
SPhaseDependency StateOfSPhase(const CComponent& s_phase, const CComponent& g2) {
  if (!s_phase.active) return SPhaseDependency::kSwitchedOff;
  const CDetail* upper = s_phase.GetDetail(kUpperBoundDetail);
  const bool follows_g2 = upper && upper->depend_component_id == g2.id;
  return follows_g2 ? SPhaseDependency::kOnG2M : SPhaseDependency::kOnG1;
}

// Without both ranges the second cycle is taken to lie higher. Equal positions count as not
// higher.
bool OldSecondCycleLiesHigher(const CModelDefinition& definition) {
  const CModRange* first = definition.GetComponentRange(kOldG1Ids[0]);
  const CModRange* second = definition.GetComponentRange(kOldG1Ids[1]);
  return !first || !second || first->x_pos < second->x_pos;
}

// Expects upper case, and the first match wins: a code with both DIP and TET gives "Diploid". The
// order of the two cycles matters just for AN1 and AN2, and an unknown code falls back to
// "Diploid".
std::string_view TemplateOfOldCode(std::string_view code, bool second_lies_higher) {
  if (Contains(code, "DIP")) return "Diploid";
  if (Contains(code, "AN1")) return second_lies_higher ? "Dip Ane" : "Hyp Dip";
  if (Contains(code, "AN2")) return second_lies_higher ? "Dip Ane Ane" : "Hyp Dip Ane";
  return Contains(code, "TET") ? "Dip Tet" : "Diploid";
}

}  // namespace

bool CDVManualAnalysis::InitFromModel(const CModel& model) {
  if (model.IsTemplateLayout()) {
    InitFromTemplateModel(model);
    return true;
  }
  const CModelDefinition& definition = model.definition();
  const int count = definition.CountCellCycles();
  // Comes before the first change, so that a refused model leaves the settings, cycles and stored
  // ranges as they were.
  if (count < 1 || count > kMaxManualCycles || !model.HasStandardLayout()) return false;

  // Has to come first: the loop over the standards uses their stored number, and SetCycle takes
  // the linearity and the S-phase shape from the stored settings.
  SetSwitches(SwitchesOf(model));
  range_positions_.clear();
  StoreRangePosition(model, kDebrisId, kDebrisId);
  for (int index = 0; index < GetSettings().number_of_standards; ++index) {
    StoreRangePosition(model, kFirstStandardId + index, kFirstStandardId + index);
  }

  // The children must exist before the loop, because SetCycle does nothing for a missing one.
  SetCycleCount(count);
  std::vector<PloidyClass> ploidies;
  for (int cycle = 0; cycle < count; ++cycle) {
    // The standard layout has all three components of every cycle.
    const CComponent& g1 = *definition.GetCycleComponent(cycle, CyclePhase::kG1);
    const CComponent& g2 = *definition.GetCycleComponent(cycle, CyclePhase::kG2);
    const CComponent& s_phase = *definition.GetCycleComponent(cycle, CyclePhase::kS);
    // Filed under the id of the standard layout rather than the model's own, since
    // ApplyRangePositions later looks the components up by that id.
    StoreRangePosition(model, g1.id, StandardLayoutG1Id(cycle));
    StoreRangePosition(model, g2.id, StandardLayoutG1Id(cycle) + 1);
    ploidies.push_back(definition.GetPloidyClass(cycle));
    SetCycle(cycle, {ploidies.back(), StateOfG2M(g2), StateOfSPhase(s_phase, g2)});
  }
  // A detected template with patterns sets the cycles up again from them. The states read in the
  // loop last where the template has none, as with Custom.
  ChooseTemplate(DetectTemplate(ploidies));
  return true;
}

void CDVManualAnalysis::InitFromTemplateModel(const CModel& model) {
  SetSwitches(SwitchesOf(model));
  // A name shorter than the code is taken whole. Upper case is needed for the comparisons in
  // TemplateOfOldCode.
  const std::string code = ToUpper(model.GetName().substr(0, kOldCodeLength));
  ChooseTemplate(
      TemplateNamed(TemplateOfOldCode(code, OldSecondCycleLiesHigher(model.definition()))));

  // Relies on ChooseTemplate having left at least one cycle, since back() on an empty list is
  // undefined.
  CDVCycle& last = *GetChildren<CDVCycle>().back();
  CycleSettings cycle = last.GetSettings();
  // The last character kept decides, so a name such as "ABCDEFG3 copy" is cut to "ABCDEFG3" and
  // floats. This replaces the dependency that ChooseTemplate has just set, and has to follow it.
  const bool floats = code.ends_with('1') || code.ends_with('3');
  cycle.g2m_dependency = floats ? DependCode::kFloating : DependCode::kFixed;
  last.SetSettings(cycle);

  range_positions_.clear();
  StoreRangePosition(model, kDebrisId, kDebrisId);
  // Tries each possible standard instead of counting them, as StoreRangePosition skips those
  // without a range. Id 16 is filed as the first standard, 17 as the second.
  for (int index = 0; index < kMaxStandards; ++index) {
    StoreRangePosition(model, kOldFirstStandardId + index, kFirstStandardId + index);
  }
  // Covers three cycles even if the template has fewer; entries without a matching range are
  // passed over when they are applied.
  for (int index = 0; index < SizeOf(kOldG1Ids); ++index) {
    StoreRangePosition(model, kOldG1Ids[index], StandardLayoutG1Id(index));
    StoreRangePosition(model, kOldG1Ids[index] + 1, StandardLayoutG1Id(index) + 1);
  }
}

void CDVManualAnalysis::StoreRangePosition(const CModel& model, int component_id,
                                           int standard_layout_id) {
  if (const CModRange* range = model.definition().GetComponentRange(component_id)) {
    // Copies just the RangeFields part, so nothing here points into the model afterwards. A second
    // store under the same id replaces the first.
    range_positions_[standard_layout_id] = static_cast<const RangeFields&>(*range);
  }
}

// Overwrites the computed positions, so BuildModel calls it after the cycles are in the model. A
// component without an entry keeps its computed range, and an entry without a range in this model
// is skipped.
void CDVManualAnalysis::ApplyRangePositions(CModel& model) const {
  for (const auto& [component_id, position] : range_positions_) {
    if (CModRange* range = model.definition().GetComponentRange(component_id)) {
      range->x_pos = position.x_pos;
      range->y_pos = position.y_pos;
      range->size = position.size;
    }
  }
}

}  // namespace dravex
