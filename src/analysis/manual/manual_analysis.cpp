/*
 * Keeps the settings of a model chosen by hand, partly in its own properties and partly in its
 * child cycles. Most changes run through ChooseTemplate, which adjusts the number of children,
 * stores the template and fills the cycles from its patterns and the stored switches. Settings are
 * read through GetSettings, which limits them without changing the properties. In the dialog, the
 * template and the cycle count take effect as they are edited, while the other rows wait for
 * ValidatePropertyDialog.
 */
#include "analysis/manual/manual_analysis.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "analysis/property_fields.h"
#include "analysis/settings_pages.h"
#include "platform/text/numbers.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

const TreeClassRegistration<CDVManualAnalysis> kRegistration;

constexpr int kImageIndex = 5;
constexpr SettingsFileKind kFile{
    "ManualAnalysis", "Manual Analysis Files (*.mas)|*.mas|All Files (*.*)|*.*||", "mas"};

constexpr std::string_view kStandardsRow = "Standards";
constexpr std::string_view kCyclesRow = "Number of cycles";
constexpr std::string_view kTemplatesRow = "Model templates";
constexpr std::string_view kRangesRow = "Range positions";

std::vector<std::string> TemplateNames(int cycle_count) {
  std::vector<std::string> names;
  for (const int number : TemplatesOfferedFor(cycle_count)) {
    names.emplace_back(ModelTemplates()[number].name);
  }
  return names;
}

}  // namespace

CDVManualAnalysis::CDVManualAnalysis()
    : TreeClass("Manual Analysis", "Settings to manually analyze data.") {
  InitSettingsProperties(*this, kImageIndex, kFile);
  SetFlag(property::kEditPropertyTree, true);
  // The defaults count one cycle, but no child exists yet; children come with a later
  // SetCycleCount.
  SetSettings({});
}

// Applying the stored template again brings the number of cycles and their settings in line with
// the stored switches and with the automatic analysis.
void CDVManualAnalysis::Activate() { ChooseTemplate(GetSettings().model_template); }

// A file may hold other children than the cycles that it counts.
void CDVManualAnalysis::CopyFrom(const CDumbObject& source) {
  TreeClass::CopyFrom(source);
  // Runs backwards, so that a removal does not shift the children still to be visited.
  for (int index = GetChildCount() - 1; index >= 0; --index) {
    if (!GetChildAs<CDVCycle>(index)) RemoveChildAt(index);
  }
  // The count comes limited from GetSettings, so a copied 0 still leaves one cycle. Missing cycles
  // are appended and surplus ones removed.
  SetCycleCount(GetSettings().num_cycles);
}

ManualSettings CDVManualAnalysis::GetSettings() const {
  auto settings = ReadFields<ManualSettings>(*this);
  settings.LimitSwitches();
  // Has to precede the template check, because which templates are offered depends on the count.
  settings.num_cycles = std::clamp(settings.num_cycles, 1, kMaxManualCycles);
  if (std::ranges::count(TemplatesOfferedFor(settings.num_cycles), settings.model_template) == 0) {
    settings.model_template = kCustomTemplate;
  }
  if (settings.range_option != RangeOption::kUseCurrent) {
    settings.range_option = RangeOption::kCompute;
  }
  return settings;
}

void CDVManualAnalysis::SetSettings(const ManualSettings& settings) {
  WriteFields(*this, settings);
}

// Writes just the fields that ModelSwitches visits; cycle count, template and range option keep
// their values.
void CDVManualAnalysis::SetSwitches(const ModelSwitches& switches) { WriteFields(*this, switches); }

void CDVManualAnalysis::CopyFromAutoSettings(const CDVAutoSettings& automatic) {
  SetSwitches(automatic.GetSettings());
  // The cycles take their S-phase shape from the switches.
  ChooseTemplate(GetSettings().model_template);
}

// Null without an owner or without such a child of it. ChooseTemplate then assumes dependent G2M
// peaks, and BuildModel returns false.
CDVAutoSettings* CDVManualAnalysis::Automatic() const {
  return GetOwner() ? GetOwner()->FindChildOfClass<CDVAutoSettings>() : nullptr;
}

void CDVManualAnalysis::SetCycleCount(int count) {
  ManualSettings settings = GetSettings();
  settings.num_cycles = count;
  SetSettings(settings);
  // Cycles that remain keep their settings. From 3 to 1, the children at 2 and 1 go; from 1 to 3,
  // cycles numbered 2 and 3 are added.
  for (int index = GetChildCount(); index > count; --index) RemoveChildAt(index - 1);
  for (int index = GetChildCount(); index < count; ++index) {
    AddChild(std::make_unique<CDVCycle>(index + 1));
  }
}

