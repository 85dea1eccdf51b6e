#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QTableWidget>

#include "propertyui/rows/property_grid_ctrl.h"
#include "propertyui/ui/grid/row_editors.h"

namespace dravex {

// Shows a property grid: names, editors, and descriptions that wrap.
//
// Tab and Shift+Tab go round the editors, and Ctrl+Tab leaves the table. Each editor's accessible
// name is its row's caption.
class PropertyTable final : public QTableWidget, private PropertyGridView {
 public:
  explicit PropertyTable(CPropertyGridCtrl& grid);
  ~PropertyTable() override;

  void WhenRowsReplaced(std::function<void()> handler) { on_replaced_ = std::move(handler); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  void RowsReplaced() override;
  void RowChanged(const CPropertyItem& row) override;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

  void InsertLine(int line, CPropertyItem& row);
  void RefreshLine(int line);
  void SizeColumns();
  int Ems(int count) const;

  bool HandleKey(const QKeyEvent& key);
  // Focuses the first usable editor from `line` on, going round in the direction of `step`.
  void FocusLine(int line, int step);
  void MarkCurrent(int line);
  void LeaveTable(bool forward);

  CPropertyGridCtrl& grid_;
  std::vector<RowEditor> editors_;
  int marked_line_ = -1;
  std::function<void()> on_replaced_;
};

}  // namespace dravex
