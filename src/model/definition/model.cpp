/*
 * Keeps the switches of a whole model in step with the components and ranges of its definition,
 * and moves both through an archive. A setter stores its value first and touches components only
 * when the caller asks for it and HasStandardLayout accepts the model, a test of the layout name
 * as well as of ids and shapes. Reading restores the switches without applying them, because the
 * components follow later in the stream with their own state. Only after that may the program
 * options change components and, through BuildModelCode, the name.
 */
#include "model/definition/model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "model/definition/default_model.h"
#include "model/definition/template_layout.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

// The stored versions that first had each of these.
constexpr int kVersionWithLinearity = 2;
constexpr int kVersionWithDebrisFlag = 3;
constexpr int kVersionWithAggregatesFlag = 4;
constexpr int kVersionWithCuts = 5;

// Before they became flags, AutoDebris and AutoAggregates were choices in which 2 meant "off".
void SerializeSwitch(Archive& archive, bool& on, bool is_flag) {
  if (is_flag) return archive.Flag(on);
  constexpr int kOff = 2;
  int choice = 0;
  archive.Int32(choice);
  // Any stored value but 2 counts as on, so 0 and 1 both switch it on.
  on = choice != kOff;
}

// A missing id is a mismatch, so a true result also proves that the component exists.
bool HasShape(const CModelDefinition& definition, int id, ComponentCode code) {
  const CComponent* component = definition.FindComponent(id);
  return component && component->code == code;
}

// Expects a non-null G1. The S component is tested by name alone; its code is left open.
bool IsStandardCycle(const CellCycle& cycle) {
  return cycle.g1->code == ComponentCode::kGaussian && cycle.g2 &&
         cycle.g2->code == ComponentCode::kGaussian && Contains(cycle.g2->name, "G2") && cycle.s &&
         Contains(cycle.s->name, "S");
}

// Inactivity outranks the way the mean is tied. '?' stands for a missing mean detail as well as
// for the remaining dependency codes.
char G2Letter(const CComponent& g2) {
  if (!g2.active) return 'n';
  const CDetail* mean = g2.GetDetail(kMeanDetail);
  if (mean && mean->depend_code == DependCode::kFloating) return 'F';
  return mean && mean->depend_code == DependCode::kDependent ? 'D' : '?';
}

}  // namespace

CModel::CModel(RangeMarkerFactory* markers, ModelOptionsSource options)
    : options_(std::move(options)), definition_(markers) {
  ResetToDefaults();
}

void CModel::ResetToDefaults() {
  name_ = "Default";
  model_folder_ = Host().profile.GetString(kPathwaysSection, kModelFolderKey, model_folder_);
  BuildDefaultDefinition(definition_);
  auto_linearity_ = false;
  auto_debris_settings_ = {};
}

void CModel::SetName(std::string_view name) {
  // Going through title_ lets `name` be a view of name_: the text is copied before name_ changes.
  title_ = name;
  name_ = title_;
}

// The layout test here is what allows the setters to dereference FindComponent without a null
// check.
bool CModel::ActsOnComponents(ApplySwitch apply) const {
  return apply == ApplySwitch::kYes && HasStandardLayout();
}

// The switches act on a standard model only, which has all five fixed components.
CComponent& CModel::SwitchComponent(int id, bool on) {
  CComponent& component = *definition_.FindComponent(id);
  component.num_compartments = on ? 1 : 0;
  // A range_id that is no position in the range list gives null, and then only the component
  // changes.
  if (CModRange* range = definition_.GetRange(component.range_id)) range->used = on;
  return component;
}

void CModel::SetAutoDebris(bool on, ApplySwitch apply) {
  auto_debris_ = on;
  // SwitchComponent leaves `active` alone, so debris sets it here; apoptosis and the standards
  // change only their compartments and range.
  if (ActsOnComponents(apply)) SwitchComponent(kDebrisId, on).active = on;
}

