#include "propertyui/lists/smart_list_ctrl.h"

#include <algorithm>
#include <cmath>

#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "propertyui/lists/object_display.h"

namespace dravex {
namespace {

// The values of "ImageSize".
constexpr int kLargeImages = 1;
constexpr int kNoImages = 2;

constexpr int kLargeImagePixels = 32;
constexpr int kSmallImagePixels = 16;

std::string CellText(const CDumbObject& object, const std::string& property) {
  const CSmartObject* container = object.AsContainer();
  const CKmrVariant* value =
      container ? container->FindPropertyRecursive(property) : object.Find(property);
  return value ? value->Format() : std::string();
}

// Values of different kinds cannot be compared, so each kind sorts by itself, in this order.
enum class SortKind { kNumber, kText, kOther };

struct SortKey {
  SortKind kind = SortKind::kOther;
  double number = 0.0;
  std::string text;
  std::size_t row = 0;
};

SortKey MakeSortKey(const CKmrVariant* value, std::size_t row) {
  using Type = CKmrVariant::Type;
  const Type type = value ? value->GetType() : Type::kEmpty;
  if (type == Type::kText) return {SortKind::kText, 0.0, value->GetString(), row};
  if (type == Type::kInt) return {SortKind::kNumber, 1.0 * value->GetInt(), {}, row};
  if (type == Type::kDouble && !std::isnan(value->GetDouble())) {
    return {SortKind::kNumber, value->GetDouble(), {}, row};
  }
  return {.row = row};
}

bool SortsBefore(const SortKey& a, const SortKey& b, bool plain_text) {
  if (a.kind != b.kind) return a.kind < b.kind;
  if (a.kind != SortKind::kText) return a.number < b.number;
  return (plain_text ? CompareNoCase(a.text, b.text) : CompareNames(a.text, b.text)) < 0;
}

}  // namespace

void CSmartListCtrl::Show(CSmartObject* container) {
  container_ = container;
  rows_.clear();
  Refill();
}

void CSmartListCtrl::Refill() {
  const WaitCursor wait;
  const std::vector<int> selected = GetSelectedRows();
  InsertColumns();
  InsertRows();
  if (options_.sortable) Sort();
  current_row_ = !selected.empty() && IsIndexOf(rows_, selected.front()) ? selected.front() : -1;
  if (current_row_ >= 0) rows_[current_row_].selected = true;
  Report(Change::kRows);
}

void CSmartListCtrl::InsertColumns() {
  columns_ = container_ ? container_->GetColumns() : std::vector<DisplayColumn>();
  if (options_.column_limit > 0 && SizeOf(columns_) > options_.column_limit) {
    columns_.resize(options_.column_limit);
  }
}

void CSmartListCtrl::InsertRows() {
  rows_.clear();
  if (!container_ || columns_.empty()) return;
  for (CDumbObject* child : VisibleChildren(*container_.get())) rows_.push_back(MakeRow(*child));
}

CSmartListCtrl::Row CSmartListCtrl::MakeRow(CDumbObject& child) const {
  const CDumbObject& real = child.FindLinkRoot();
  Row row{.child = &child, .icon = ObjectIcon(real)};
  for (const DisplayColumn& column : columns_) row.cells.push_back(CellText(real, column.property));
  return row;
}

int CSmartListCtrl::GetItemCount() const { return SizeOf(rows_); }

CDumbObject* CSmartListCtrl::GetChild(int row) const {
  return IsIndexOf(rows_, row) ? rows_[row].child.get() : nullptr;
}

std::string CSmartListCtrl::GetLabel(int row) const {
  return IsIndexOf(rows_, row) ? rows_[row].cells.front() : std::string();
}

int CSmartListCtrl::FindItem(std::string_view label) const {
  auto found = std::ranges::find_if(rows_, [&](auto& row) { return row.cells.front() == label; });
  if (found == rows_.end()) {
    found = std::ranges::find_if(rows_,
                                 [&](auto& row) { return EqualsNoCase(row.cells.front(), label); });
  }
  return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

int CSmartListCtrl::ImageSize() const {
  if (!container_ || !options_.show_images) return 0;
  const int wanted = container_->GetIntProperty(property::kImageSize, kLargeImages);
  if (wanted == kNoImages) return 0;
  return wanted == kLargeImages && !options_.small_images ? kLargeImagePixels : kSmallImagePixels;
}

std::vector<int> CSmartListCtrl::GetSelectedRows() const {
  std::vector<int> selected;
  for (int row = 0; row < SizeOf(rows_); ++row) {
    if (rows_[row].selected) selected.push_back(row);
  }
  return selected;
}

void CSmartListCtrl::SetSelection(const std::vector<int>& rows, int current) {
  for (Row& row : rows_) row.selected = false;
  current_row_ = -1;
  for (const int row : rows) {
    if (!IsIndexOf(rows_, row)) continue;
    rows_[row].selected = true;
    current_row_ = row;
    if (options_.single_selection) break;
  }
  if (IsIndexOf(rows_, current) && rows_[current].selected) current_row_ = current;
  Report(Change::kSelection);
}

void CSmartListCtrl::SortByColumn(int column) {
  if (!options_.sortable) return;
  const CDumbObject* current = GetChild(current_row_);
  sort_column_ = column;
  Sort();
  for (int row = 0; current && row < SizeOf(rows_); ++row) {
    if (GetChild(row) == current) current_row_ = row;
  }
  Report(Change::kRows);
}

void CSmartListCtrl::Sort() {
  if (!IsIndexOf(columns_, sort_column_)) return;
  std::vector<SortKey> keys;
  keys.reserve(rows_.size());
  for (const Row& row : rows_) {
    const std::string& property = columns_[sort_column_].property;
    keys.push_back(MakeSortKey(row.child ? row.child->Find(property) : nullptr, keys.size()));
  }
  std::ranges::stable_sort(keys, [this](const SortKey& a, const SortKey& b) {
    return SortsBefore(a, b, options_.case_insensitive_sort);
  });

  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  for (const SortKey& key : keys) sorted.push_back(std::move(rows_[key.row]));
  rows_ = std::move(sorted);
}

void CSmartListCtrl::EditLabel(int row, const std::string& text) {
  CDumbObject* child = GetChild(row);
  if (!child || text.empty() || text == GetLabel(row)) return;
  const std::string property = columns_.front().property;
  if (property == property::kName) {
    if (!child->AcceptRename(text)) return;
    child->SetName(text);
  } else if (property == property::kDescription) {
    child->SetDescription(text);
  } else {
    child->SetString(property, text);
  }
  // Other cells may follow from the label.
  rows_[row].cells = MakeRow(*child).cells;
  rows_[row].cells.front() = text;
  Report(Change::kCells);
}

bool CSmartListCtrl::IsItemDeletable(int row) const {
  const CDumbObject* child = GetChild(row);
  // Otherwise the first child stays, so that there is always one to copy.
  return child && (options_.delete_last_child || row > 0) &&
         child->GetFlagProperty(property::kUserDeletable, true);
}

void CSmartListCtrl::DeleteSelected() {
  const std::vector<int> selected = GetSelectedRows();
  for (auto row = selected.rbegin(); row != selected.rend(); ++row) {
    if (IsItemDeletable(*row)) {
      container_->RemoveChild(*GetChild(*row));
    } else {
      Host().prompts.Tell({.text = Format("List item %d is not deletable.\n", *row + 1)});
    }
  }
  Refill();
}

void CSmartListCtrl::MoveItem(int from, int to) {
  const CDumbObject* moved = GetChild(from);
  const CDumbObject* neighbour = GetChild(to);
  if (!moved || !neighbour) return;
  container_->MoveChild(container_->IndexOfChild(*moved), container_->IndexOfChild(*neighbour));
  std::swap(rows_[from], rows_[to]);
  Report(Change::kCells);
  SelectItem(to);
}

void CSmartListCtrl::Report(Change change) const {
  if (observer_) observer_(change);
}

}  // namespace dravex
