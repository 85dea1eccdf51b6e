/*
 * Holds one detail of a component, that is a value with its estimate and its dependency on another
 * detail, as properties in the object tree. Fields() reads the properties with defaults for
 * missing ones, the page is filled from that, and ValidatePropertyDialog writes the rows back. The
 * controlling component is stored by id but chosen by its place in a list, so the page translates
 * between the two. controller_chosen_ links filling and reading: it tells whether the shown
 * controller may replace the stored one.
 */
#include "model/editing/smart_model_detail.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/editing/smart_model_component.h"
#include "platform/text/numbers.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

const TreeClassRegistration<CSmartModelDetail> kRegistration;

// Names of the stored properties. The constants ending in Row are the captions under which the
// page finds its rows.
constexpr const char* kDetailId = "DetailId";
constexpr const char* kDependCode = "DependCode";
constexpr const char* kDependCompId = "DependCompID";
constexpr const char* kDependDetailId = "DependDetailID";
constexpr const char* kMultiply = "Multiply";
constexpr const char* kAdd = "Add";
constexpr const char* kEstimateSource = "EstimateSource";
constexpr const char* kEstimatedValue = "EstimatedValue";

constexpr const char* kDependencyRow = "Dependency";
constexpr const char* kControllerRow = "Controlling component";
constexpr const char* kControllingDetailRow = "Controlling detail";
constexpr const char* kMultiplyRow = "Multiplicative factor";
constexpr const char* kAddRow = "Additive factor";
constexpr const char* kEstimationRow = "Estimation";
constexpr const char* kEstimateRow = "Estimated value";

// The detail's own component and its siblings.
std::vector<CSmartModelComponent*> ComponentsAround(const CDumbObject& detail) {
  const CSmartObject* component = detail.GetOwner();
  const CSmartObject* container = component ? component->GetOwner() : nullptr;
  if (!container) return {};
  // The order is that of the tree. Filling and reading the page each fetch this list, and an index
  // chosen from one is used in the other, so both must go through here.
  return container->GetChildren<CSmartModelComponent>();
}

}  // namespace

CSmartModelDetail::CSmartModelDetail() {
  SetFlag(property::kEditProperties, true);
  SetFlag(property::kEditPropertyTree, true);
  // The component decides by its shape how many details it has, so the user cannot delete one
  // singly.
  SetFlag(property::kUserDeletable, false);
}

CSmartModelDetail::CSmartModelDetail(const DetailFields& detail) : CSmartModelDetail() {
  Identify(detail.id, detail.name);
  SetInt(kDependCode, static_cast<int>(detail.depend_code));
  SetInt(kDependCompId, detail.depend_component_id);
  SetInt(kDependDetailId, detail.depend_detail_id);
  SetDouble(kMultiply, detail.multiply);
  SetDouble(kAdd, detail.add);
  SetInt(kEstimateSource, static_cast<int>(detail.estimate_source));
  SetDouble(kEstimatedValue, detail.estimated_value);
  SetDouble(kFinalValueProperty, detail.final_value);
}

// A new detail has an id and a name but no values yet. Its ids then read as -1, and the factor as
// 1.0, which leaves a controlling value unchanged when multiplied.
DetailFields CSmartModelDetail::Fields() const {
  return {.id = GetIntProperty(kDetailId, -1),
          .name = GetName(),
          .depend_code = DependCode{GetIntProperty(kDependCode, -1)},
          .depend_component_id = GetIntProperty(kDependCompId, -1),
          .depend_detail_id = GetIntProperty(kDependDetailId, -1),
          .multiply = GetDoubleProperty(kMultiply, 1.0),
          .add = GetDoubleProperty(kAdd),
          .estimate_source = EstimateSource{GetIntProperty(kEstimateSource)},
          .estimated_value = GetDoubleProperty(kEstimatedValue),
          .final_value = GetDoubleProperty(kFinalValueProperty)};
}

// Touches nothing but id and name, so a component can relabel its details after a change of shape
// without losing their numbers.
void CSmartModelDetail::Identify(int id, std::string_view name) {
  SetInt(kDetailId, id);
  SetString(property::kName, name);
}

