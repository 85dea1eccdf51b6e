#include "database/smart_all_databases.h"

#include <array>

#include "database/database_messages.h"
#include "database/database_properties.h"
#include "database/kmr_ascii.h"
#include "objectmodel/tree/object_editor.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "propertyui/lists/object_display.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

const TreeClassRegistration<CSmartAllDatabases> kRegistration;

constexpr int kVersion = 0;
constexpr std::string_view kFirstDatabase = "Database1";
constexpr std::string_view kAsciiDescription = "ASCII format database";
// By "ImageIndex": the list, a database, its definitions and their fields.
constexpr std::array<std::string_view, 8> kIcons = {"object_list", "object_item", "object_table",
                                                    "database",    "object_item", "object_item",
                                                    "object_item", "object_item"};

std::optional<std::string> ReadProblem(const Path& file) {
  try {
    if (InputFile(file).Size() == 0) return Format("%s is empty.", file);
  } catch (const FileError& error) {
    return error.what();
  }
  return std::nullopt;
}

}  // namespace

CSmartAllDatabases::CSmartAllDatabases() { SetDefaults(); }

CSmartAllDatabases::CSmartAllDatabases(std::string_view name, std::string_view description)
    : TreeClass(name, description) {
  SetDefaults();
}

void CSmartAllDatabases::SetDefaults() {
  SetInt(property::kImageSize, 1);
  SetInt(property::kImageIndex, 0);
  SetInt(property::kEditProperties, 1);
  SetInt(property::kEditPropertyTree, 1);
  SetFlag(property::kUserDeletable, false);
  SetString(property::kSmartFileName, kDefaultFileName);
  SetString(property::kSmartFilterStr, "Database (*.dbs)|*.dbs|All Files (*.*)|*.*||");
  SetString(property::kSmartFileType, "dbs");
  ClearColumns();
  AddColumn(property::kName, "Name");
  AddColumn(db_property::kDatabasePath, "Path");
  AddColumn(db_property::kDatabaseActive, "Active");
}

int CSmartAllDatabases::CountActive() const {
  int count = 0;
  for (const CSmartDatabase* database : databases()) count += database->IsActive() ? 1 : 0;
  return count;
}

void CSmartAllDatabases::SetAllActive(bool active) {
  for (CSmartDatabase* database : databases()) database->SetActive(active);
  edited_ = true;
}

void CSmartAllDatabases::SetEnableEditMapping(bool enable) {
  edit_mapping_ = enable;
  for (CSmartDatabase* database : databases()) HandOutEditMapping(*database);
}

void CSmartAllDatabases::HandOutEditMapping(CSmartDatabase& database) const {
  if (edit_mapping_) database.SetFlag(db_property::kEnableEditMapping, *edit_mapping_);
}

void CSmartAllDatabases::DeleteAllFiles() {
  const std::vector<CSmartDatabase*> all = databases();
  if (all.empty()) return;
  Prompts& prompts = Host().prompts;
  if (!prompts.Confirm(Format("Do you really want to delete %d database files?", SizeOf(all)))) {
    return;
  }
  for (CSmartDatabase* database : all) {
    if (prompts.Confirm(
            Format("Continuing will delete files for %s.  Are you sure?", database->GetName()))) {
      database->DeleteFiles();
    }
  }
  edited_ = true;
}

bool CSmartAllDatabases::SaveAnalysis() {
  int reply = 1;
  Notify(NOTIFY_DATABASE_SAVE, kModeDownTree, &reply);
  return reply != 0;
}

bool CSmartAllDatabases::ReadAndActivate(const Path& file) {
  was_read_ = false;
  if (!FileExists(file)) return false;
  // Nobody chose this file, so the message has to say which it is.
  if (const std::optional<std::string> problem = ReadProblem(file)) {
    Host().prompts.Tell(
        {.text = Format("The list of result databases could not be read: %s No database was "
                        "opened, and the file stays as it is until the list is changed.",
                        *problem),
         .icon = MessageIcon::kError});
    return false;
  }
  if (!ReadFromFile(file)) return false;
  was_read_ = true;
  edited_ = false;
  for (CSmartDatabase* database : databases()) {
    if (database->IsActive()) {
      database->ActivateDatabase(true);
    } else if (database->GetFlagProperty(db_property::kShowViewer)) {
      database->ShowViewer(true);
    }
  }
  return true;
}