void CModel::SetAutoAggregates(bool on, ApplySwitch apply) {
  auto_aggregates_ = on;
  if (!ActsOnComponents(apply)) return;
  // Not done through SwitchComponent, so a range under this component's range_id keeps its `used`
  // flag.
  CComponent& aggregates = *definition_.FindComponent(kAggregatesId);
  aggregates.active = on;
  aggregates.num_compartments = on ? 1 : 0;
}

void CModel::SetApoptosis(bool on, ApplySwitch apply) {
  apoptosis_ = on;
  if (ActsOnComponents(apply)) SwitchComponent(kApoptosisId, on);
}

void CModel::SetNumberOfStandards(int count, ApplySwitch apply) {
  number_of_standards_ = std::clamp(count, 0, kMaxStandards);
  if (!ActsOnComponents(apply)) return;
  // The unclamped count gives the same result as the clamped one: -1 switches all standards off,
  // and anything above kMaxStandards switches all on.
  for (int n = 0; n < kMaxStandards; ++n) SwitchComponent(kFirstStandardId + n, n < count);
}

bool CModel::SetLinearity(double value) {
  linearity_ = value;
  if (!HasStandardLayout()) return false;

  bool changed = false;
  // A position that follows the G1 takes the ratio, and so does the SD after it. False when the
  // component lacks the two details.
  const auto scale = [&](CComponent& component, int position_detail, int g1_id) {
    CDetail* position = component.GetDetail(position_detail);
    CDetail* sd = component.GetDetail(position_detail + 1);
    if (!position || !sd) return false;
    // A position that is tied otherwise keeps its multiplier but still returns true, so the
    // remaining cycles are visited.
    if (position->depend_code == DependCode::kDependent && position->depend_component_id == g1_id) {
      position->multiply = sd->multiply = value;
      changed = true;
    }
    return true;
  };
  // HasStandardLayout has established that g2 and s are not null. A component without the two
  // details ends the update before the aggregates; cycles already handled keep the new ratio.
  for (const CellCycle& cycle : definition_.Cycles()) {
    if (!scale(*cycle.s, kUpperBoundDetail, cycle.g1->id)) return changed;
    if (!scale(*cycle.g2, kMeanDetail, cycle.g1->id)) return changed;
  }

  CComponent& aggregates = *definition_.FindComponent(kAggregatesId);
  CDetail* stickiness = aggregates.GetDetail(kStickinessDetail);
  if (!aggregates.active || !stickiness) return changed;
  stickiness->depend_code = DependCode::kFixed;
  CDetail* linearity = aggregates.GetDetail(kLinearityDetail);
  if (!linearity) return changed;
  // The aggregates take half the G2/G1 ratio: 1.96 becomes 0.98.
  linearity->estimated_value = value / 2;
  linearity->estimate_source = EstimateSource::kUserEntered;
  return true;
}

void CModel::SetAutoDebrisSettings(const AutoDebrisSettings& settings) {
  auto_debris_settings_ = settings.Limited();
}

bool CModel::LoadAutoDebrisSettings() {
  if (!options_) return false;
  SetAutoDebrisSettings(options_().auto_debris);
  return true;
}

bool CModel::HasStandardLayout() const {
  // The name alone can rule a model out, whatever its components look like.
  if (Contains(name_, "Sync") || Contains(name_, "Prolif")) return false;
  if (!HasShape(definition_, kDebrisId, ComponentCode::kAutoDebris) ||
      !HasShape(definition_, kAggregatesId, ComponentCode::kAutoAggregate)) {
    return false;
  }
  for (int id = kFirstStandardId; id <= kApoptosisId; ++id) {
    if (!HasShape(definition_, id, ComponentCode::kGaussian)) return false;
  }
  const std::vector<CellCycle> cycles = definition_.Cycles();
  // all_of is true for an empty list, so a model without cycles has to be refused separately.
  return !cycles.empty() && std::ranges::all_of(cycles, IsStandardCycle);
}

