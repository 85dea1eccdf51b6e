#include "database/kmr_db_viewer.h"

#include <algorithm>
#include <utility>

#include "database/database_messages.h"
#include "database/database_properties.h"
#include "database/database_windows.h"
#include "database/held_messages.h"
#include "platform/host/host.h"
#include "platform/scoped_value.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

using enum ViewerCommand;

const std::vector<std::vector<ViewerCommandInfo>> kToolbar = {
    {{kAddRecord, "Add record", "Adds a record to the database with current values",
      "db_add_record"},
     {kDeleteRecord, "Delete record", "Deletes the selected record from the database",
      "db_delete_record"},
     {kReplaceRecord, "Replace record", "Replaces the selected record with current information",
      "db_replace_record"},
     {kDeleteAllRecords, "Delete all records", "Deletes all records in the database",
      "db_delete_all"}},
    {{kActivation, "Activation", "Activate or de-activate this database", "db_activation"},
     {kEditMap, "Edit map", "Edits the keyword-database map", "db_edit_map"},
     {kEditProperties, "Edit properties", "Edit database properties", "db_properties"}},
    {{kBackup, "Backup", "Backup database file", "db_backup"}},
};

constexpr int kProgressSteps = 20;

}  // namespace

std::span<const std::vector<ViewerCommandInfo>> ViewerToolbar() { return kToolbar; }

CKmrDbViewer::CKmrDbViewer(CSmartDatabase& owner, DatabaseWindows* windows)
    : owner_(&owner), windows_(windows) {
  SetColumns(nullptr);
  if (windows_) window_ = windows_->OpenViewer(*this, false);
}

CKmrDbViewer::~CKmrDbViewer() = default;

void CKmrDbViewer::Detach() {
  owner_ = nullptr;
  if (window_) window_->Show(false);
}

void CKmrDbViewer::Show(bool show) {
  if (window_) window_->Show(show);
}

bool CKmrDbViewer::IsShown() const { return window_ && window_->IsShown(); }

std::string CKmrDbViewer::Title() const {
  return "Database Viewer for " + (owner_ ? owner_->database_file() : std::string());
}

int CKmrDbViewer::FontSize() const {
  constexpr int kDefaultSize = 10;
  return owner_ ? owner_->GetIntProperty(db_property::kViewerFontSize, kDefaultSize) : kDefaultSize;
}

void CKmrDbViewer::SetColumns(const CKmrRecordDefinition* map) {
  columns_.clear();
  has_fields_ = map && map->FieldCount() > 0;
  if (!has_fields_) {
    columns_.push_back({"No fields defined"});
  } else {
    columns_.push_back({"Id"});
    for (int index = 0; index < map->FieldCount(); ++index) {
      const CKmrFieldDefinition& field = *map->GetField(index);
      columns_.push_back({field.GetName(), field.DisplayWidth()});
    }
  }
  if (window_) window_->Rebuild();
}

int CKmrDbViewer::Reload() {
  const WaitCursor wait;
  const ScopedValue reloading(reloading_, true);
  rows_.clear();
  if (window_) window_->Rebuild();
  CSmartDatabase* database = owner_.get();
  const bool ready = database && database->EnsureReady();
  stale_ = false;
  // A database switched on without being attached learns its fields only now.
  if (ready && !has_fields_) SetColumns(&database->map_definition());
  if (ready && has_fields_) {
    // The text changes about twenty times, however many records there are.
    const auto progress = [this](int read, int count) {
      // Gone before anything is said of what was read.
      if (read == count) return Progress({});
      if (read % (count / kProgressSteps + 1) == 0) {
        Progress(Format("Reading the database.  %d %% complete...",
                        static_cast<int>(100LL * read / count)));
      }
    };
    if (std::optional<std::vector<RecordRow>> records = database->ReadAllRecords(progress)) {
      // The progress lets events run after the file was read, and a record stored then was
      // appended already: it is newer than those read.
      std::vector<Row> stored_meanwhile = std::exchange(rows_, {});
      TakeRows(*records);
      for (Row& row : stored_meanwhile) {
        rows_.push_back({std::to_string(rows_.size() + 1), std::move(row.cells)});
      }
    } else {
      Progress({});
    }
  }
  if (window_) {
    window_->Rebuild();
    if (!rows_.empty()) window_->ScrollToRow(SizeOf(rows_) - 1);
  }
  return SizeOf(rows_);
}

bool CKmrDbViewer::InsertRow(int index, const RecordRow& values) {
  if (!has_fields_ || index < 0 || index > SizeOf(rows_)) return false;
  RecordRow cells = values;
  cells.resize(columns_.size() - 1);
  rows_.insert(rows_.begin() + index, {Format("%d", index + 1), std::move(cells)});
  if (window_) window_->RowInserted(index);
  return true;
}

