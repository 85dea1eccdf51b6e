/*
 * Carries one cell cycle between three forms: the properties of a tree node, a cycle in the model
 * and the rows of a dialog. Building the model, filling the dialog and validating it each start
 * from GetSettings, which replaces unknown enumeration values. The dialog folds two settings,
 * whether the G2-M is active and what it depends on, into one choice, and validation unfolds them
 * again and derives the S-phase dependency from the result.
 */
#include "analysis/automatic/cycle.h"

#include "analysis/property_fields.h"
#include "analysis/settings_pages.h"
#include "model/definition/model.h"
#include "platform/text/numbers.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

const TreeClassRegistration<CDVCycle> kRegistration;

constexpr int kImageIndex = 4;
constexpr std::string_view kPloidyRow = "Ploidy";
constexpr std::string_view kG2MRow = "G2M";
constexpr std::string_view kSPhaseRow = "S-Phase";

// Any dependency but floating counts as indistinct. An active G2-M that is fixed therefore comes
// back from the dialog as dependent.
G2MState G2MStateOf(const CycleSettings& cycle) {
  if (!cycle.g2m_active) return G2MState::kDisabled;
  return cycle.g2m_dependency == DependCode::kFloating ? G2MState::kVisible : G2MState::kIndistinct;
}

}  // namespace

std::string_view GetPloidyLabel(PloidyClass ploidy) {
  if (ploidy == PloidyClass::kUnknown) return {};
  return ploidy == PloidyClass::kDiploid ? "Dip" : "An";
}

CDVCycle::CDVCycle() {
  InitTreePageProperties(*this, kImageIndex);
  SetFlag(property::kSearchMode, false);
}

CDVCycle::CDVCycle(int number) : TreeClass(Format("Cycle%d", number), "Cell cycle") {
  InitTreePageProperties(*this, kImageIndex);
}

CycleSettings CDVCycle::GetSettings() const {
  auto cycle = ReadFields<CycleSettings>(*this);
  cycle.ploidy = KnownOrFirst(cycle.ploidy, PloidyClass::kHypodiploid);
  cycle.g2m_dependency = KnownOrFirst(cycle.g2m_dependency, DependCode::kFixed);
  cycle.s_phase_shape = KnownOrFirst(cycle.s_phase_shape, SPhaseShape::kPolynomial);
  return cycle;
}

void CDVCycle::SetSettings(const CycleSettings& settings) { WriteFields(*this, settings); }

// The tetraploid position stays behind, as the model gets no such value. Each S-phase dependency
// other than kOnG1 is passed on as false.
void CDVCycle::ApplyToModel(CModel& model) const {
  const CycleSettings cycle = GetSettings();
  model.AddCycle({.name = cycle.name,
                  .ploidy = cycle.ploidy,
                  .g2_g1_ratio = cycle.g2_g1_ratio,
                  .g1_position = cycle.g1_position,
                  .g1_sd = cycle.g1_sd,
                  .g2m_active = cycle.g2m_active,
                  .g2m_position = cycle.g2m_position,
                  .g2m_dependency = cycle.g2m_dependency,
                  .s_phase_active = cycle.s_phase_active,
                  .s_phase_shape = cycle.s_phase_shape,
                  .s_phase_depends_on_g1 = cycle.s_phase_dependency == SPhaseDependency::kOnG1,
                  .s_phase_compartments = cycle.s_phase_compartments});
}

void CDVCycle::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  const CycleSettings cycle = GetSettings();
  // The lists here and in the next row must keep the order of PloidyClass and G2MState, because
  // the index is cast to and from them.
  dialog.AddChoiceRowByIndex(kPloidyRow, "Choose a ploidy label.", static_cast<int>(cycle.ploidy),
                             {"Unknown", "Diploid", "Aneuploid", "Tetraploid", "Hypodiploid"});
  dialog.AddChoiceRowByIndex(kG2MRow, "Choose a G2M state.", static_cast<int>(G2MStateOf(cycle)),
                             {"Disabled", "Visible peak", "Indistinct peak"});
  dialog.AddBoolRow(kSPhaseRow, "Check to enable S-Phase computation", cycle.s_phase_active);
}

bool CDVCycle::ValidatePropertyDialog(CEditPropertyDlgBase& dialog) {
  CycleSettings cycle = GetSettings();
  cycle.ploidy = static_cast<PloidyClass>(dialog.GetChoiceRowIndex(kPloidyRow));
  const auto g2m = static_cast<G2MState>(dialog.GetChoiceRowIndex(kG2MRow));
  cycle.g2m_active = g2m != G2MState::kDisabled;
  // A disabled G2-M keeps its former dependency, which G2MStateOf ignores as long as the peak is
  // off.
  if (cycle.g2m_active) {
    cycle.g2m_dependency =
        g2m == G2MState::kVisible ? DependCode::kFloating : DependCode::kDependent;
  }
  cycle.s_phase_active = dialog.GetBoolRow(kSPhaseRow);
  // The S-phase needs an upper bound. Without a G2-M that has to come from the G1; in the other
  // cases, even with the S-phase off, the G2-M is noted.
  cycle.s_phase_dependency = cycle.s_phase_active && !cycle.g2m_active ? SPhaseDependency::kOnG1
                                                                       : SPhaseDependency::kOnG2M;
  SetSettings(cycle);
  return true;
}

}  // namespace dravex
