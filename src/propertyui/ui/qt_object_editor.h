#pragma once

#include "propertyui/property_editor.h"

namespace dravex {

// Edits tree objects in windows. It has no state, so any code with widgets can make its own.
class QtObjectEditor final : public PropertyEditor {
 public:
  bool Run(CEditPropertyDlg& dialog) override;
  bool Run(CEditPropertyTreeDlg& dialog) override;
  bool Run(CSmartListDlg& dialog) override;
  void ShowRowErrors(const std::vector<std::string>& lines) override;
};

}  // namespace dravex
