#pragma once

#include <QDialog>

#include "datafiles/selection/file_browser.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QSplitter;

namespace dravex {

class SmartListView;

// The window of the file dialog: the files on the left, the folder tree on the right.
class FileDialogWindow final : public QDialog {
 public:
  explicit FileDialogWindow(FileBrowser& browser);

  void accept() override;
  QSize sizeHint() const override;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

  QWidget* MakeFilePane();
  QWidget* MakeFolderPane();
  void BuildButtons(QBoxLayout& layout);
  void FollowList();
  void ShowFolder();

  FileBrowser& browser_;
  FileDialogMode mode_;
  SmartListView* list_;
  QSplitter* splitter_;
  QLabel* folder_;
  QLineEdit* name_ = nullptr;
  QWidget* first_focus_ = nullptr;
};

class QtFileDialogRunner final : public FileDialogRunner {
 public:
  bool Run(FileBrowser& browser) override;
};

}  // namespace dravex
