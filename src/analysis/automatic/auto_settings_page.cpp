// The property page of the automatic analysis.
#include <algorithm>
#include <string_view>

#include "analysis/automatic/auto_settings.h"
#include "analysis/settings_pages.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

// The captions double as keys: a row is added under one and later read or looked up by the same
// one. Two rows with equal captions could not be told apart.
constexpr std::string_view kStandardsRow = "Internal standards";
constexpr std::string_view kReferenceRow = "External reference standard";
constexpr std::string_view kMaxCyclesRow = "Maximum cell cycles";
constexpr std::string_view kPloidyModeRow = "Diploid determination";
constexpr std::string_view kRatioRow = "Diploid-to-Standard ratio";
constexpr std::string_view kG1ThresholdRow = "G1 threshold";
constexpr std::string_view kLocationRow = "Peak location range";
constexpr std::string_view kDependentG2MRow = "Dependent G2M";
constexpr std::string_view kShapeRow = "S-Phase shape";
constexpr std::string_view kCompartmentsRow = "Number of compartments";
constexpr std::string_view kDiThresholdRow = "DI for S-Phase";
constexpr std::string_view kG2MThresholdRow = "G2M Threshold";
constexpr std::string_view kTetraploidRow = "Tetraploid location range";

// The choice rows work by position in their lists, and ReadAdvancedRows turns the position
// straight back into a setting. Reordering a list or its enumeration alone would change what a
// choice means.
void AddAdvancedRows(CEditPropertyDlgBase& dialog, const AutoSettings& settings) {
  dialog.AddHeadingRow("Ploidy Determination");
  // The position is the number of cycles itself: "3" stands at index 3, and "Unlimited" at 0.
  dialog.AddChoiceRowByIndex(kMaxCyclesRow, "Maximum cell cycles in AutoAnalysis.",
                             settings.max_cycles, {"Unlimited", "1", "2", "3", "4", "5"});
  dialog.AddChoiceRowByIndex(kPloidyModeRow, "Choose how Diploid cycle is identified.",
                             static_cast<int>(settings.ploidy_mode),
                             {"First cycle is Diploid", "Based on external reference",
                              "Based on Standard1", "Based on Standard2"});
  dialog.AddRealRow(kRatioRow, "Expected ratio of diploid to standard",
                    settings.diploid_to_standard_ratio, 0.0, 10.0);
  dialog.AddRealRow(
      kG1ThresholdRow,
      "A peak must have an aggregated adjusted relative percent height >= to be a G1.",
      settings.g1_threshold, 2.0, 10.0);
  dialog.AddRealRow(kLocationRow, "+/- percentage for peak locations.", settings.location_slop, 1.0,
                    30.0);
  dialog.AddBoolRow(kDependentG2MRow, "Forces all G2Ms to be dependent, not floating.",
                    settings.force_dependent_g2m);

  dialog.AddHeadingRow("S-Phase");
  dialog.AddChoiceRowByIndex(kShapeRow, "Choose a shape.", static_cast<int>(settings.s_phase_shape),
                             {"Rectangle", "Trapezoid", "Polynomial"});
  dialog.AddIntChoiceRow(kCompartmentsRow, "Compartments for S-Phase.",
                         settings.s_phase_compartments, 0, AutoSettings::kMaxSPhaseCompartments);
  dialog.AddRealRow(kDiThresholdRow, "DI threshold to compute SPhase",
                    settings.s_phase_di_threshold, 1.0, 2.0);

  dialog.AddHeadingRow("Tetraploid");
  dialog.AddRealRow(kG2MThresholdRow, "Peak is G2 if <= this % of G1", settings.g2m_threshold, 1.0,
                    50.0);
  dialog.AddRealRow(kTetraploidRow, "+/- percentage for Tetraploid peak", settings.tetraploid_slop,
                    1.0, 30.0);
}

void ReadAdvancedRows(CEditPropertyDlgBase& dialog, AutoSettings& settings) {
  // The profile can hold a number that the list does not offer.
  if (const int index = dialog.GetChoiceRowIndex(kMaxCyclesRow); index >= 0) {
    // A negative index leaves the number as the settings held it, so opening the dialog and
    // pressing OK does not lose it.
    settings.max_cycles = index;
  }
  settings.ploidy_mode = static_cast<PloidyMode>(dialog.GetChoiceRowIndex(kPloidyModeRow));
  settings.diploid_to_standard_ratio = dialog.GetRealRow(kRatioRow);
  settings.g1_threshold = dialog.GetRealRow(kG1ThresholdRow);
  settings.location_slop = dialog.GetRealRow(kLocationRow);
  settings.force_dependent_g2m = dialog.GetBoolRow(kDependentG2MRow);
  settings.s_phase_shape = static_cast<SPhaseShape>(dialog.GetChoiceRowIndex(kShapeRow));
  settings.s_phase_compartments = dialog.GetIntChoiceRow(kCompartmentsRow);
  // A polynomial S-phase gets at most one compartment: 10 becomes 1, while 0 stays 0. Both rows
  // must have been read before this.
  if (settings.s_phase_shape == SPhaseShape::kPolynomial) {
    settings.s_phase_compartments = std::min(settings.s_phase_compartments, 1);
  }
  settings.s_phase_di_threshold = dialog.GetRealRow(kDiThresholdRow);
  settings.g2m_threshold = dialog.GetRealRow(kG2MThresholdRow);
  settings.tetraploid_slop = dialog.GetRealRow(kTetraploidRow);
}

}  // namespace

