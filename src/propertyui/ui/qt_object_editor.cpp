/*
 * Shows a dialog object in a window that lives on the stack for one RunDialog call, and returns
 * the result of that call.
 */
#include "propertyui/ui/qt_object_editor.h"

#include "platform/qt/dialogs.h"
#include "propertyui/ui/dialogs/stock_dialogs.h"
#include "propertyui/ui/grid/property_window.h"
#include "propertyui/ui/lists/child_list_window.h"

namespace dravex {
namespace {

// Content is deduced with its const, so the same template takes the dialogs, which are changed,
// and the error lines, which are not.
template <class Window, class Content>
bool RunWindow(Content& content) {
  Window window(content);
  return RunDialog(window);
}

}  // namespace

bool QtObjectEditor::Run(CEditPropertyDlg& dialog) { return RunWindow<PropertyWindow>(dialog); }

bool QtObjectEditor::Run(CEditPropertyTreeDlg& dialog) { return RunWindow<PropertyWindow>(dialog); }

bool QtObjectEditor::Run(CSmartListDlg& dialog) { return RunWindow<ChildListWindow>(dialog); }

void QtObjectEditor::ShowRowErrors(const std::vector<std::string>& lines) {
  RunWindow<CEditPropertiesErrorDlg>(lines);
}

}  // namespace dravex
