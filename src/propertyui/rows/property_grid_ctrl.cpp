/*
 * Holds the rows of a page and carries values between the edited object and the view. Rows are
 * appended in display order, Fill opens their editors, and the getters find a row by caption and
 * read it. ValidateAll reads the whole page back before it is confirmed. A user's edit arrives at
 * RowEdited, which runs the object's handlers and then AfterRowHandler. Since a handler may refill
 * the page while its own row is still in use, removed rows are kept until the grid is destroyed.
 */
#include "propertyui/rows/property_grid_ctrl.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

// The handlers are copied because one of them may refill the page, which replaces them all.
void CallEach(const std::vector<CPropertyGridCtrl::RowHandler>& handlers, CPropertyItem* row) {
  if (!row) return;
  for (const auto& handler : std::vector(handlers)) handler(*row);
}

}  // namespace

template <class Row, class... Arguments>
Row& CPropertyGridCtrl::Add(Arguments&&... arguments) {
  auto row = std::make_unique<Row>(std::forward<Arguments>(arguments)...);
  // The reference is taken before the pointer moves into the vector. It stays valid when the
  // vector grows or the row is removed, because the row itself stays where it was allocated.
  Row& added = *row;
  rows_.push_back(std::move(row));
  return added;
}

CTextPropertyItem& CPropertyGridCtrl::AddTextRow(std::string_view caption,
                                                 std::string_view description,
                                                 std::string_view text, bool multi_line,
                                                 bool enabled) {
  auto& row = Add<CTextPropertyItem>(caption, description, text, multi_line);
  row.Enable(enabled);
  return row;
}

CPropertyComboItem& CPropertyGridCtrl::AddChoiceRow(std::string_view caption,
                                                    std::string_view description,
                                                    std::string_view selected,
                                                    std::vector<std::string> entries) {
  auto& row = Add<CPropertyComboItem>(caption, description, std::move(entries));
  // The text need not be among the entries; the row then shows no selection but keeps the text.
  row.SetText(selected);
  return row;
}

CPropertyComboItem& CPropertyGridCtrl::AddChoiceRowByIndex(std::string_view caption,
                                                           std::string_view description,
                                                           int selected,
                                                           std::vector<std::string> entries) {
  auto& row = Add<CPropertyComboItem>(caption, description, std::move(entries));
  // SetIndex leaves the text empty, so the row is known by position alone until it is read back.
  // This keeps entries with equal texts apart.
  row.SetIndex(selected);
  return row;
}

CPropertyComboItem& CPropertyGridCtrl::AddIntChoiceRow(std::string_view caption,
                                                       std::string_view description, int value,
                                                       int first, int last, int step) {
  std::vector<std::string> entries;
  // The 64-bit counter can step past the largest int, so the loop ends even when last is that
  // value. A step below 1 counts as 1. From 0 to 10 by 4 the entries are 0, 4 and 8; if first is
  // above last there are none.
  for (std::int64_t number = first; number <= last; number += std::max(step, 1)) {
    entries.push_back(Format("%d", number));
  }
  // A value between the steps, such as 5 among 0, 4 and 8, selects no entry but is still kept as
  // the row's text.
  return AddChoiceRow(caption, description, Format("%d", value), std::move(entries));
}

CBoolPropertyItem& CPropertyGridCtrl::AddBoolRow(std::string_view caption,
                                                 std::string_view description, bool state,
                                                 std::string_view check_text) {
  return Add<CBoolPropertyItem>(caption, description, state, check_text);
}

CIntPropertyItem& CPropertyGridCtrl::AddIntRow(std::string_view caption,
                                               std::string_view description, int value, int minimum,
                                               int maximum, bool show_range) {
  // The range is hidden only when both limits are open. A minimum of 0 with kNoIntMaximum still
  // counts as a range and is shown if show_range is set.
  const bool unlimited = minimum == kNoIntMinimum && maximum == kNoIntMaximum;
  return Add<CIntPropertyItem>(caption, description, value, minimum, maximum,
                               show_range && !unlimited);
}

CNumberPropertyItem& CPropertyGridCtrl::AddRealRow(std::string_view caption,
                                                   std::string_view description, double value,
                                                   double minimum, double maximum, int precision,
                                                   bool show_range) {
  const bool unlimited = minimum == std::numeric_limits<double>::min() || maximum == kNoRealMaximum;
  return Add<CNumberPropertyItem>(caption, description, value, minimum, maximum, precision,
                                  show_range && !unlimited);
}

CColorPropertyItem& CPropertyGridCtrl::AddColorRow(std::string_view caption,
                                                   std::string_view description, Color color) {
  return Add<CColorPropertyItem>(caption, description, color);
}

CButtonPropertyItem& CPropertyGridCtrl::AddButtonRow(std::string_view caption,
                                                     std::string_view description,
                                                     std::string_view button_text,
                                                     std::function<void()> action) {
  // The wrapper is never empty, so a press reaches AfterRowHandler even when no action was given.
  // The action may refill the page, which removes the row that owns this lambda; the captured this
  // can still be used afterwards because removed rows are not destroyed.
  return Add<CButtonPropertyItem>(caption, description, button_text,
                                  [this, action = std::move(action)] {
                                    if (action) action();
                                    AfterRowHandler();
                                  });
}

CHeadingPropertyItem& CPropertyGridCtrl::AddHeadingRow(std::string_view caption,
                                                       std::string_view description) {
  return Add<CHeadingPropertyItem>(caption, description);
}

