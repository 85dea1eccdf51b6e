/*
 * Couples a QTreeWidget to a CObjectTreeCtrl both ways: the Mirror methods copy the control's
 * items into the widget, and the Report methods send the user's actions back.
 */
#pragma once

#include <QTreeWidget>

#include "propertyui/lists/object_tree_ctrl.h"

namespace dravex {

// Shows a tree control, and tells it what the user selects and opens.
class ObjectTreeView final : public QTreeWidget {
 public:
  explicit ObjectTreeView(CObjectTreeCtrl& tree);
  ~ObjectTreeView() override;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint) override;

 private:
  void mousePressEvent(QMouseEvent* event) override;
  // Left empty on purpose of behaviour: the base class would go on selecting items while the mouse
  // moves with the button held.
  void mouseMoveEvent(QMouseEvent* /*event*/) override {}
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

  void ShowStartOf(const QModelIndex& index);
  void Mirror();
  void MirrorChildren(const TreeItem& item, QTreeWidgetItem& shown);
  void MirrorItem(const TreeItem& item, QTreeWidgetItem& shown);
  void ReportSelection();
  void ReportExpansion(const QTreeWidgetItem& shown, bool expanded);

  CObjectTreeCtrl& tree_;
  // Not owned; found by MirrorItem during a pass and used at the end of Mirror.
  QTreeWidgetItem* selected_ = nullptr;
  bool mirroring_ = false;
};

}  // namespace dravex
