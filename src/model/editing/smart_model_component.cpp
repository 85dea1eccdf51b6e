/*
 * Holds one component of a model as named properties in an object tree, with its details as child
 * objects, and lets the user edit it on a property page. The constructor copies a model component
 * into properties and Fields() turns them back into plain values, which the page and the storing
 * of the tree both use. The number of details depends on the shape and the number of compartments,
 * so a change of shape goes through SetCode, which brings the children into line. Range ids are
 * positions in the tree's list of ranges and have to be shifted when a range is deleted.
 */
#include "model/editing/smart_model_component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/editing/smart_model_definition.h"
#include "model/editing/smart_model_detail.h"
#include "platform/text/numbers.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

const TreeClassRegistration<CSmartModelComponent> kRegistration;

// "Name", "Active", "Color" and "Hatch" are also the captions of their rows.
constexpr const char* kActive = "Active";
// These are the names under which the values are stored in the object, whereas the constants
// ending in Row are only captions on the page.
constexpr const char* kComponentCode = "ComponentCode";
constexpr const char* kRangeId = "RangeID";
constexpr const char* kNumCompartments = "NumCompartments";
constexpr const char* kSpecialCode = "SpecialCode";
constexpr const char* kColor = "Color";
constexpr const char* kHatch = "Hatch";
constexpr const char* kGenerateDebris = "GenerateDebris";
constexpr const char* kGenerateAggs = "GenerateAggs";

constexpr const char* kTypeRow = "Type";
constexpr const char* kRangeRow = "Associated range";
constexpr const char* kCompartmentsRow = "Number of compartments";
constexpr const char* kGenerateDebrisRow = "Generate Debris";
constexpr const char* kGenerateAggsRow = "Generate Aggregates";

// Limits what the page offers. Fields() does not clamp a stored number to it.
constexpr int kMostCompartmentsOffered = 10;
constexpr int kLastHatch = 5;

// AutoDebris took the place of the shape that is no longer used.
ComponentCode InUse(ComponentCode code) {
  return code == ComponentCode::kUnused ? ComponentCode::kAutoDebris : code;
}

// The generate switches have rows on the page only for such a component. Two Gaussian compartments
// already fail the test.
bool IsSinglePeak(const ComponentFields& component) {
  return component.code == ComponentCode::kGaussian && component.num_compartments == 1;
}

std::vector<std::string> RangeChoicesOf(const CDumbObject& component) {
  // "No range" takes entry 0, so range 0 is entry 1 and the page converts between the two by
  // adding or subtracting one. A component outside a model tree gets this entry alone.
  std::vector<std::string> choices = {"No range"};
  if (const CSmartModelDefinition* definition = CSmartModelDefinition::Around(component)) {
    for (const CDumbObject* range : definition->ranges().GetChildren()) {
      choices.push_back(range->GetName());
    }
  }
  return choices;
}

}  // namespace

CSmartModelComponent::CSmartModelComponent() {
  SetFlag(property::kEditProperties, true);
  SetFlag(property::kEditPropertyTree, true);
  ClearColumns();
  AddColumn(property::kName);
  AddColumn(kFinalValueProperty, "Final value");
}

CSmartModelComponent::CSmartModelComponent(const CComponent& component) : CSmartModelComponent() {
  SetString(property::kName, component.name);
  SetFlag(kActive, component.active);
  SetInt(kIdProperty, component.id);
  // The unused code is replaced on the way in, so a component copied from a model shows up as
  // AutoDebris.
  SetInt(kComponentCode, static_cast<int>(InUse(component.code)));
  SetInt(kRangeId, component.range_id);
  SetInt(kNumCompartments, component.num_compartments);
  SetInt(kSpecialCode, component.special_code);
  SetColor(kColor, component.color);
  SetInt(kHatch, component.hatch);
  SetFlag(kGenerateDebris, component.generate_debris);
  SetFlag(kGenerateAggs, component.generate_aggs);
  for (const auto& detail : component.details()) {
    AddChild(std::make_unique<CSmartModelDetail>(*detail));
  }
}

// A component made by the default constructor has none of these properties yet. The second
// arguments stand in for them: no range, one compartment, and both generate switches on.
ComponentFields CSmartModelComponent::Fields() const {
  return {.id = id(),
          .active = GetFlagProperty(kActive),
          .name = GetName(),
          .code = ComponentCode{GetIntProperty(kComponentCode)},
          .range_id = GetIntProperty(kRangeId, kNoRange),
          .num_compartments = GetIntProperty(kNumCompartments, 1),
          .special_code = GetIntProperty(kSpecialCode, 1),
          .color = GetColorProperty(kColor),
          .hatch = GetIntProperty(kHatch, 1),
          .generate_debris = GetFlagProperty(kGenerateDebris, true),
          .generate_aggs = GetFlagProperty(kGenerateAggs, true)};
}