CFilePropertyItem& CPropertyGridCtrl::AddPathRow(std::string_view caption, std::string_view file,
                                                 std::string_view folder, PathMode mode,
                                                 std::string_view filter,
                                                 std::string_view button_text) {
  return Add<CFilePropertyItem>(caption, file, folder, mode, filter, button_text);
}

std::string CPropertyGridCtrl::GetTextRow(std::string_view caption) {
  auto* row = FindRowOf<CTextPropertyItem>(caption);
  return row ? row->GetValue() : std::string();
}

std::string CPropertyGridCtrl::GetChoiceRowText(std::string_view caption) {
  auto* row = FindRowOf<CPropertyComboItem>(caption);
  // GetValue reads the editor back into the row first, which is why the getters are not const.
  return row ? row->GetValue() : std::string();
}

int CPropertyGridCtrl::GetChoiceRowIndex(std::string_view caption) {
  auto* row = FindRowOf<CPropertyComboItem>(caption);
  return row ? row->GetIndex() : -1;
}

int CPropertyGridCtrl::GetIntChoiceRow(std::string_view caption) {
  // The chosen text is parsed, not the position: picking the last of 0, 4 and 8 gives 8, not 2.
  return StrToInt(GetChoiceRowText(caption));
}

bool CPropertyGridCtrl::GetBoolRow(std::string_view caption) {
  auto* row = FindRowOf<CBoolPropertyItem>(caption);
  return row && row->GetValue();
}

int CPropertyGridCtrl::GetIntRow(std::string_view caption) {
  auto* row = FindRowOf<CIntPropertyItem>(caption);
  // A row whose value is -1 gives the same result as a missing one. Where that matters, use
  // FindRowOf to tell them apart.
  return row ? row->GetValue() : -1;
}

double CPropertyGridCtrl::GetRealRow(std::string_view caption) {
  auto* row = FindRowOf<CNumberPropertyItem>(caption);
  return row ? row->GetValue() : -1.0;
}

Color CPropertyGridCtrl::GetColorRow(std::string_view caption) {
  auto* row = FindRowOf<CColorPropertyItem>(caption);
  return row ? row->GetValue() : kBlack;
}

std::string CPropertyGridCtrl::GetPathRow(std::string_view caption) {
  auto* row = FindRowOf<CFilePropertyItem>(caption);
  // In file mode the file's name is not part of this result; the row's own GetValue returns it.
  return row ? row->GetFolder() : std::string();
}

CPropertyItem* CPropertyGridCtrl::FindRow(std::string_view caption) const {
  // With duplicate captions the first row hides the later ones. FindRowOf casts just this match,
  // so it gives null if the first row is of another kind, even when a later one would fit.
  const auto found = std::ranges::find(rows_, caption, &CPropertyItem::caption);
  return found == rows_.end() ? nullptr : found->get();
}

bool CPropertyGridCtrl::ValidateAll() {
  // The list describes the latest check alone, so lines from an earlier attempt must go.
  error_lines_.clear();
  for (const auto& row : rows_) {
    // The loop does not stop at a failure, so the rows after it are read back too and one report
    // can cover the whole page.
    if (!row->ReadBack()) error_lines_.push_back(row->caption() + ": " + row->GetErrorText());
  }
  return error_lines_.empty();
}

void CPropertyGridCtrl::CommitAll() {
  for (const auto& row : rows_) row->CommitValue();
}

int CPropertyGridCtrl::ChangedCount() const {
  return static_cast<int>(std::ranges::count_if(rows_, &CPropertyItem::changed));
}

bool CPropertyGridCtrl::IsModified() const {
  return std::ranges::any_of(rows_, &CPropertyItem::IsModified);
}

void CPropertyGridCtrl::SelectRow(int index) { current_index_ = index; }

CPropertyItem* CPropertyGridCtrl::current_row() const {
  // SelectRow stores any index unchecked, so the range is tested here. Both -1 and an index beyond
  // the last row give null.
  return IsIndexOf(rows_, current_index_) ? rows_[current_index_].get() : nullptr;
}

void CPropertyGridCtrl::Fill() {
  // An old index could point at a different row after a refill, so the selection is dropped.
  // Callers select a row after Fill, not before.
  current_index_ = -1;
  for (const auto& row : rows_) row->OpenEditor(*this);
  // The view is told last, when the new rows already have their editors. RemoveAllRows does not
  // notify it, so removing rows has to be followed by Fill for the view to hear of it.
  if (view_) view_->RowsReplaced();
}

void CPropertyGridCtrl::CloseEditors() {
  for (const auto& row : rows_) row->CloseEditor();
}

void CPropertyGridCtrl::RemoveAllRows() {
  // The editors are closed while the rows are still listed, since CloseEditors walks rows_.
  CloseEditors();
  std::ranges::move(rows_, std::back_inserter(removed_rows_));
  // Moving the pointers out leaves null ones behind, which the other loops would dereference, so
  // the list is emptied at once.
  rows_.clear();
  // The handlers belong to the old page. Keeping them would make an edit call them again beside
  // those that the next fill adds.
  edited_handlers_.clear();
  current_index_ = -1;
}

void CPropertyGridCtrl::RowChanged(const CPropertyItem& row) {
  if (view_) view_->RowChanged(row);
}

void CPropertyGridCtrl::RowEdited(CPropertyItem& row) {
  // A handler may remove this row or replace the handlers. The row stays alive in removed_rows_,
  // and CallEach works on its own copy of the list, so the remaining handlers still run.
  CallEach(edited_handlers_, &row);
  // This comes after the handlers so that a property tree synchronizes with what they have
  // changed.
  AfterRowHandler();
}

}  // namespace dravex