void CDVManualAnalysis::SetCycle(int index, const CyclePattern& pattern) {
  auto* child = GetChildAs<CDVCycle>(index);
  if (!child) return;
  const ManualSettings settings = GetSettings();
  // Starts from the child's own settings, so that fields not set below, such as the G1 position
  // and SD, survive.
  CycleSettings cycle = child->GetSettings();
  cycle.ploidy = pattern.ploidy;
  cycle.name = GetPloidyLabel(pattern.ploidy);
  cycle.g2_g1_ratio = settings.linearity;
  // A visible G2M is active and floating, an indistinct one active and dependent, a disabled one
  // inactive and dependent.
  cycle.g2m_active = pattern.g2m != G2MState::kDisabled;
  cycle.g2m_dependency =
      pattern.g2m == G2MState::kVisible ? DependCode::kFloating : DependCode::kDependent;
  cycle.s_phase_shape = settings.s_phase_shape;
  cycle.s_phase_active = pattern.s_phase != SPhaseDependency::kSwitchedOff;
  cycle.s_phase_dependency = pattern.s_phase;
  child->SetSettings(cycle);
}

void CDVManualAnalysis::ChooseTemplate(int number) {
  // A number outside the list changes nothing, cycles included.
  if (!IsIndexOf(ModelTemplates(), number)) return;
  const std::vector<CyclePattern>& patterns = ModelTemplates()[number].cycles;
  // The count has to change before the number is stored. GetSettings turns a template that the
  // current count does not offer into Custom, and SetCycleCount would write that back.
  if (!patterns.empty()) SetCycleCount(SizeOf(patterns));
  ManualSettings settings = GetSettings();
  settings.model_template = number;
  SetSettings(settings);

  const CDVAutoSettings* automatic = Automatic();
  // Without an automatic analysis the G2M peaks are made dependent, as if the option were set.
  const bool force_dependent = !automatic || automatic->GetSettings().force_dependent_g2m;
  for (int index = 0; index < SizeOf(patterns); ++index) {
    CyclePattern pattern = patterns[index];
    // Changes a copy, so the template itself keeps its visible G2M. A disabled G2M stays disabled.
    if (force_dependent && pattern.g2m == G2MState::kVisible) pattern.g2m = G2MState::kIndistinct;
    SetCycle(index, pattern);
  }
}

// The page has no row for the S-phase shape, so it stays.
void CDVManualAnalysis::ResetDefaults() {
  ManualSettings defaults;
  defaults.s_phase_shape = GetSettings().s_phase_shape;
  // Stored before the template is chosen, because SetCycle takes the linearity and the S-phase
  // shape from the stored settings.
  SetSettings(defaults);
  ChooseTemplate(defaults.model_template);
}

void CDVManualAnalysis::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  const ManualSettings settings = GetSettings();
  settings.AddCheckRows(dialog);
  settings.AddLinearityRow(dialog);
  dialog.AddIntChoiceRow(kStandardsRow, "Number of standards in sample",
                         settings.number_of_standards, 0, kMaxStandards);
  dialog.AddIntChoiceRow(kCyclesRow, "Number of cell cycles in sample", settings.num_cycles, 1,
                         kMaxManualCycles);
  dialog.AddChoiceRow(kTemplatesRow, "Select a model template",
                      ModelTemplates()[settings.model_template].name,
                      TemplateNames(settings.num_cycles));
  dialog.AddChoiceRowByIndex(kRangesRow, "Choose an option.",
                             static_cast<int>(settings.range_option),
                             {"Use current range positions", "Compute range positions"});
  dialog.AddHeadingRow();
  AddSettingsFileRows(dialog, *this, [this] { ResetDefaults(); });
  // The handler keeps this object and the dialog by reference, so both have to live as long as it
  // can be called.
  dialog.WhenRowEdited([this, &dialog](CPropertyItem& row) { OnRowEdited(dialog, row.caption()); });
}

// The cycles follow these two rows at once, since their own pages are in the same dialog.
void CDVManualAnalysis::OnRowEdited(CEditPropertyDlgBase& dialog, std::string_view caption) {
  auto* templates = dialog.FindRowOf<CPropertyComboItem>(kTemplatesRow);
  if (caption == kTemplatesRow) {
    ChooseTemplate(TemplateNamed(templates->GetValue()));
  } else if (caption == kCyclesRow) {
    const int count = dialog.GetIntChoiceRow(kCyclesRow);
    // Confirming the same count must not replace the chosen template and the cycles set up by
    // hand.
    if (count == GetSettings().num_cycles) return;
    // Takes the second template offered. The list needs at least two entries for each count in the
    // row, as at() throws otherwise.
    const int plainest = TemplatesOfferedFor(count).at(1);
    ChooseTemplate(plainest);
    // The entries change before the text, since the new template's name may not be in the old
    // list.
    templates->SetEntries(TemplateNames(count));
    templates->SetText(ModelTemplates()[plainest].name);
    templates->CommitValue();
    dialog.RefreshSelectedItem();
  }
}

bool CDVManualAnalysis::ValidatePropertyDialog(CEditPropertyDlgBase& dialog) {
  // Starts from the stored settings, because OnRowEdited has already applied the cycle count and
  // the template, and the S-phase shape has no row.
  ManualSettings settings = GetSettings();
  settings.ReadSharedRows(dialog);
  settings.number_of_standards = dialog.GetIntChoiceRow(kStandardsRow);
  settings.range_option = static_cast<RangeOption>(dialog.GetChoiceRowIndex(kRangesRow));
  SetSettings(settings);
  return true;
}

}  // namespace dravex
