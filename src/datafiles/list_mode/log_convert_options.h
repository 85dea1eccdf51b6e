#pragma once

#include <string>
#include <vector>

#include "datafiles/list_mode/fm_list_mode.h"
#include "objectmodel/tree/smart_object.h"

namespace dravex {

// A list-mode reader's log conversion as properties, so that the common dialog can edit it. It
// lives for one such edit and is never stored.
class CLogConvertOptions final : public TreeClass<CLogConvertOptions, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CLogConvertOptions", 15245};

  CLogConvertOptions();
  explicit CLogConvertOptions(const CFMListMode& reader);

  LogConversion conversion() const;

  bool Edit(ObjectEditor& editor) override { return EditProperties(editor); }
  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& /*dialog*/) override { return true; }
  bool ApplyPropertyDialog(CEditPropertyDlgBase& dialog) override;

 private:
  std::vector<std::string> parameter_names_;
};

// Lets the user choose which of the reader's parameters are converted, and how.
void EditLogConversion(CFMListMode& reader, ObjectEditor& editor);

}  // namespace dravex