bool CModel::IsTemplateLayout() const {
  namespace old = template_layout;
  const auto names_template = [](const std::string& name) {
    return name.starts_with(old::kFPrefix) || name.starts_with(old::kPPrefix);
  };
  // A template prefix on either name is enough, but the components must match too, including the
  // unused one at kSecondDebrisId.
  return (names_template(name_) || names_template(title_)) &&
         definition_.GetComponentCount() > old::kAggregatesId &&
         HasShape(definition_, old::kDebrisId, ComponentCode::kAutoDebris) &&
         HasShape(definition_, old::kSecondDebrisId, ComponentCode::kUnused) &&
         HasShape(definition_, old::kAggregatesId, ComponentCode::kAutoAggregate);
}

std::string CModel::BuildModelCode() const {
  // Has to come before GetPloidyName, because counting fills in missing ploidy classes. It also
  // stops at the first incomplete cycle, so s and g2 can be dereferenced below.
  const int count = definition_.CountCellCycles();
  std::string code =
      Format("%d%s%s%d%s", count, auto_debris_ ? "D" : "n", auto_aggregates_ ? "A" : "n",
             number_of_standards_, apoptosis_ ? "A" : "n");
  const std::vector<CellCycle> cycles = definition_.Cycles();
  for (int k = 0; k < count; ++k) {
    // For "1DA0n_DSD" this appends "_DSD": diploid, active S, G2 mean dependent on another
    // component.
    code += {'_', definition_.GetPloidyName(k).front(), cycles[k].s->active ? 'S' : 'n',
             G2Letter(*cycles[k].g2)};
  }
  return code;
}

void CModel::Serialize(Archive& archive) {
  const int version = archive.Version(kVersionWithCuts, 1);
  archive.Flag(aggregates_present_);
  archive.Int32(aggregates_component_id_);
  // Keeps the low 16 bits as a signed number, so a stored 65535 becomes -1.
  aggregates_component_id_ = static_cast<std::int16_t>(aggregates_component_id_);
  archive.Text(model_folder_);
  archive.Text(name_);
  archive.Text(title_);
  SerializeSwitches(archive, version);
  definition_.Serialize(archive);
  // Needs the definition in place, since the options are applied to its components.
  if (archive.IsReading()) ApplyStandardsOptions();
}

void CModel::SerializeSwitches(Archive& archive, int version) {
  archive.Flag(apoptosis_);
  SerializeSwitch(archive, auto_aggregates_, version >= kVersionWithAggregatesFlag);
  SerializeSwitch(archive, auto_debris_, version >= kVersionWithDebrisFlag);
  if (version >= kVersionWithLinearity) {
    archive.Int32(reserved_a_);
    archive.Int32(reserved_b_);
    archive.ReservedInt32(reserved_b_);
    archive.Double(linearity_);
    // The ratio serves as a multiplier, so NaN or infinity would spread into the details.
    if (!std::isfinite(linearity_)) linearity_ = kIdealLinearity;
    // The setter clamps a stored count that is out of range. kNo is needed because the components
    // have not been read yet.
    int standards = number_of_standards_;
    archive.Int32(standards);
    SetNumberOfStandards(standards, ApplySwitch::kNo);
  }
  if (version < kVersionWithCuts) {
    LoadAutoDebrisSettings();
    return;
  }
  // Goes through a copy and the setter, so values from the file are limited before they are kept.
  AutoDebrisSettings debris = auto_debris_settings_;
  archive.Int32(debris.resolution);
  archive.Int32(debris.first_cut);
  archive.Int32(debris.second_cut);
  archive.Int32(debris.third_cut);
  SetAutoDebrisSettings(debris);
}

void CModel::ApplyStandardsOptions() {
  if (!options_ || !HasStandardLayout()) return;
  const ModelOptions options = options_();
  bool applied = false;
  for (const auto& component : definition_.components()) {
    // No early exit: the remaining components need the options too.
    if (component->ApplyStandardsOptions(options)) applied = true;
  }
  // Without a change the stored name stays, even if it is not a model code.
  if (applied) SetName(BuildModelCode());
}

}  // namespace dravex
