/*
 * Owns the parts of a model and answers lookups by id, name, position or place in a cell cycle.
 * Cycles are not stored but worked out from component names and ids at each query, so they follow
 * a change of the components at once. Ploidy classes are kept apart, by cycle number, and
 * CountCellCycles supplies missing ones. Components refer to ranges by position, which is why Copy
 * renumbers the ranges it adds. Pointers handed out are borrowed and end with the list that owns
 * the object, as when it is cleared, copied over or read again.
 */
#include "model/definition/model_definition.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <utility>

#include "platform/host/host.h"
#include "platform/scoped_value.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr int kVersionWithDrawMode = 2;
constexpr int kVersionWithPloidy = 4;

constexpr const char* kUnknownPloidy = "Unknown";

using Components = std::vector<std::unique_ptr<CComponent>>;

// With duplicate ids the first in stored order wins.
CComponent* FindById(const Components& components, int id) {
  const auto found = std::ranges::find_if(components, [id](const auto& c) { return c->id == id; });
  return found == components.end() ? nullptr : found->get();
}

CComponent* FindByName(const Components& components, std::string_view name, NameMatch match) {
  const auto found = std::ranges::find_if(components, [&](const auto& c) {
    return match == NameMatch::kContains ? Contains(c->name, name) : EqualsNoCase(c->name, name);
  });
  return found == components.end() ? nullptr : found->get();
}

// "Dip" is tested first, so a name with both marks is diploid. A name with neither is taken for
// hypo-diploid; tetraploid and unknown are not suggested.
PloidyClass PloidySuggestedBy(std::string_view g1_name) {
  if (Contains(g1_name, "Dip")) return PloidyClass::kDiploid;
  return Contains(g1_name, "An") ? PloidyClass::kAneuploid : PloidyClass::kHypodiploid;
}

}  // namespace

CModelDefinition::CModelDefinition(RangeMarkerFactory* markers) : markers_(markers) {
  drawing_.draw_mode = Host().profile.GetInt(kColorsSection, kDrawModeKey, drawing_.draw_mode);
}

CComponent& CModelDefinition::AddComponent(const ComponentFields& fields) {
  // Each component has its own allocation, so the returned reference stays valid when the vector
  // grows.
  CComponent& component = *components_.emplace_back(std::make_unique<CComponent>(fields));
  // GetDefaultComponentColor also answers with built-in choices. Those must not displace the
  // colour in `fields`, hence the test of from_profile.
  if (const ComponentColor chosen = GetDefaultComponentColor(fields.name); chosen.from_profile) {
    component.color = chosen.color;
    component.hatch = chosen.hatch;
  }
  return component;
}

int CModelDefinition::GetComponentCount() const { return SizeOf(components_); }

CComponent* CModelDefinition::FindComponent(int id) { return FindById(components_, id); }

const CComponent* CModelDefinition::FindComponent(int id) const {
  return FindById(components_, id);
}

CComponent* CModelDefinition::FindComponentByName(std::string_view name, NameMatch match) {
  return FindByName(components_, name, match);
}

const CComponent* CModelDefinition::FindComponentByName(std::string_view name,
                                                        NameMatch match) const {
  return FindByName(components_, name, match);
}

void CModelDefinition::DeleteComponentData() {
  for (const auto& component : components_) component->DeleteModData();
}

std::vector<CellCycle> CModelDefinition::Cycles() const {
  // Only the ids below the number of components can belong to a cycle.
  std::vector<CComponent*> by_id(components_.size());
  for (const auto& component : components_) {
    // Drops negative ids and ids beyond the count, and keeps the first of two equal ones.
    if (IsIndexOf(by_id, component->id) && !by_id[component->id]) {
      by_id[component->id] = component.get();
    }
  }
  const auto with_id = [&by_id](int id) { return IsIndexOf(by_id, id) ? by_id[id] : nullptr; };

  std::vector<CellCycle> cycles;
  // Walks by id, so the cycle numbers do not depend on the stored order of the components.
  for (CComponent* g1 : by_id) {
    if (g1 && Contains(g1->name, "G1")) {
      // The next two ids are taken without a look at their names. With ids 0 to 6 and a G1 at 5,
      // the G2 is 6 and the S is null.
      cycles.push_back({g1, with_id(g1->id + 1), with_id(g1->id + 2)});
    }
  }
  return cycles;
}

