/*
 * Puts a QDialog in front of a CSmartListDlg, and overrides accept so that confirming passes
 * through this class first.
 */
#pragma once

#include <utility>
#include <vector>

#include <QDialog>

#include "propertyui/lists/smart_list_dlg.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dravex {

class SmartListView;

// The window of a child-list dialog.
class ChildListWindow final : public QDialog {
 public:
  explicit ChildListWindow(CSmartListDlg& dialog);

  void accept() override;

 private:
  using Command = CSmartListDlg::Command;

  void BuildSourcePane(QBoxLayout& layout);
  void BuildMainPane(QBoxLayout& layout);
  void BuildSideButtons(QBoxLayout& layout);
  // Null when the dialog does not offer the command.
  QPushButton* AddCommand(QBoxLayout& layout, Command command, const QString& text);

  void Execute(Command command);
  void Update();

  // Held by reference and not owned: the dialog has to outlive this window, as it does in
  // QtObjectEditor::Run, where the window is a local.
  CSmartListDlg& dialog_;
  SmartListView* list_;
  QLineEdit* name_;
  QLineEdit* description_;
  QLabel* count_;
  std::vector<std::pair<Command, QPushButton*>> buttons_;
};

}  // namespace dravex
