#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/smart_database.h"

namespace dravex {

class DatabaseWindows;
class ViewerWindow;

// The viewer's commands. The numbers are those of its toolbar.
enum class ViewerCommand {
  kAddRecord = 40101,
  kDeleteRecord = 40102,
  kReplaceRecord = 40103,
  kEditProperties = 40104,
  kBackup = 40105,
  kEditMap = 40107,
  kActivation = 40108,
  kDeleteAllRecords = 40109,
};

struct ViewerCommandInfo {
  ViewerCommand id;
  std::string_view tip;
  std::string_view prompt;
  std::string_view icon;
};

// The toolbar from left to right; a group ends before each separator.
std::span<const std::vector<ViewerCommandInfo>> ViewerToolbar();

// The records of one database in a list, one row per record and one column per field, and the
// commands that change them. The database keeps it in step with its file; a ViewerWindow shows it.
class CKmrDbViewer {
 public:
  struct Row {
    std::string id;  // The row's number when it was inserted; deletes do not renumber.
    RecordRow cells;
    int cut = -1;  // The cell whose value may have been cut off, or -1.
  };
  struct Column {
    std::string title;
    int width = -1;  // In pixels; -1 for the title's width with room to spare.
  };

  // Without windows the viewer has no window, but works the same.
  CKmrDbViewer(CSmartDatabase& owner, DatabaseWindows* windows);
  ~CKmrDbViewer();
  CKmrDbViewer(const CKmrDbViewer&) = delete;
  CKmrDbViewer& operator=(const CKmrDbViewer&) = delete;

  CSmartDatabase* owner() const { return owner_.get(); }
  // The database has let go of the viewer, which only waits to be destroyed.
  void Detach();

  void Show(bool show);
  bool IsShown() const;
  std::string Title() const;
  int FontSize() const;

  const std::vector<Column>& columns() const { return columns_; }
  const std::vector<Row>& rows() const { return rows_; }
  // A cell's text as the list shows it: a value that may have been cut off is marked.
  std::string CellText(int row, int cell) const;
  static constexpr std::string_view kCutMark = " (cut?)";

  // A map without fields gives the one column "No fields defined".
  void SetColumns(const CKmrRecordDefinition* map);
  // All rows from the file, which is read once. Returns the number of rows.
  int Reload();
  bool InsertRow(int index, const RecordRow& values);
  void AppendRow(const RecordRow& values, bool scroll);
  bool DeleteRow(int index);
  void DeleteAllRows();
  bool ReplaceRow(int index, const RecordRow& values);
  // The database stored a record at `index`: a row when the rows are the file's, else all rows
  // read again, since another program added records or the database attached another file.
  void RecordAppended(int index, const RecordRow& values);
  // The rows may no longer be the file's: the database attached its file again.
  void Invalidate() { stale_ = true; }
  // Reads all rows again when they may no longer be the file's, unless they are being read.
  void Refresh();

  // The selection is the rows' positions, in ascending order.
  bool IsEnabled(ViewerCommand command, std::span<const int> selection) const;
  bool IsChecked(ViewerCommand command) const;
  void Execute(ViewerCommand command, std::span<const int> selection);
  // The user closed the window.
  void OnWindowClosed();

 private:
  // The rows of the records as read, with the values that may have been cut off marked.
  void TakeRows(std::vector<RecordRow>& records);
  // Reads the file again, and when it holds other records than the rows show, the rows become
  // the file as it is. Returns whether the file could be read.
  bool CatchUp();
  // The positions in the file of the chosen rows, matched by what they hold, once the rows are
  // the file's. A row that the file no longer holds is told, with what was not done; then nothing.
  std::optional<std::vector<int>> Locate(std::span<const int> selection, std::string_view not_done);
  // All rows read again when they cannot be the file's.
  void KeepInStep();
  void DeleteSelected(std::span<const int> selection);
  void ReplaceSelected(std::span<const int> selection);
  void DeleteAll();
  void BackUp();
  void Progress(const std::string& text) const;

  WeakRef<CSmartDatabase> owner_;
  DatabaseWindows* windows_;
  std::unique_ptr<ViewerWindow> window_;
  std::vector<Column> columns_;
  std::vector<Row> rows_;
  bool has_fields_ = false;
  bool stale_ = false;
  bool reloading_ = false;
};

}  // namespace dravex
