#pragma once

namespace dravex {

class CDumbObject;
class CSmartObject;

// The dialogs through which tree objects are edited.
class ObjectEditor {
 public:
  virtual ~ObjectEditor() = default;

  // Shows the object's property page, or its property tree when "EditPropertyTree" is set.
  // Returns whether the user confirmed and the object took the values.
  virtual bool ShowProperties(CDumbObject& object) = 0;

  // Shows the list of the object's children. Returns whether it was closed with OK.
  virtual bool ShowChildren(CSmartObject& object) = 0;
};

}  // namespace dravex
