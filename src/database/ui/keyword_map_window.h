/*
 * Presents a keyword map in a Qt dialog, working on a CKeywordMapDlg that it refers to but does
 * not own. Three tree widgets hold what is listed, and the accessors hand them out by reference,
 * so a caller works on the live widgets and not on copies.
 */
#pragma once

#include <vector>

#include <QDialog>

#include "database/keyword_map_dlg.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace dravex {

// The window of "Edit Keyword Map": keyword groups, their keywords, the database's fields.
class KeywordMapWindow final : public QDialog {
 public:
  explicit KeywordMapWindow(CKeywordMapDlg& dialog);

  void accept() override;
  // Keywords dragged from their list onto the fields are added.
  bool eventFilter(QObject* watched, QEvent* event) override;

  QTreeWidget& groups() const { return *groups_; }
  QTreeWidget& keywords() const { return *keywords_; }
  QTreeWidget& fields() const { return *fields_; }

 private:
  QVBoxLayout* MakeButtons();
  QGroupBox* MakeInfoBox();
  void FillGroups();
  void AddGroupItems(QTreeWidgetItem* parent, CSmartObject& group);
  void FillKeywords();
  void FillFields(const std::vector<int>& selected = {});
  void OnFieldRenamed(QTreeWidgetItem* item, int column);
  void AddSelectedKeywords();
  std::vector<int> SelectedKeywords() const;
  std::vector<int> SelectedFields() const;
  void Update();

  // Must outlive the window, which keeps no copy of it.
  CKeywordMapDlg& dialog_;
  // These have no initialiser, unlike the buttons below: the constructor must set them before an
  // accessor dereferences one.
  QTreeWidget* groups_;
  QTreeWidget* keywords_;
  QTreeWidget* fields_;
  QPushButton* add_ = nullptr;
  QPushButton* replace_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* up_ = nullptr;
  QPushButton* down_ = nullptr;
  QLabel* name_;
  QLabel* field_count_;
  QLabel* limit_;
  QLabel* record_count_;
  bool filling_ = false;
};

}  // namespace dravex
