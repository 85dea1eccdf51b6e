/*
 * Keeps the internal standards as a tree node with one child per standard. The properties of a
 * standard hold its state, and the dialog and the profile exchange it through StandardSettings.
 * SetCount stores the wanted number and then adds or removes children at the end until they match
 * it.
 */
#include "analysis/automatic/standards.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "analysis/property_fields.h"
#include "analysis/settings_pages.h"
#include "model/definition/parts/component.h"
#include "platform/text/numbers.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

const TreeClassRegistration<CDVStandard> kStandardRegistration;
const TreeClassRegistration<CDVAllStandards> kListRegistration;

constexpr int kImageIndex = 5;
constexpr const char* kNumStandards = "NumStandards";
// Differs from the property name "GenerateAggs", so this flag is saved and loaded by hand instead
// of through SaveProperty and LoadProperty. With another key here, settings already saved would no
// longer be found.
constexpr std::string_view kGenerateAggregatesKey = "GenerateAggregates";

constexpr std::string_view kNameRow = "Name";
constexpr std::string_view kPositionRow = "Expected position";
constexpr std::string_view kDebrisRow = "Generate Debris";
constexpr std::string_view kAggregatesRow = "Generate Aggregates";

}  // namespace

CDVStandard::CDVStandard(int number)
    : TreeClass(Format("Standard%d", number), "Internal standard") {
  InitTreePageProperties(*this, kImageIndex);
  // Writes the defaults, so that the fields are set before the first GetSettings.
  SetSettings({});
}

StandardSettings CDVStandard::GetSettings() const { return ReadFields<StandardSettings>(*this); }

void CDVStandard::SetSettings(const StandardSettings& settings) { WriteFields(*this, settings); }

void CDVStandard::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  const StandardSettings standard = GetSettings();
  dialog.AddTextRow(kNameRow, "Enter a name for this standard.", standard.name);
  // The lower limit of -1 lets the user enter a position that counts as not known.
  dialog.AddRealRow(kPositionRow, "Expected channel location for this standard.",
                    standard.expected_position, -1.0, 1024.0);
  dialog.AddBoolRow(kDebrisRow, "Check to involve this component in debris generation.",
                    standard.generate_debris);
  dialog.AddBoolRow(kAggregatesRow, "Check to involve this component in aggregate generation.",
                    standard.generate_aggs);
}

bool CDVStandard::ValidatePropertyDialog(CEditPropertyDlgBase& dialog) {
  // Builds the settings from the rows alone. A new field without a row would fall back to its
  // default here, unless the current settings were read first.
  SetSettings({.name = dialog.GetTextRow(kNameRow),
               .expected_position = dialog.GetRealRow(kPositionRow),
               .generate_debris = dialog.GetBoolRow(kDebrisRow),
               .generate_aggs = dialog.GetBoolRow(kAggregatesRow)});
  return true;
}

bool CDVStandard::SaveOwnSettings(Profile& profile, const std::string& section) {
  SaveProperty(profile, section, StandardSettings::kName);
  SaveProperty(profile, section, StandardSettings::kExpectedPosition);
  SaveProperty(profile, section, StandardSettings::kGenerateDebris);
  return profile.WriteInt(section, kGenerateAggregatesKey, GetSettings().generate_aggs ? 1 : 0);
}

bool CDVStandard::LoadOwnSettings(Profile& profile, const std::string& section) {
  LoadProperty(profile, section, StandardSettings::kName);
  LoadProperty(profile, section, StandardSettings::kExpectedPosition);
  // Read after the two loads above: SetSettings below writes the whole struct, and an earlier copy
  // would put the old name and position back.
  StandardSettings standard = GetSettings();
  // A missing key reads as 0, which switches the flag off; a value other than 0 switches it on.
  standard.generate_debris = profile.GetInt(section, StandardSettings::kGenerateDebris, 0) != 0;
  standard.generate_aggs = profile.GetInt(section, kGenerateAggregatesKey, 0) != 0;
  SetSettings(standard);
  return true;
}

CDVAllStandards::CDVAllStandards() : TreeClass("Standards", "Contains internal standards.") {
  InitTreePageProperties(*this, kImageIndex);
  SetInt(kNumStandards, 0);
}

void CDVAllStandards::SetCount(int count) {
  count = std::clamp(count, 0, kMaxStandards);
  SetInt(kNumStandards, count);
  // Going down from the end keeps the remaining names in sequence. From 3 to 1, the children at 2
  // and then 1 go, and Standard1 stays.
  for (int index = GetChildCount(); index > count; --index) RemoveChildAt(index - 1);
  // Names count from 1 and carry on from the children there are: from 1 to 3, Standard2 and
  // Standard3 are added.
  for (int index = GetChildCount(); index < count; ++index) {
    AddChild(std::make_unique<CDVStandard>(index + 1));
  }
}

// Shows the number of children rather than the stored property. The row is disabled, so
// ValidatePropertyDialog has nothing to read back.
void CDVAllStandards::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  dialog
      .AddTextRow("Number of standards", "Current number of internal standards.",
                  Format("%d", GetChildCount()))
      .Enable(false);
}

}  // namespace dravex
