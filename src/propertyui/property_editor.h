#pragma once

#include "objectmodel/tree/object_editor.h"

namespace dravex {

// The course of an edit, from filling a dialog to applying it. A subclass supplies the user.
class PropertyEditor : public ObjectEditor {
 public:
  bool ShowProperties(CDumbObject& object) final;
  bool ShowChildList(CSmartObject& object, const ChildListOptions& options) final;
};

}  // namespace dravex