// Const, yet it hands out a mutable pointer, so that both public overloads can share it. Null
// means that the cycle does not exist or breaks off before this phase.
CComponent* CModelDefinition::FindCycleComponent(int cycle, CyclePhase phase) const {
  const std::vector<CellCycle> cycles = Cycles();
  if (!IsIndexOf(cycles, cycle)) return nullptr;
  if (phase == CyclePhase::kG1) return cycles[cycle].g1;
  return phase == CyclePhase::kG2 ? cycles[cycle].g2 : cycles[cycle].s;
}

CComponent* CModelDefinition::GetCycleComponent(int cycle, CyclePhase phase) {
  return FindCycleComponent(cycle, phase);
}

const CComponent* CModelDefinition::GetCycleComponent(int cycle, CyclePhase phase) const {
  return FindCycleComponent(cycle, phase);
}

// The number counts incomplete cycles too, so it can lie at or beyond CountCellCycles().
std::optional<int> CModelDefinition::FindDiploidCycle() const {
  const std::vector<CellCycle> cycles = Cycles();
  for (int k = 0; k < SizeOf(cycles); ++k) {
    if (Contains(cycles[k].g1->name, "Dip")) return k;
  }
  return std::nullopt;
}

int CModelDefinition::CountCellCycles() const {
  int count = 0;
  for (const CellCycle& cycle : Cycles()) {
    if (!cycle.g2 || !cycle.s) break;
    ++count;
    // Appends only where the list is too short, so stored classes stay, even kUnknown. With one
    // class stored and three complete cycles, the second and third get a suggestion.
    if (SizeOf(ploidy_classes_) < count) {
      ploidy_classes_.push_back(PloidySuggestedBy(cycle.g1->name));
    }
  }
  return count;
}

PloidyClass CModelDefinition::GetPloidyClass(int cycle) const {
  return IsIndexOf(ploidy_classes_, cycle) ? ploidy_classes_[cycle] : PloidyClass::kUnknown;
}

void CModelDefinition::SetPloidyClass(int cycle, PloidyClass ploidy) {
  if (cycle < 0) return;
  if (!IsIndexOf(ploidy_classes_, cycle)) {
    // Fills the gap with kUnknown: setting cycle 2 in an empty list leaves cycles 0 and 1 unknown,
    // and CountCellCycles will not replace them.
    ploidy_classes_.resize(static_cast<std::size_t>(cycle) + 1, PloidyClass::kUnknown);
  }
  ploidy_classes_[cycle] = ploidy;
}

// The result is never empty, even for a number outside the enum, and CModel::BuildModelCode relies
// on that when it takes the first letter.
std::string CModelDefinition::GetPloidyName(int cycle) const {
  switch (GetPloidyClass(cycle)) {
    case PloidyClass::kDiploid:
      return "Diploid";
    case PloidyClass::kAneuploid:
      return "Aneuploid";
    case PloidyClass::kTetraploid:
      return "Tetraploid";
    case PloidyClass::kHypodiploid:
      return "Hypo-diploid";
    case PloidyClass::kUnknown:
      break;
  }
  return kUnknownPloidy;
}

std::string CModelDefinition::GetPloidyLabel(int cycle, LabelForm form) const {
  if (!IsIndexOf(ploidy_classes_, cycle)) return kUnknownPloidy;
  const PloidyClass ploidy = ploidy_classes_[cycle];
  // A cycle without an entry is "Unknown", but a stored kUnknown or a number outside the enum
  // gives an empty label.
  if (ploidy < PloidyClass::kDiploid || ploidy > PloidyClass::kHypodiploid) return {};
  if (form == LabelForm::kShort) {
    // The short form calls everything but diploid "An": a tetraploid cycle 2 is "An2" here and
    // "Tetraploid" in the long form.
    return ploidy == PloidyClass::kDiploid ? "Dip" : Format("An%d", cycle);
  }
  const std::string name = GetPloidyName(cycle);
  return ploidy == PloidyClass::kAneuploid ? Format("%s %d", name, cycle) : name;
}

// GetRange goes by position and ignores fields.id, so the new range is found under the count
// before this call.
CModRange& CModelDefinition::AddRange(const RangeFields& fields) {
  CModRange& range = *ranges_.emplace_back(
      std::make_unique<CModRange>(fields, markers_ ? markers_->CreateMarker() : nullptr));
  if (range.marker()) range.marker()->Identify(range.name, range.id);
  SetUpMarker(range, /*relayout=*/false);
  return range;
}

int CModelDefinition::GetRangeCount() const { return SizeOf(ranges_); }

CModRange* CModelDefinition::GetRange(int index) {
  return IsIndexOf(ranges_, index) ? ranges_[index].get() : nullptr;
}

const CModRange* CModelDefinition::GetRange(int index) const {
  return IsIndexOf(ranges_, index) ? ranges_[index].get() : nullptr;
}

