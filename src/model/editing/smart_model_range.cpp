/*
 * Keeps an estimate range as properties of a tree object and converts them to and from
 * RangeFields. Both the constructor and a validated dialog write through SetFields, and Fields
 * reads the same keys back, so a new field needs a place in both. When a range is removed, the
 * components of the surrounding definition are told its position so that their references can
 * follow.
 */
#include "model/editing/smart_model_range.h"

#include "model/editing/smart_model_component.h"
#include "model/editing/smart_model_definition.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

const TreeClassRegistration<CSmartModelRange> kRegistration;

constexpr const char* kUsed = "Used";
constexpr const char* kXPos = "XPos";
constexpr const char* kYPos = "YPos";
constexpr const char* kSize = "Size";
constexpr const char* kTypeOfEstimate = "TypeOfEstimate";
constexpr const char* kColor = "Color";  // Also the caption of its row.

// These captions are also the keys by which ValidatePropertyDialog finds the rows, so both dialog
// methods must use the same constants.
constexpr const char* kLabelRow = "Label";
constexpr const char* kActiveRow = "Active";
constexpr const char* kXPositionRow = "X Position";
constexpr const char* kWidthRow = "X Width";
constexpr const char* kYPositionRow = "Y Position";
constexpr const char* kEstimateRow = "Type of estimate";

constexpr int kLastChannel = 1023;
constexpr int kHighestMarker = 100;

}  // namespace

CSmartModelRange::CSmartModelRange() {
  SetFlag(property::kEditProperties, true);
  SetFlag(property::kEditPropertyTree, true);
}

CSmartModelRange::CSmartModelRange(const RangeFields& range) : CSmartModelRange() {
  SetFields(range);
}

void CSmartModelRange::SetFields(const RangeFields& range) {
  SetInt(kIdProperty, range.id);
  SetFlag(kUsed, range.used);
  SetString(property::kName, range.name);
  SetInt(kXPos, range.x_pos);
  SetInt(kYPos, range.y_pos);
  SetInt(kSize, range.size);
  SetInt(kTypeOfEstimate, static_cast<int>(range.type_of_estimate));
  SetColor(kColor, range.color);
}

RangeFields CSmartModelRange::Fields() const {
  // An object without a stored id reads as -1, which keeps it apart from a range whose id is 0.
  return {.id = GetIntProperty(kIdProperty, -1),
          .used = GetFlagProperty(kUsed),
          .name = GetName(),
          .x_pos = GetIntProperty(kXPos),
          .y_pos = GetIntProperty(kYPos),
          .size = GetIntProperty(kSize),
          .type_of_estimate = TypeOfEstimate{GetIntProperty(kTypeOfEstimate)},
          .color = GetColorProperty(kColor)};
}

// Components name their range by its position, which changes for all ranges after this one.
void CSmartModelRange::OnRemoving() {
  const CSmartModelDefinition* definition = CSmartModelDefinition::Around(*this);
  // A range outside a definition has no components to tell.
  if (!definition) return;
  // The position counts among the owner's children, so it can be found only while this range is
  // still one of them.
  const int position = GetOwner()->IndexOfChild(*this);
  for (auto* component : definition->components().GetChildren<CSmartModelComponent>()) {
    component->FollowRangeRemoval(position, GetFlagProperty(kUsed));
  }
}

void CSmartModelRange::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  const RangeFields range = Fields();
  dialog.AddTextRow(kLabelRow, "Name of the range", range.name);
  dialog.AddBoolRow(kActiveRow, "Changes activation state", range.used);
  dialog.AddIntRow(kXPositionRow, "Channel of left edge of range.", range.x_pos, 0, kLastChannel);
  dialog.AddIntRow(kWidthRow, "Width of the range", range.size, 0, kLastChannel);
  dialog.AddIntRow(kYPositionRow, "Height of the range", range.y_pos, 0, kHighestMarker);
  dialog.AddColorRow(kColor, "Color for simple analysis", range.color);
  // The choice travels as an index, so the order of the captions must follow the values of
  // TypeOfEstimate: 0 is Gaussian, 1 Debris and 2 Aggregate.
  dialog.AddChoiceRowByIndex(kEstimateRow, "Estimate associated with this range.",
                             static_cast<int>(range.type_of_estimate),
                             {"Gaussian", "Debris", "Aggregate"});
}

bool CSmartModelRange::ValidatePropertyDialog(CEditPropertyDlgBase& dialog) {
  // The dialog has no row for the id, so the stored one is read and passed back in.
  SetFields({.id = Fields().id,
             .used = dialog.GetBoolRow(kActiveRow),
             .name = dialog.GetTextRow(kLabelRow),
             .x_pos = dialog.GetIntRow(kXPositionRow),
             .y_pos = dialog.GetIntRow(kYPositionRow),
             .size = dialog.GetIntRow(kWidthRow),
             .type_of_estimate = TypeOfEstimate{dialog.GetChoiceRowIndex(kEstimateRow)},
             .color = dialog.GetColorRow(kColor)});
  return true;
}

}  // namespace dravex