void CSmartModelComponent::FollowRangeRemoval(int position, bool range_was_used) {
  // The old value is kept for both tests. With position 1 deleted, range 2 is stored as 1 and must
  // not then be taken for the deleted one; range 0 stays, and range 1 becomes kNoRange.
  const int range = GetIntProperty(kRangeId, kNoRange);
  if (range > position) SetInt(kRangeId, range - 1);
  if (range != position) return;
  SetInt(kRangeId, kNoRange);
  // The unused range was what kept the component out of the fit, and it has to stay out.
  if (!range_was_used) SetInt(kNumCompartments, 0);
}

// Setting the property alone would leave the details of the former shape under the component.
void CSmartModelComponent::SetCode(ComponentCode code) {
  SetInt(kComponentCode, static_cast<int>(code));
  SyncDetails();
}

// Details that remain keep their values by position and receive the id and name that the new shape
// has for that position. Values are therefore carried over between shapes, not reset.
void CSmartModelComponent::SyncDetails() {
  const ComponentFields component = Fields();
  const int count = GetDetailCountForType(component.code, component.num_compartments);
  // Removal runs from the end so that the remaining indices stay valid: going from 5 details to 3
  // removes index 4, then 3.
  for (int index = GetChildCount() - 1; index >= count; --index) RemoveChildAt(index);
  for (int index = GetChildCount(); index < count; ++index) {
    AddChild(std::make_unique<CSmartModelDetail>());
  }
  int index = 0;
  for (CSmartModelDetail* detail : GetChildren<CSmartModelDetail>()) {
    detail->Identify(index, GetDetailName(component.code, index));
    ++index;
  }
}

void CSmartModelComponent::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  const ComponentFields component = Fields();
  dialog.AddTextRow(property::kName, "Name for the component", component.name);
  dialog.AddBoolRow(kActive, "Activation state (to de-activate set number of compartments to 0)",
                    component.active);
  // The index is the numeric value of ComponentCode, so the captions must stay in the order of the
  // enum, and the unused shape keeps its place in the list.
  dialog.AddChoiceRowByIndex(kTypeRow, "Choose the type of component",
                             static_cast<int>(component.code),
                             {"Gaussian", "Rectangle", "Trapezoid", "Polynomial", "Exponential",
                              "AutoDebris", "- unused -", "Weibull", "AutoAggregate"});
  // The id is widened before one is added, because a stored id equal to the largest int would
  // overflow.
  dialog.AddChoiceRowByIndex(kRangeRow, "Choose a range, if appropriate",
                             SaturateToInt(std::int64_t{component.range_id} + 1),
                             RangeChoicesOf(*this));
  dialog.AddIntChoiceRow(kCompartmentsRow, "Choose the number of compartments.  0=inactive.",
                         component.num_compartments, 0, kMostCompartmentsOffered);
  dialog.AddColorRow(kColor, "Choose a color for the component", component.color);
  dialog.AddIntChoiceRow(kHatch, "Choose a hatch for drawing", component.hatch, kNoHatch,
                         kLastHatch);
  if (IsSinglePeak(component)) {
    dialog.AddBoolRow(kGenerateDebrisRow, "Check to involve this component in debris generation.",
                      component.generate_debris);
    dialog.AddBoolRow(kGenerateAggsRow, "Check to involve this component in aggregate generation.",
                      component.generate_aggs);
  }

  // The new shape takes effect while the page is still open, so that the details in the tree
  // follow at once. The handler refers to both this object and the dialog, which must outlive it.
  dialog.WhenRowEdited([this, &dialog](const CPropertyItem& row) {
    if (row.caption() != kTypeRow) return;
    SetCode(InUse(ComponentCode{dialog.GetChoiceRowIndex(kTypeRow)}));
    dialog.RefreshSelectedItem();
  });
}

bool CSmartModelComponent::ValidatePropertyDialog(CEditPropertyDlgBase& dialog) {
  SetFlag(kActive, dialog.GetBoolRow(kActive));
  SetString(property::kName, dialog.GetTextRow(property::kName));
  // The compartments go in before the code, since SetCode counts the details from the stored
  // number.
  SetInt(kNumCompartments, dialog.GetIntChoiceRow(kCompartmentsRow));
  SetCode(ComponentCode{dialog.GetChoiceRowIndex(kTypeRow)});
  // Undoes the shift made for "No range": entry 0 is stored as -1, entry 3 as range 2.
  SetInt(kRangeId, dialog.GetChoiceRowIndex(kRangeRow) - 1);
  SetColor(kColor, dialog.GetColorRow(kColor));
  SetInt(kHatch, dialog.GetIntChoiceRow(kHatch));
  // The rows are missing when the component has only now become a single peak.
  if (IsSinglePeak(Fields()) && dialog.FindRow(kGenerateDebrisRow)) {
    SetFlag(kGenerateDebris, dialog.GetBoolRow(kGenerateDebrisRow));
    SetFlag(kGenerateAggs, dialog.GetBoolRow(kGenerateAggsRow));
  }
  return true;
}

}  // namespace dravex
