#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "propertyui/rows/button_rows.h"
#include "propertyui/rows/choice_rows.h"
#include "propertyui/rows/typed_rows.h"

namespace dravex {

// What shows a grid.
class PropertyGridView {
 public:
  virtual ~PropertyGridView() = default;

  virtual void RowsReplaced() = 0;
  virtual void RowChanged(const CPropertyItem& row) = 0;
};

// The rows of a property page: added in display order, found again by their caption, and checked
// all at once.
class CPropertyGridCtrl {
 public:
  using RowHandler = std::function<void(CPropertyItem&)>;

  CPropertyGridCtrl() = default;
  CPropertyGridCtrl(const CPropertyGridCtrl&) = delete;
  CPropertyGridCtrl& operator=(const CPropertyGridCtrl&) = delete;
  virtual ~CPropertyGridCtrl() = default;

  // A row lives as long as the grid, even when it has been removed.
  CTextPropertyItem& AddTextRow(std::string_view caption, std::string_view description,
                                std::string_view text, bool multi_line = false,
                                bool enabled = true);
  CPropertyComboItem& AddChoiceRow(std::string_view caption, std::string_view description,
                                   std::string_view selected, std::vector<std::string> entries);
  CPropertyComboItem& AddChoiceRowByIndex(std::string_view caption, std::string_view description,
                                          int selected, std::vector<std::string> entries);
  CPropertyComboItem& AddIntChoiceRow(std::string_view caption, std::string_view description,
                                      int value, int first, int last, int step = 1);
  CBoolPropertyItem& AddBoolRow(std::string_view caption, std::string_view description, bool state,
                                std::string_view check_text = kDefaultCheckText);
  // `show_range` appends the limits to the description, unless they are the kNo... ones.
  CIntPropertyItem& AddIntRow(std::string_view caption, std::string_view description, int value,
                              int minimum, int maximum, bool show_range = true);
  CNumberPropertyItem& AddRealRow(std::string_view caption, std::string_view description,
                                  double value, double minimum, double maximum, int precision = 2,
                                  bool show_range = true);
  CColorPropertyItem& AddColorRow(std::string_view caption, std::string_view description,
                                  Color color);
  CButtonPropertyItem& AddButtonRow(std::string_view caption, std::string_view description,
                                    std::string_view button_text, std::function<void()> action);
  CHeadingPropertyItem& AddHeadingRow(std::string_view caption = {},
                                      std::string_view description = {});
  CFilePropertyItem& AddPathRow(std::string_view caption, std::string_view file,
                                std::string_view folder, PathMode mode,
                                std::string_view filter = {}, std::string_view button_text = {});

  // Each reads the first row with the caption. A row that is missing, or of another kind, gives -1
  // for an integer, a real or an index, and otherwise zero or the empty text.
  std::string GetTextRow(std::string_view caption);
  std::string GetChoiceRowText(std::string_view caption);
  int GetChoiceRowIndex(std::string_view caption);
  int GetIntChoiceRow(std::string_view caption);
  bool GetBoolRow(std::string_view caption);
  int GetIntRow(std::string_view caption);
  double GetRealRow(std::string_view caption);
  Color GetColorRow(std::string_view caption);
  std::string GetPathRow(std::string_view caption);  // The folder, in either mode.

  CPropertyItem* FindRow(std::string_view caption) const;
  template <class Row>
  Row* FindRowOf(std::string_view caption) const {
    return dynamic_cast<Row*>(FindRow(caption));
  }
  const std::vector<std::unique_ptr<CPropertyItem>>& rows() const { return rows_; }

  // Handlers go with the rows, so an object sets them each time it fills the page.
  // A row counts as edited when its check box is clicked or an entry of its list is chosen.
  void WhenRowEdited(RowHandler handler) { edited_handlers_.push_back(std::move(handler)); }

  // Reads every editor back. False when values had to be corrected; error_lines() lists them.
  bool ValidateAll();
  const std::vector<std::string>& error_lines() const { return error_lines_; }
  // Puts every value into its editor.
  void CommitAll();

  int ChangedCount() const;
  bool IsModified() const;

  void SelectRow(int index);
  int current_index() const { return current_index_; }
  CPropertyItem* current_row() const;

  // Gives the rows their editors, and takes them away again.
  void Fill();
  void CloseEditors();
  void RemoveAllRows();

  void SetView(PropertyGridView* view) { view_ = view; }
  void RowChanged(const CPropertyItem& row);
  void RowEdited(CPropertyItem& row);

 protected:
  // Called when the edited object has had its say on an edit or a button press.
  virtual void AfterRowHandler() {}

 private:
  template <class Row, class... Arguments>
  Row& Add(Arguments&&... arguments);

  std::vector<std::unique_ptr<CPropertyItem>> rows_;
  // A row's own handler may refill the page, so removed rows cannot be destroyed at once.
  std::vector<std::unique_ptr<CPropertyItem>> removed_rows_;
  std::vector<RowHandler> edited_handlers_;
  std::vector<std::string> error_lines_;
  int current_index_ = -1;
  PropertyGridView* view_ = nullptr;
};

}  // namespace dravex
