#pragma once

#include <vector>

#include <QAbstractTableModel>
#include <QMainWindow>

#include "database/database_windows.h"
#include "database/kmr_db_viewer.h"
#include "propertyui/ui/dialogs/kmr_status_wnd.h"

class QAction;
class QLabel;
class QTableView;

namespace dravex {

// The viewer's rows for a table view.
class ViewerRowsModel final : public QAbstractTableModel {
 public:
  explicit ViewerRowsModel(const CKmrDbViewer& viewer) : viewer_(viewer) {}

  int rowCount(const QModelIndex& parent) const override;
  int columnCount(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void Reset();
  void Inserted(int row);
  void Removed(int row);

 private:
  const CKmrDbViewer& viewer_;
};

// "Database Viewer for ...": a window of its own beside the main window, with the viewer's
// toolbar above its records.
class DbViewerWindow final : public QMainWindow, public ViewerWindow {
 public:
  explicit DbViewerWindow(CKmrDbViewer& viewer);

  void Show(bool show) override;
  bool IsShown() const override { return isVisible(); }
  void Rebuild() override;
  void RowInserted(int index) override;
  void RowRemoved(int index) override;
  void RowsRemoved() override;
  void ScrollToRow(int index) override;
  void ShowProgress(const std::string& text) override;

  QTableView& table() const { return *table_; }
  QAction* ActionFor(ViewerCommand command) const;
  void UpdateCommands();

 private:
  std::vector<int> SelectedRows() const;
  void Run(ViewerCommand command);
  void PlaceBesideParent();
  void SizeColumns();

  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;

  CKmrDbViewer& viewer_;
  ViewerRowsModel rows_;
  QTableView* table_;
  std::vector<std::pair<ViewerCommand, QAction*>> actions_;
  // Long reads and deletes show their progress here, centred on the viewer.
  CKmrStatusWnd status_{this};
  bool placed_ = false;
};

}  // namespace dravex