bool CSmartAllDatabases::MayReplaceFile(const Path& file) const {
  return was_read_ || edited_ || !FileExists(file);
}

bool CSmartAllDatabases::Save(const Path& file) { return WriteToFile(file); }

std::unique_ptr<CDumbObject> CSmartAllDatabases::CreateChild(int index, bool /*for_user*/) {
  return std::make_unique<CKmrAscii>(Format("Database%d", index + 1), kAsciiDescription);
}

void CSmartAllDatabases::Activate() {
  if (GetChildCount() > 0) return;
  CSmartDatabase* first = AddChild(std::make_unique<CKmrAscii>(kFirstDatabase, kAsciiDescription));
  first->SetActive(false);
  edited_ = false;
}

// A copy has the paths of its own name, and must attach to them before it is used.
void CSmartAllDatabases::OnChildAdded(CDumbObject& child) {
  auto* database = dynamic_cast<CSmartDatabase*>(&child);
  if (!database) return;
  database->Detach();
  database->SetDefaultPaths();
  Connect(*database, NOTIFY_DATABASE_MAP_CHANGED);
  Connect(*database, NOTIFY_DATABASE_ACCEPTED);
  HandOutEditMapping(*database);
  if (!IsReadingObjectFile()) edited_ = true;
}

// The databases of a list read from a file carry what the login of an earlier run gave them.
void CSmartAllDatabases::CopyFrom(const CDumbObject& source) {
  CSmartObject::CopyFrom(source);
  for (CSmartDatabase* database : databases()) HandOutEditMapping(*database);
}

bool CSmartAllDatabases::Edit(ObjectEditor& editor) {
  if (!editor.ShowChildren(*this, {.buttons = list_button::kCopy | list_button::kEdit |
                                              list_button::kUpAndDown | list_button::kHelp,
                                   .editable_labels = true})) {
    return false;
  }
  edited_ = true;
  Notify(NOTIFY_DATABASE_CHOOSE);
  return true;
}

void CSmartAllDatabases::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  dialog.AddButtonRow("Activate all", "Activate all databases.", "Activate all",
                      [this] { SetAllActive(true); });
  dialog.AddButtonRow("De-activate all", "De-activate all databases.", "De-activate all",
                      [this] { SetAllActive(false); });
  dialog.AddButtonRow("Delete all", "Delete all database files.", "Delete files",
                      [this] { DeleteAllFiles(); });
}

bool CSmartAllDatabases::ValidatePropertyDialog(CEditPropertyDlgBase& /*dialog*/) {
  edited_ = true;
  Notify(NOTIFY_DATABASE_LOCATION);
  return true;
}

std::any CSmartAllDatabases::GetData(int query) const {
  if (query == DATA_ICONS) return IconStrip(kIcons);
  return CSmartObject::GetData(query);
}

bool CSmartAllDatabases::OnNotify(const Notification& notification) {
  switch (notification.message) {
    case NOTIFY_DATABASE_MAP_CHANGED:
    case NOTIFY_DATABASE_ACCEPTED:
      edited_ = true;
      Notify(notification.message);
      return true;
    case NOTIFY_DATABASES_ACTIVATE:
      SetAllActive(true);
      return true;
    case NOTIFY_DATABASES_DEACTIVATE:
      SetAllActive(false);
      return true;
    case NOTIFY_DATABASES_DELETE_FILES:
      DeleteAllFiles();
      return true;
    default:
      return CSmartObject::OnNotify(notification);
  }
}

void CSmartAllDatabases::Serialize(Archive& archive) {
  CSmartObject::Serialize(archive);
  archive.Version(kVersion);
}

ScopedDatabasePrompt::ScopedDatabasePrompt(CSmartAllDatabases& list, bool prompt) {
  for (CSmartDatabase* database : list.databases()) {
    saved_.push_back({database, database->GetFlagProperty(db_property::kPrompt, true)});
    database->SetFlag(db_property::kPrompt, prompt);
  }
}

ScopedDatabasePrompt::~ScopedDatabasePrompt() {
  for (const Saved& saved : saved_) {
    if (CSmartDatabase* database = saved.database.get()) {
      database->SetFlag(db_property::kPrompt, saved.prompt);
    }
  }
}

}  // namespace dravex
