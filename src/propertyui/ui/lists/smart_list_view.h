#pragma once

#include <functional>
#include <utility>

#include <QTreeView>

#include "propertyui/lists/smart_list_ctrl.h"

namespace dravex {

// Shows a list control, and tells it what the user selects, sorts and renames.
class SmartListView final : public QTreeView {
 public:
  using Handler = std::function<void()>;

  explicit SmartListView(CSmartListCtrl& list);
  ~SmartListView() override;

  // After the rows or the selection changed, for whatever reason.
  void WhenChanged(Handler handler) { on_changed_ = std::move(handler); }
  // These follow a click on a row, which is selected by then.
  void WhenDoubleClicked(Handler handler) { on_double_click_ = std::move(handler); }
  void WhenRightClicked(Handler handler) { on_right_click_ = std::move(handler); }
  // The selected rows were dragged onto `target`. The list itself moves nothing.
  void WhenDroppedOn(QWidget& target, Handler handler);

  QSize sizeHint() const override;

 private:
  class Model;

  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void startDrag(Qt::DropActions actions) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

  void Mirror(CSmartListCtrl::Change change);
  void MirrorSelection();
  int WantedWidth(int column) const;
  void SizeColumns();
  bool EditNeighbour(int step);
  bool IsOverDropTarget(const QMouseEvent& event) const;

  CSmartListCtrl& list_;
  Model* model_;
  Handler on_changed_;
  Handler on_double_click_;
  Handler on_right_click_;
  Handler on_drop_;
  QWidget* drop_target_ = nullptr;
  bool dragging_ = false;
  bool exchanging_selection_ = false;
};

}  // namespace dravex
