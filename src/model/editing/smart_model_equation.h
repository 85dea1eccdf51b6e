#pragma once

#include <string_view>

#include "objectmodel/tree/smart_object.h"

namespace dravex {

// A report line in the model editor's tree. The line is the object's name.
class CSmartModelEquation : public TreeClass<CSmartModelEquation, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CSmartModelEquation", 37370};

  explicit CSmartModelEquation(std::string_view line = {});

  bool Edit(ObjectEditor& editor) override { return EditProperties(editor); }
  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;
};

}  // namespace dravex
