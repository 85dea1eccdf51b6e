/*
 * Lets the user edit one report line: the dialog's text row is filled from the object's name, and
 * validation makes the text the name again.
 */
#include "model/editing/smart_model_equation.h"

#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

const TreeClassRegistration<CSmartModelEquation> kRegistration;

constexpr const char* kEquationRow = "Equation";

}  // namespace

CSmartModelEquation::CSmartModelEquation(std::string_view line) : TreeClass(line) {
  SetFlag(property::kEditProperties, true);
  SetFlag(property::kEditPropertyTree, true);
}

void CSmartModelEquation::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  dialog.AddTextRow(kEquationRow, "Edit the equation", GetName(), /*multi_line=*/true);
}

bool CSmartModelEquation::ValidatePropertyDialog(CEditPropertyDlgBase& dialog) {
  // Whatever was typed is stored, an empty text included, as nothing here refuses it.
  SetName(dialog.GetTextRow(kEquationRow));
  return true;
}

}  // namespace dravex