// The rows show a copy of the settings, which ValidatePropertyDialog writes back. The standards
// are different: their button and their count row work on the live objects while the dialog is
// open.
void CDVAutoSettings::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  const AutoSettings settings = GetSettings();
  settings.AddCheckRows(dialog);
  dialog.AddHeadingRow("Linearity Settings");
  settings.AddLinearityRow(dialog);

  dialog.AddHeadingRow("Standards and Reference");
  dialog.AddIntChoiceRow(kStandardsRow, "Number of internal standards.",
                         settings.number_of_standards, 0, kMaxStandards);
  // The callback holds this object and the dialog without owning them, so both must outlive the
  // row.
  dialog.AddButtonRow("Properties of standards", "Edit properties of internal standards.",
                      "Edit...", [this, &dialog] { Standards().EditProperties(dialog.editor()); });
  // The range starts at -1 so that the reference can be left unset. With a ratio above 0, a
  // negative mean stays negative in GetDiploidReference, and the first cycle then becomes the
  // diploid one.
  dialog.AddRealRow(kReferenceRow, "Optional position of external reference",
                    settings.external_reference_mean, -1.0, 1024.0);

  if (ShowsAdvancedRows(*this)) AddAdvancedRows(dialog, settings);
  dialog.AddHeadingRow();
  AddSettingsFileRows(dialog, *this, [this] { ResetDefaults(); });

  // The other rows wait for OK. The handler reads the new count back from the dialog, not from the
  // row it is given.
  dialog.WhenRowEdited([this, &dialog](CPropertyItem& row) {
    if (row.caption() == kStandardsRow) ChangeStandardCount(dialog.GetIntChoiceRow(kStandardsRow));
  });
}

bool CDVAutoSettings::ValidatePropertyDialog(CEditPropertyDlgBase& dialog) {
  // Starting from the stored settings keeps the values of rows that the dialog does not show.
  AutoSettings settings = GetSettings();
  settings.ReadSharedRows(dialog);
  settings.number_of_standards = dialog.GetIntChoiceRow(kStandardsRow);
  settings.external_reference_mean = dialog.GetRealRow(kReferenceRow);
  // One advanced row stands for them all, as AddAdvancedRows adds them together. Asking the
  // dialog, and not ShowsAdvancedRows again, ties the reading to the rows that were really added.
  if (dialog.FindRow(kMaxCyclesRow)) ReadAdvancedRows(dialog, settings);
  SetSettings(settings);
  // From here on the new count is accepted, and a later cancel finds nothing to take back.
  standards_undo_.reset();
  return true;
}

// The standards follow their row at once, so that the new ones can be edited before OK.
void CDVAutoSettings::ChangeStandardCount(int count) {
  CDVAllStandards& standards = Standards();
  const int present = std::min(standards.GetChildCount(), kMaxStandards);
  // Made at the first edit only, so it keeps the count from before the dialog changed it, however
  // often the row is edited.
  if (!standards_undo_) standards_undo_ = StandardsUndo{.count = present};
  for (int index = std::max(count, 0); index < present; ++index) {
    std::optional<StandardSettings>& removed = standards_undo_->removed[index];
    // The first copy wins. Going from 3 to 1, back to 3 and to 1 again removes standards 1 and 2
    // twice, but the second time they are the newly created ones, whose settings must not replace
    // the saved ones.
    if (!removed) removed = GetStandard(index);
  }
  // Has to come after the copies, since the removed standards can no longer be read afterwards.
  standards.SetCount(count);
}

void CDVAutoSettings::CancelPropertyDialog() {
  // Without an edit of the count there is nothing to restore.
  if (!standards_undo_) return;
  CDVAllStandards& standards = Standards();
  // The count comes first: it brings back the removed standards, with whatever settings new ones
  // have, and the loop then fills in the saved settings. Standards that were added in the dialog
  // go here.
  standards.SetCount(standards_undo_->count);
  for (int index = 0; index < kMaxStandards; ++index) {
    const std::optional<StandardSettings>& removed = standards_undo_->removed[index];
    // Null beyond the restored count, so the loop can run over all possible places.
    CDVStandard* standard = standards.GetStandard(index);
    if (standard && removed) standard->SetSettings(*removed);
  }
  standards_undo_.reset();
}

}  // namespace dravex
