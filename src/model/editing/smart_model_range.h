/*
 * Declares the tree object for one estimate range, which is built from RangeFields, returns them
 * through Fields and is edited in the property dialog.
 */
#pragma once

#include "model/definition/parts/mod_range.h"
#include "objectmodel/tree/smart_object.h"

namespace dravex {

// An estimate range in the model editor's tree.
class CSmartModelRange : public TreeClass<CSmartModelRange, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CSmartModelRange", 13962};
  static constexpr const char* kIdProperty = "RangeId";

  CSmartModelRange();
  explicit CSmartModelRange(const RangeFields& range);

  RangeFields Fields() const;

  void OnRemoving() override;
  bool Edit(ObjectEditor& editor) override { return EditProperties(editor); }
  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;

 private:
  // Overwrites every property, the id too, so a caller that changes some fields must pass the
  // others along.
  void SetFields(const RangeFields& range);
};

}  // namespace dravex
