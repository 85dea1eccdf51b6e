#pragma once

#include <QDialog>

#include "objectmodel/tree/dumb_object.h"

class QTreeWidget;

// A developer's look inside a tree object.
namespace dravex {

// An object's identity, link, sizes and properties. Activating a property edits its value.
class CShowPropertiesDlg final : public QDialog {
 public:
  explicit CShowPropertiesDlg(CDumbObject& object);

 private:
  void ListProperties();
  void EditCurrentValue();

  CDumbObject& object_;
  QTreeWidget* list_;
};

// The notification links in which an object takes part.
class CNotificationsDlg final : public QDialog {
 public:
  explicit CNotificationsDlg(const CDumbObject& object);
};

}  // namespace dravex
