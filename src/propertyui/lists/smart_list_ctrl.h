#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "objectmodel/tree/smart_object.h"

namespace dravex {

// A table of one container's visible children, by the container's display columns, with the
// selection and the current row. SmartListView shows it.
class CSmartListCtrl {
 public:
  struct Options {
    bool editable_labels = true;
    bool sortable = false;
    bool case_insensitive_sort = false;  // Leading numbers count as text: "10" before "2".
    bool single_selection = false;
    bool small_images = false;
    bool show_images = true;
    bool delete_last_child = false;  // Without it, the first row cannot be deleted.
    bool drag_enabled = false;
    int column_limit = 0;  // 0 for all.
  };

  struct Row {
    WeakRef<CDumbObject> child;
    std::vector<std::string> cells;
    std::string_view icon;
    bool selected = false;
  };

  enum class Change { kRows, kCells, kSelection };

  explicit CSmartListCtrl(const Options& options) : options_(options) {}

  const Options& options() const { return options_; }
  void SetDeleteLastChild(bool allowed) { options_.delete_last_child = allowed; }

  // Lists the children of `container`, or nothing, with no row selected.
  void Show(CSmartObject* container);
  // Lists them again. The first selected position stays selected.
  void Refill();

  const std::vector<DisplayColumn>& columns() const { return columns_; }
  const std::vector<Row>& rows() const { return rows_; }
  int GetItemCount() const;
  CDumbObject* GetChild(int row) const;  // Null outside the list.
  std::string GetLabel(int row) const;   // Empty outside the list.
  // The first row with this label, or else one that differs in case only; -1 for none.
  int FindItem(std::string_view label) const;
  int ImageSize() const;  // In pixels; 0 without images.

  std::vector<int> GetSelectedRows() const;
  // The selected row that the user came to last; -1 without a selection.
  int current_row() const { return current_row_; }
  // Positions outside the list are ignored.
  void SetSelection(const std::vector<int>& rows, int current = -1);
  void SelectItem(int row) { SetSelection({row}); }

  int sort_column() const { return sort_column_; }
  void SortByColumn(int column);

  // Stores the text in the first column's property, unless it is empty or the child refuses it.
  void EditLabel(int row, const std::string& text);

  bool IsItemDeletable(int row) const;
  // Tells the user of each row that has to stay.
  void DeleteSelected();
  // The row, which stays selected, changes places with its neighbour.
  void MoveItemUp(int row) { MoveItem(row, row - 1); }
  void MoveItemDown(int row) { MoveItem(row, row + 1); }

  void SetObserver(std::function<void(Change)> observer) { observer_ = std::move(observer); }

 private:
  void InsertColumns();
  void InsertRows();
  Row MakeRow(CDumbObject& child) const;
  void Sort();
  void MoveItem(int from, int to);
  void Report(Change change) const;

  Options options_;
  WeakRef<CSmartObject> container_;
  std::vector<DisplayColumn> columns_;
  std::vector<Row> rows_;
  int current_row_ = -1;
  int sort_column_ = 0;
  std::function<void(Change)> observer_;
};

}  // namespace dravex