void CSmartModelDetail::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  const DetailFields detail = Fields();
  // Merely looking at a detail reads its rows back, which must not cut its numbers.
  const auto add_number = [&dialog](const char* caption, const char* description,
                                    double value) -> CPropertyItem& {
    auto& row = dialog.AddRealRow(caption, description, value, kNoRealMinimum, kNoRealMaximum);
    row.KeepHiddenDecimals();
    return row;
  };

  // The index is the numeric value of DependCode, so the captions have to keep the order of the
  // enum. The same holds for the estimate sources below.
  dialog.AddChoiceRowByIndex(kDependencyRow, "Type of dependency",
                             static_cast<int>(detail.depend_code),
                             {"Floating", "Dependent", "Fixed", "Interpolate"});
  AddControllerRow(dialog);
  // A detail without a controlling detail reads as -1, which lies below the row's range and is
  // shown as 0.
  dialog.AddIntChoiceRow(kControllingDetailRow, "ID of Detail this detail depends upon",
                         std::max(detail.depend_detail_id, 0), 0, kUpperSdDetail);
  add_number(kMultiplyRow, "Multiply Controlling detail by this.", detail.multiply);
  add_number(kAddRow, "Add this to Controlling detail.", detail.add);
  dialog.AddChoiceRowByIndex(kEstimationRow, "Source of estimate.",
                             static_cast<int>(detail.estimate_source),
                             {"Outside-in", "Inside-out", "Range", "User-entered estimate"});
  add_number(kEstimateRow, "Starting estimate.", detail.estimated_value);
  // Shown for information and disabled. ValidatePropertyDialog does not read this row.
  add_number("Final value", "Final, fitted value.", detail.final_value).Enable(false);
}

void CSmartModelDetail::AddControllerRow(CEditPropertyDlgBase& dialog) {
  const int controller = GetIntProperty(kDependCompId, -1);
  std::vector<std::string> names;
  // A stored id that belongs to no component here leaves the first entry selected. With 7 stored
  // and components 1 and 2 present, the row shows component 1 although 7 is still the stored id.
  int selected = 0;
  for (const CSmartModelComponent* component : ComponentsAround(*this)) {
    if (component->id() == controller) selected = SizeOf(names);
    names.push_back(component->GetName());
  }
  dialog.AddChoiceRowByIndex(kControllerRow, "ID of Component this detail depends upon", selected,
                             std::move(names));

  // A new detail has no controller to lose, and takes the one that is shown.
  controller_chosen_ = !Find(kDependCompId);
  // Confirming the page without touching this row must not swap a stored id for the entry that
  // merely happened to be selected. An edit of the row is what permits the change.
  dialog.WhenRowEdited([this](const CPropertyItem& row) {
    if (row.caption() == kControllerRow) controller_chosen_ = true;
  });
}

bool CSmartModelDetail::ValidatePropertyDialog(CEditPropertyDlgBase& dialog) {
  SetInt(kDependCode, dialog.GetChoiceRowIndex(kDependencyRow));
  const std::vector<CSmartModelComponent*> components = ComponentsAround(*this);
  const int chosen = dialog.GetChoiceRowIndex(kControllerRow);
  // The index is checked because the list is empty for a detail outside a model tree.
  if (controller_chosen_ && IsIndexOf(components, chosen)) {
    // The id is stored and not the position, so the dependency survives a change in the order of
    // the components.
    SetInt(kDependCompId, components[chosen]->id());
  }
  SetInt(kDependDetailId, dialog.GetIntChoiceRow(kControllingDetailRow));
  SetDouble(kMultiply, dialog.GetRealRow(kMultiplyRow));
  SetDouble(kAdd, dialog.GetRealRow(kAddRow));
  SetInt(kEstimateSource, dialog.GetChoiceRowIndex(kEstimationRow));

  // The fitter starts from the final value, so that takes the estimate too.
  const double estimate = dialog.GetRealRow(kEstimateRow);
  SetDouble(kEstimatedValue, estimate);
  // With an estimate of 50 and a fitted value of 48.2, confirming sets both to 50, even if another
  // row was the one edited.
  SetDouble(kFinalValueProperty, estimate);
  return true;
}

}  // namespace dravex