void CKmrDbViewer::AppendRow(const RecordRow& values, bool scroll) {
  if (InsertRow(SizeOf(rows_), values) && scroll && window_) {
    window_->ScrollToRow(SizeOf(rows_) - 1);
  }
}

bool CKmrDbViewer::DeleteRow(int index) {
  if (!IsIndexOf(rows_, index)) return false;
  rows_.erase(rows_.begin() + index);
  if (window_) window_->RowRemoved(index);
  return true;
}

void CKmrDbViewer::DeleteAllRows() {
  rows_.clear();
  if (window_) window_->RowsRemoved();
}

bool CKmrDbViewer::ReplaceRow(int index, const RecordRow& values) {
  if (!IsIndexOf(rows_, index)) return false;
  DeleteRow(index);
  return InsertRow(index, values);
}

// While the rows are read, a record stored meanwhile is newer than those read, and goes last.
void CKmrDbViewer::RecordAppended(int index, const RecordRow& values) {
  if (reloading_ || (!stale_ && index == SizeOf(rows_))) return AppendRow(values, true);
  Reload();
}

void CKmrDbViewer::Refresh() {
  if (stale_ && !reloading_) Reload();
}

void CKmrDbViewer::KeepInStep() {
  const CSmartDatabase* database = owner_.get();
  if (database && has_fields_ && (stale_ || SizeOf(rows_) != database->RecordCount())) Reload();
}

bool CKmrDbViewer::CatchUp() {
  CSmartDatabase* database = owner_.get();
  if (!database || !has_fields_) return false;
  std::optional<std::vector<RecordRow>> records = database->ReadAllRecords();
  if (!records) return false;
  const bool same = !stale_ && records->size() == rows_.size() &&
                    std::ranges::equal(*records, rows_, {}, {}, &Row::cells);
  stale_ = false;
  if (same) {
    for (Row& row : rows_) row.cut = -1;
    for (const CSmartDatabase::CutValue& cut : database->cut_values()) {
      rows_[cut.record].cut = cut.field;
    }
    return true;
  }
  TakeRows(*records);
  if (window_) window_->Rebuild();
  return true;
}

void CKmrDbViewer::TakeRows(std::vector<RecordRow>& records) {
  rows_.clear();
  rows_.reserve(records.size());
  for (RecordRow& record : records) {
    rows_.push_back({std::to_string(rows_.size() + 1), std::move(record)});
  }
  if (const CSmartDatabase* database = owner_.get()) {
    for (const CSmartDatabase::CutValue& cut : database->cut_values()) {
      if (IsIndexOf(rows_, cut.record)) rows_[cut.record].cut = cut.field;
    }
  }
}

std::string CKmrDbViewer::CellText(int row, int cell) const {
  if (!IsIndexOf(rows_, row) || !IsIndexOf(rows_[row].cells, cell)) return {};
  const Row& shown = rows_[row];
  return cell == shown.cut ? shown.cells[cell] + std::string(kCutMark) : shown.cells[cell];
}

// Each chosen row is looked for at its own position first, then at the nearest that holds the
// same values: records alike in every value are the same record to whoever chose one.
std::optional<std::vector<int>> CKmrDbViewer::Locate(std::span<const int> selection,
                                                     std::string_view not_done) {
  std::vector<Row> chosen;
  std::vector<int> positions;
  for (const int row : selection) {
    if (!IsIndexOf(rows_, row)) continue;
    chosen.push_back(rows_[row]);
    positions.push_back(row);
  }
  if (!CatchUp()) return positions;
  std::vector<bool> taken(rows_.size(), false);
  for (std::size_t n = 0; n < chosen.size(); ++n) {
    std::optional<int> found;
    for (int distance = 0; !found && distance < SizeOf(rows_) + positions[n]; ++distance) {
      for (const int at : {positions[n] - distance, positions[n] + distance}) {
        if (IsIndexOf(rows_, at) && !taken[at] && rows_[at].cells == chosen[n].cells) {
          found = at;
          break;
        }
      }
    }
    if (!found) {
      Progress({});
      Host().prompts.Tell(
          {.text = Format("Record %s, which you chose, is no longer in the database "
                          "%s: another program has changed or deleted it.\n%s The "
                          "viewer shows the database as it is now.",
                          chosen[n].id, owner_->GetName(), not_done),
           .icon = MessageIcon::kInformation});
      return std::nullopt;
    }
    taken[*found] = true;
    positions[n] = *found;
  }
  return positions;
}