// The component's range_id is used as a position and is not compared with the ranges' ids.
CModRange* CModelDefinition::GetComponentRange(int component_id) {
  const CComponent* component = FindComponent(component_id);
  return component ? GetRange(component->range_id) : nullptr;
}

const CModRange* CModelDefinition::GetComponentRange(int component_id) const {
  const CComponent* component = FindComponent(component_id);
  return component ? GetRange(component->range_id) : nullptr;
}

CModRange* CModelDefinition::FindRangeByEstimateType(TypeOfEstimate type, int n) {
  for (const auto& range : ranges_) {
    // n falls only on a matching type, because && stops at the first false operand. With n = 1 the
    // first match is passed over and the second returned.
    if (range->type_of_estimate == type && n-- == 0) return range.get();
  }
  return nullptr;
}

void CModelDefinition::UpdateRangeObjects() {
  for (const auto& range : ranges_) SetUpMarker(*range, /*relayout=*/true);
}

// Changing `used` on a range does not reach its marker by itself; this call passes it on, so
// UpdateRangeObjects has to follow such a change.
void CModelDefinition::SetUpMarker(const CModRange& range, bool relayout) {
  if (!markers_ || !range.marker()) return;
  range.marker()->SetRangeUsed(range.used);
  markers_->SetUpMarker(*range.marker(), relayout);
}

double CModelDefinition::GetFitSetting(FitSetting setting) const {
  const int position = static_cast<int>(setting);
  // A missing setting reads as 0.0, which a caller cannot tell from a stored zero.
  return IsIndexOf(fit_settings_, position) ? fit_settings_[position]->value() : 0.0;
}

void CModelDefinition::SetFitSettings(std::span<const double> values) {
  fit_settings_.clear();
  for (const double value : values) {
    // The size is taken before the push, so ids run from 0. The values must come in the order of
    // FitSetting, whose enumerators GetFitSetting uses as positions.
    fit_settings_.push_back(std::make_unique<CSystem>(SizeOf(fit_settings_), value));
  }
}

int CModelDefinition::AddEquation(std::string text) {
  equations_.push_back(std::move(text));
  return SizeOf(equations_) - 1;
}

void CModelDefinition::Copy(const CModelDefinition& source) {
  // Copying onto itself would clear the components before they are read.
  if (&source == this) return;
  drawing_ = source.drawing_;

  RemoveAllComponents();
  for (const auto& from : source.components_) {
    // This carries over only the ComponentFields, so details, curve and coefficients follow one by
    // one. A profile entry for the name may replace the source's colour.
    CComponent& component = AddComponent(*from);
    for (const auto& detail : from->details()) component.AddDetail(*detail);
    if (const CModData* curve = from->GetModData()) component.SetModData(*curve);
    component.coefficients() = from->coefficients();
  }

  RemoveAllRanges();
  for (const auto& from : source.ranges_) {
    RangeFields fields = static_cast<const RangeFields&>(*from);
    // The count before the addition is the position that the copy will have.
    fields.id = GetRangeCount();
    // The marker comes from this definition's own factory, or is absent without one; the source's
    // marker is not shared.
    AddRange(fields);
  }

  equations_ = source.equations_;
}

void CModelDefinition::Serialize(Archive& archive) {
  const int version = archive.Version(kVersionWithPloidy, 1);
  archive.Int32(drawing_.outline_width);
  archive.UInt32(drawing_.outline_color);
  if (version >= kVersionWithDrawMode) archive.Int32(drawing_.draw_mode);
  if (version >= kVersionWithPloidy) {
    archive.Collection(ploidy_classes_, sizeof(std::uint32_t),
                       [&archive](PloidyClass& ploidy) { archive.Enum(ploidy); });
  } else {
    // Classes left from the previous content would otherwise be matched to the new cycles.
    // CountCellCycles suggests fresh ones.
    ploidy_classes_.clear();
  }

  // Read aside, so that a damaged file cannot leave half-made objects in the model.
  const auto transfer = [&archive]<class T>(std::vector<std::unique_ptr<T>>& objects) {
    if (!archive.IsReading()) return archive.Objects(objects);
    std::vector<std::unique_ptr<T>> read;
    archive.Objects(read);
    objects = std::move(read);
  };
  // Has to precede the transfers, so that the factory is in the archive's context while the
  // ranges, which own markers, pass through. It may be null.
  const ScopedValue context(archive.context(), markers_);
  transfer(components_);
  transfer(ranges_);
  transfer(fit_settings_);
  archive.Texts(equations_);
}

}  // namespace dravex
