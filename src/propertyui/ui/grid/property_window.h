#pragma once

#include <QDialog>

#include "propertyui/pages/edit_property_dlg.h"
#include "propertyui/pages/edit_property_tree_dlg.h"

class QPushButton;
class QVBoxLayout;

namespace dravex {

class PropertyTable;

// The window of a property page or a property tree. It keeps the size that the user gives it.
class PropertyWindow final : public QDialog {
 public:
  explicit PropertyWindow(CEditPropertyDlg& page);
  explicit PropertyWindow(CEditPropertyTreeDlg& pages);

  void accept() override;
  void reject() override;
  void done(int result) override;

 private:
  void showEvent(QShowEvent* event) override;

  // Returns the column of buttons.
  QVBoxLayout& Build(QWidget* content);

  CEditPropertyDlgBase& page_;
  PropertyTable* table_;
  QPushButton* cancel_ = nullptr;
  QSize opening_size_;
};

}  // namespace dravex