bool CKmrDbViewer::IsEnabled(ViewerCommand command, std::span<const int> selection) const {
  const CSmartDatabase* database = owner_.get();
  if (!database || database->IsEditingMapping()) return false;
  const bool ready = database->IsReady();
  const int first = selection.empty() ? -1 : selection.front();
  switch (command) {
    case kAddRecord:
    case kActivation:
    case kBackup:
      return ready;
    case kDeleteRecord:
      return ready && database->CanDeleteRecord(first);
    case kReplaceRecord:
      return ready && database->CanReplaceRecord(first);
    case kDeleteAllRecords:
      return ready && database->CanDeleteRecord(0);
    case kEditMap:
      return database->MayEditMapping() && windows_;
    case kEditProperties:
      return windows_ != nullptr;
  }
  return false;
}

bool CKmrDbViewer::IsChecked(ViewerCommand command) const {
  return command == kActivation && owner_ && owner_->IsActive();
}

void CKmrDbViewer::Execute(ViewerCommand command, std::span<const int> selection) {
  CSmartDatabase* database = owner_.get();
  if (!database || !IsEnabled(command, selection)) return;
  switch (command) {
    case kAddRecord:
      database->SaveRecord(false);
      break;
    case kDeleteRecord:
      DeleteSelected(selection);
      break;
    case kReplaceRecord:
      ReplaceSelected(selection);
      break;
    case kDeleteAllRecords:
      DeleteAll();
      break;
    case kActivation:
      database->SetActive(!database->IsActive());
      database->Notify(NOTIFY_DATABASE_ACCEPTED);
      break;
    case kEditMap:
      database->Edit(windows_->editor());
      break;
    case kEditProperties:
      database->EditProperties(windows_->editor());
      break;
    case kBackup:
      BackUp();
      break;
  }
}

// Another program may have changed the file since the rows were read: the rows become the file as
// it is, and what goes is what the user chose, wherever it is now. All records go only when every
// record of the file is chosen. Each delete expects the file to hold what was shown at its
// position, so that a change made meanwhile refuses it rather than costing another record.
void CKmrDbViewer::DeleteSelected(std::span<const int> selection) {
  CSmartDatabase& database = *owner_.get();
  if (!Host().prompts.Confirm("Are you sure you want to delete the selected record(s)?")) return;
  const WaitCursor wait;
  Progress(Format("Deleting %d selected records. Please standby...", SizeOf(selection)));
  std::optional<std::vector<int>> positions = Locate(selection, "Nothing was deleted.");
  if (!positions) return;
  std::vector<Message> told;
  {
    HoldingMessages holding;
    if (SizeOf(*positions) == database.RecordCount() && SizeOf(rows_) == database.RecordCount()) {
      std::vector<RecordRow> shown;
      for (const Row& row : rows_) shown.push_back(row.cells);
      database.DeleteAllRecords(&shown);
    } else {
      std::ranges::sort(*positions, std::greater<>());
      for (const int row : *positions) {
        if (!owner_ || !database.CanDeleteRecord(row) || !IsIndexOf(rows_, row)) break;
        const RecordRow shown = rows_[row].cells;
        if (!database.DeleteRecord(row, &shown)) break;
      }
    }
    told = holding.Take();
  }
  Progress({});
  for (const Message& message : told) Host().prompts.Tell(message);
  KeepInStep();
}

void CKmrDbViewer::ReplaceSelected(std::span<const int> selection) {
  CSmartDatabase& database = *owner_.get();
  const std::optional<std::vector<int>> position =
      Locate(selection.first(1), "Nothing was replaced.");
  if (position && database.CanReplaceRecord(position->front()) &&
      database.ReadRecord(position->front())) {
    database.SaveRecord(true);
  }
  if (owner_) KeepInStep();
}

void CKmrDbViewer::DeleteAll() {
  if (!Host().prompts.Confirm(
          "This action will delete ALL records in the database.\nDo you want to continue?")) {
    return;
  }
  const WaitCursor wait;
  Progress("Deleting all records. Please standby...");
  std::vector<Message> told;
  {
    HoldingMessages holding;
    owner_->DeleteAllRecords();
    told = holding.Take();
  }
  Progress({});
  for (const Message& message : told) Host().prompts.Tell(message);
  KeepInStep();
}

void CKmrDbViewer::BackUp() {
  CSmartDatabase& database = *owner_.get();
  const Path file = database.database_file();
  const std::optional<Path> target =
      Host().prompts.ChooseFile({.mode = FileRequest::Mode::kSave,
                                 .title = "Backup",
                                 .folder = file.parent_path(),
                                 .file_name = file.filename().native() + " Backup"});
  // A backup that fails says so itself, with the system's reason.
  if (target) database.Backup(target->native(), false);
}

void CKmrDbViewer::Progress(const std::string& text) const {
  if (window_) window_->ShowProgress(text);
}

void CKmrDbViewer::OnWindowClosed() {
  if (CSmartDatabase* database = owner_.get()) {
    database->SetFlag(db_property::kShowViewer, false);
    database->DestroyViewer();
  }
}

}  // namespace dravex
