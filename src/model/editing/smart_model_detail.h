#pragma once

#include "model/definition/parts/detail.h"
#include "objectmodel/tree/smart_object.h"

namespace dravex {

// One parameter of a component in the model editor's tree. Its note is not kept.
class CSmartModelDetail : public TreeClass<CSmartModelDetail, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CSmartModelDetail", 38178};

  CSmartModelDetail();
  explicit CSmartModelDetail(const DetailFields& detail);

  DetailFields Fields() const;
  void Identify(int id, std::string_view name);

  bool Edit(ObjectEditor& editor) override { return EditProperties(editor); }
  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;

 private:
  void AddControllerRow(CEditPropertyDlgBase& dialog);

  // The row shows the first component in place of one that was deleted, and that must not be taken
  // for the user's choice.
  bool controller_chosen_ = false;
};

// The property under which a component's list shows its details' values.
inline constexpr const char* kFinalValueProperty = "FinalValue";

}  // namespace dravex
