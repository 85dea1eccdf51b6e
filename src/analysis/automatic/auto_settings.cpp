/*
 * Keeps the settings of the automatic analysis as properties of a tree object, converts them to
 * and from an AutoSettings value, and loads and saves them in a profile. GetSettings limits
 * whatever the properties hold, so writing its result back through SetSettings brings the
 * properties themselves into range. The standards and the cycles are child objects, created when
 * first needed.
 */
#include "analysis/automatic/auto_settings.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "analysis/property_fields.h"
#include "analysis/settings_pages.h"

namespace dravex {
namespace {

const TreeClassRegistration<CDVAutoSettings> kRegistration;

constexpr int kImageIndex = 3;
constexpr SettingsFileKind kFile{"Auto Settings",
                                 "AutoAnalysis Files (*.aas)|*.aas|All Files (*.*)|*.*||", "aas"};
constexpr std::string_view kAllCyclesName = "AllCycles";
// The one profile key that is not named after its property.
constexpr std::string_view kNumberOfStandardsKey = "Standards";

// A file may have brought a child of another class under the same name, which has to give way.
template <class T>
T& AddOwnChild(CSmartObject& owner, std::unique_ptr<T> child) {
  // Callers come here only after their own lookup by class has failed, so a child found by this
  // name is of the wrong class. The loop also removes further children of that name.
  while (const CDumbObject* stranger = owner.FindChildByName(child->GetName())) {
    owner.RemoveChild(*stranger);
  }
  return *owner.AddChild(std::move(child));
}

}  // namespace

CDVAutoSettings::CDVAutoSettings()
    : TreeClass("Auto Analysis settings", "Contains settings for Auto Analysis.") {
  InitSettingsProperties(*this, kImageIndex, kFile);
  ResetDefaults();
}

void CDVAutoSettings::Activate() {
  // Has to come first, because the number of standards is taken from the loaded settings.
  LoadSettings();
  Standards().SetCount(GetSettings().number_of_standards);
  // Called only to create the child if it is not there yet.
  AllCycles();
}

void CDVAutoSettings::CopyFrom(const CDumbObject& source) {
  TreeClass::CopyFrom(source);
  // Keywords read the properties directly, so these must be the values in use.
  SetSettings(GetSettings());
  // The undo record describes the standards from before the copy and must not be applied to the
  // new ones.
  standards_undo_.reset();
}

AutoSettings CDVAutoSettings::GetSettings() const {
  auto settings = ReadFields<AutoSettings>(*this);
  settings.LimitSwitches();
  settings.ploidy_mode = KnownOrFirst(settings.ploidy_mode, PloidyMode::kStandard2);
  // A stored 9 becomes 5, and -1 becomes 0.
  settings.s_phase_compartments =
      std::clamp(settings.s_phase_compartments, 0, AutoSettings::kMaxSPhaseCompartments);
  return settings;
}

void CDVAutoSettings::SetSettings(const AutoSettings& settings) { WriteFields(*this, settings); }

// Both children are looked up each time, because opening a file may replace or remove them.
CDVAllStandards& CDVAutoSettings::Standards() {
  const std::vector<CDVAllStandards*> found = GetChildren<CDVAllStandards>();
  if (!found.empty()) return *found.front();
  return AddOwnChild(*this, std::make_unique<CDVAllStandards>());
}

CSmartObject& CDVAutoSettings::AllCycles() {
  // The cast gives null both for no child and for one of another class; AddOwnChild clears the
  // latter away.
  auto* found = dynamic_cast<CSmartObject*>(FindChildByName(kAllCyclesName));
  if (found) return *found;
  return AddOwnChild(*this, std::make_unique<CSmartObject>(kAllCyclesName, "Contains all cycles"));
}

// Looks the list up itself, since Standards() may add a child and this method is const.
StandardSettings CDVAutoSettings::GetStandard(int index) const {
  const std::vector<CDVAllStandards*> lists = GetChildren<CDVAllStandards>();
  const CDVStandard* standard = lists.empty() ? nullptr : lists.front()->GetStandard(index);
  return standard ? standard->GetSettings() : StandardSettings{.expected_position = -1.0};
}

StandardNames CDVAutoSettings::GetStandardNames() const {
  StandardNames names;
  // Fills every slot; one without a standard gets the default name.
  for (int index = 0; index < kMaxStandards; ++index) names[index] = GetStandard(index).name;
  return names;
}

bool CDVAutoSettings::SaveOwnSettings(Profile& profile, const std::string& section) {
  AutoSettings settings = GetSettings();
  // The value is visited only for its field names; SaveProperty is given the name alone.
  settings.ForEach([&](std::string_view name, auto) {
    if (name != ModelSwitches::kNumberOfStandards) SaveProperty(profile, section, name);
  });
  return profile.WriteInt(section, kNumberOfStandardsKey, settings.number_of_standards);
}

bool CDVAutoSettings::LoadOwnSettings(Profile& profile, const std::string& section) {
  AutoSettings before = GetSettings();
  before.ForEach([&](std::string_view name, auto) { LoadProperty(profile, section, name); });
  // The loop visits this property too, so the count under its own key is set afterwards and
  // prevails.
  SetInt(ModelSwitches::kNumberOfStandards,
         profile.GetInt(section, kNumberOfStandardsKey, before.number_of_standards));
  // The profile may hold values out of range, so the limited ones are written back.
  SetSettings(GetSettings());
  return true;
}

}  // namespace dravex
