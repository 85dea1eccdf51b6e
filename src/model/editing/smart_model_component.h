#pragma once

#include "model/definition/parts/component.h"
#include "objectmodel/tree/smart_object.h"

namespace dravex {

// A component in the model editor's tree. Its children are its details, whose number and names
// follow its shape.
class CSmartModelComponent : public TreeClass<CSmartModelComponent, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CSmartModelComponent", 22724};
  static constexpr const char* kIdProperty = "ComponentId";

  CSmartModelComponent();
  explicit CSmartModelComponent(const CComponent& component);

  ComponentFields Fields() const;
  int id() const { return GetIntProperty(kIdProperty, -1); }

  // Keeps the component on its own range while the one at `position` is deleted.
  void FollowRangeRemoval(int position, bool range_was_used);

  bool Edit(ObjectEditor& editor) override { return EditProperties(editor); }
  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;

 private:
  void SetCode(ComponentCode code);
  void SyncDetails();
};

}  // namespace dravex
