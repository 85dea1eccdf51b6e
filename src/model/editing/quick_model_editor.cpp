// The Quick Model Editor: the switches of a standard model on one property page.
#include <algorithm>
#include <string>
#include <vector>

#include "model/editing/model_editors.h"
#include "platform/text/numbers.h"
#include "propertyui/pages/edit_property_dlg.h"

namespace dravex {
namespace {

// The captions from here on are also the keys of their rows: a value is read back under the same
// constant it was added with, so a caption must not be spelled out separately in either place.
constexpr const char* kDebrisRow = "AutoDebris";
constexpr const char* kAggregatesRow = "AutoAggregates";
constexpr const char* kLinearityRow = "Linearity";
constexpr const char* kAutoLinearityRow = "AutoLinearity";
constexpr const char* kStandardsRow = "Internal standards";

constexpr double kLowestLinearity = 1.5;
constexpr double kHighestLinearity = 2.5;

// Cycles count from zero in the code and from one on the page, so cycle 0 has the row "Cycle1
// G2M". Filling and reading both build the caption here, because it is what finds the row again.
std::string G2Row(int cycle) { return Format("Cycle%d G2M", cycle + 1); }
std::string SPhaseRow(int cycle) { return Format("Cycle%d S-Phase", cycle + 1); }

void AddSwitchRows(CEditPropertyDlg& dialog, const CModel& model) {
  dialog.AddBoolRow(kDebrisRow, "Enables AutoDebris Compensation.", model.auto_debris());
  dialog.AddBoolRow(kAggregatesRow, "Enables AutoAggregate Compensation.", model.auto_aggregates());
  dialog.AddRealRow(kLinearityRow, "Edit the G2/G1 ratio to use.", model.linearity(),
                    kLowestLinearity, kHighestLinearity);
  dialog.AddBoolRow(kAutoLinearityRow, "Enables AutoLinearity Detection.", model.auto_linearity());
  dialog.AddIntChoiceRow(kStandardsRow, "Number of internal standards.",
                         model.number_of_standards(), 0, kMaxStandards);
}

void ReadSwitchRows(CEditPropertyDlg& dialog, CModel& model) {
  model.SetAutoDebris(dialog.GetBoolRow(kDebrisRow), ApplySwitch::kYes);
  model.SetAutoAggregates(dialog.GetBoolRow(kAggregatesRow), ApplySwitch::kYes);
  model.SetLinearity(dialog.GetRealRow(kLinearityRow));
  model.SetAutoLinearity(dialog.GetBoolRow(kAutoLinearityRow));
  model.SetNumberOfStandards(dialog.GetIntChoiceRow(kStandardsRow), ApplySwitch::kYes);
}

// A G2 without a mean detail shows a clear box. The S-phase box follows the number of compartments
// and not the component's active flag.
void AddCycleRows(CEditPropertyDlg& dialog, const std::vector<CellCycle>& cycles) {
  dialog.AddHeadingRow("G2M");
  for (int k = 0; k < SizeOf(cycles); ++k) {
    const CDetail* mean = cycles[k].g2->GetDetail(kMeanDetail);
    dialog.AddBoolRow(G2Row(k), "Allows modeler to float G2M position when checked.",
                      mean && mean->depend_code == DependCode::kFloating, "Visible");
  }
  dialog.AddHeadingRow("S-Phase");
  for (int k = 0; k < SizeOf(cycles); ++k) {
    dialog.AddBoolRow(SPhaseRow(k), "Enables S-Phase for the cycle.",
                      cycles[k].s->num_compartments > 0);
  }
}

// The counterpart of AddCycleRows. It writes straight into the components that the cycles point
// to, so the list must belong to the model as it is now. A G2 without a mean detail is passed
// over.
void ReadCycleRows(CEditPropertyDlg& dialog, const std::vector<CellCycle>& cycles) {
  for (int k = 0; k < SizeOf(cycles); ++k) {
    if (CDetail* mean = cycles[k].g2->GetDetail(kMeanDetail)) {
      // A clear box stores kDependent, whatever code other than kFloating the mean had before.
      mean->depend_code =
          dialog.GetBoolRow(G2Row(k)) ? DependCode::kFloating : DependCode::kDependent;
    }
    CComponent& s = *cycles[k].s;
    s.active = dialog.GetBoolRow(SPhaseRow(k));
    // A checked box keeps the present number of compartments and raises zero to one: 3 stays 3, 0
    // becomes 1. A clear box stores 0, which is what AddCycleRows later shows as clear.
    s.num_compartments = s.active ? std::max(s.num_compartments, 1) : 0;
  }
}

constexpr const char* kFirstCutRow = "First cut number";
constexpr const char* kSecondCutRow = "Second cut number";
constexpr const char* kThirdCutRow = "Third cut number";

}  // namespace

// The first cut starts at 1 and so cannot be switched off, while the other two accept 0 for off.
void AddCutNumberRows(CEditPropertyDlgBase& dialog, const AutoDebrisSettings& debris) {
  dialog.AddIntRow(kFirstCutRow, "Enter first cut number used in auto debris (e.g. 1).",
                   debris.first_cut, 1, AutoDebrisSettings::kMaxFirstCut);
  dialog.AddIntRow(kSecondCutRow, "Enter second cut number used in auto debris (e.g. 5, 0=off).",
                   debris.second_cut, 0, AutoDebrisSettings::kMaxSecondCut);
  dialog.AddIntRow(kThirdCutRow, "Enter third cut number used in auto debris (e.g. 12, 0=off).",
                   debris.third_cut, 0, AutoDebrisSettings::kMaxThirdCut);
}

AutoDebrisSettings ReadCutNumberRows(CEditPropertyDlgBase& dialog, AutoDebrisSettings debris) {
  debris.first_cut = dialog.GetIntRow(kFirstCutRow);
  debris.second_cut = dialog.GetIntRow(kSecondCutRow);
  debris.third_cut = dialog.GetIntRow(kThirdCutRow);
  // The rows are independent of one another and can hold the cuts in any order, so the ordering
  // waits until all three are in.
  return debris.WithOrderedCuts();
}

bool EditQuickModel(CModel& model, ObjectEditor& editor, UserGroup user) {
  if (!model.HasStandardLayout()) return false;
  // Decided once, because the cut rows may be read back only if they were added.
  const bool advanced = user != UserGroup::kStandard;

  CEditPropertyDlg dialog(editor);
  dialog.SetTitle("Quick Model Editor");
  AddSwitchRows(dialog, model);
  AddCycleRows(dialog, model.definition().Cycles());
  if (advanced) {
    dialog.AddHeadingRow("AutoDebris settings (Advanced)");
    AddCutNumberRows(dialog, model.auto_debris_settings());
  }
  // Another program can have the model rebuilt while the dialog is open.
  if (!dialog.DoModal() || !model.HasStandardLayout()) return false;

  ReadSwitchRows(dialog, model);
  // The cycles are fetched again and not kept from before the dialog, since a rebuild in the
  // meantime can have replaced the components that the first list pointed to.
  ReadCycleRows(dialog, model.definition().Cycles());
  // A G2 that has only now become dependent needs the ratio as well.
  model.SetLinearity(model.linearity());
  if (advanced) {
    model.SetAutoDebrisSettings(ReadCutNumberRows(dialog, model.auto_debris_settings()));
  }
  // The name is taken after the rows have been stored, so that it is built from the new state. It
  // replaces the name the model had.
  model.SetName(model.BuildModelCode());
  return true;
}

}  // namespace dravex
