// A database's property page, and the user's operations on its files: choose another data file,
// move both files, take them out of any folder, give them a new name.

#include <cerrno>
#include <utility>
#include <vector>

#include "database/database_messages.h"
#include "database/database_properties.h"
#include "database/kmr_db_viewer.h"
#include "database/smart_database.h"
#include "objectmodel/utilities/utilities.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

using namespace db_property;

constexpr std::string_view kActiveRow = "Active";
constexpr std::string_view kPromptRow = "Prompting";
constexpr std::string_view kViewerRow = "Viewer";
constexpr std::string_view kFontRow = "Viewer font size";
constexpr int kDefaultFontSize = 10;

// A copy that refuses to replace an existing file, or replaces it whole.
enum class CopyResult { kCopied, kTargetExists, kFailed };

struct CopyOutcome {
  CopyResult result = CopyResult::kCopied;
  std::optional<FileError> failure;  // With kFailed.
  bool overwrite = false;            // The user chose to overwrite a namesake.
};

// Copies the old files to the database's paths: the database, and its map once that is copied.
// Either file at the new paths makes a namesake, since a map alone is someone's keyword mapping.
// Without `overwrite` each copy refuses to replace what is at its name in the same step as it
// writes. A copy that fails puts back what the others replaced, so that a namesake is either
// overwritten whole or left as it was. No copy has wider access than its source.
CopyOutcome CopyFilesTo(const CSmartDatabase& target, const std::string& old_database,
                        const std::string& old_map, bool overwrite) {
  const std::string& new_database = target.database_file();
  const std::string& new_map = target.map_file();
  std::vector<std::pair<std::string, std::string>> copies;
  if (IsRegularFile(old_database)) copies.emplace_back(old_database, new_database);
  if (IsRegularFile(old_map)) copies.emplace_back(old_map, new_map);

  struct Replaced {
    std::string path;
    std::optional<Bytes> before;  // Nothing when the copy made the file.
  };
  std::vector<Replaced> done;
  CopyOutcome outcome{.overwrite = overwrite};
  try {
    if (!overwrite && (IdentityOf(new_database) || IdentityOf(new_map))) {
      return {CopyResult::kTargetExists};
    }
    for (const auto& [from, to] : copies) {
      if (IsSameFile(from, to)) throw FileError(FileError::Step::kWrite, to, EEXIST);
      Replaced replaced{to,
                        overwrite && IdentityOf(to) ? std::optional(ReadFile(to)) : std::nullopt};
      CopyFile(from, to, overwrite ? IfExists::kReplace : IfExists::kFail);
      done.push_back(std::move(replaced));
    }
    return outcome;
  } catch (const FileError& error) {
    // A namesake that appeared while the files were copied is one all the same.
    const bool namesake = !overwrite && error.error_number() == EEXIST;
    outcome = namesake ? CopyOutcome{CopyResult::kTargetExists}
                       : CopyOutcome{CopyResult::kFailed, error, overwrite};
  }
  for (auto undo = done.rbegin(); undo != done.rend(); ++undo) {
    try {
      if (undo->before) {
        ReplaceFile(undo->path, *undo->before);
      } else {
        RemoveFile(undo->path);
      }
    } catch (const FileError&) {
      // What could not be put back is at least not made worse.
    }
  }
  return outcome;
}

// As CopyFilesTo, but where a database of this name is there already the user chooses: using it
// gives kTargetExists, and cancelling nothing.
std::optional<CopyOutcome> CopyOrUseExisting(const CSmartDatabase& target,
                                             const std::string& old_database,
                                             const std::string& old_map,
                                             const std::string& shown_folder) {
  const CopyOutcome outcome = CopyFilesTo(target, old_database, old_map, false);
  if (outcome.result != CopyResult::kTargetExists) return outcome;
  const std::optional<int> option = Host().prompts.ChooseOption(
      {.title = "Database Already Exists",
       .prompt = Format("A database named %s already exists in %s. What do you want to do?",
                        target.GetName(), shown_folder),
       .items = {Format("Use the database in %s.", shown_folder),
                 Format("Overwrite the database in %s.", shown_folder),
                 "Cancel, and leave the database alone."}});
  if (option == 0) return outcome;
  if (option == 1) return CopyFilesTo(target, old_database, old_map, true);
  return std::nullopt;
}

}  // namespace

CSmartDatabase::Place CSmartDatabase::CurrentPlace() const {
  return {GetName(),
          Find(kDatabasePath) ? std::optional(GetStringProperty(kDatabasePath)) : std::nullopt,
          database_file_, map_file_};
}

void CSmartDatabase::Restore(const Place& place) {
  SetString(property::kName, place.name);
  UpdatePath();
  if (place.folder) {
    SetString(kDatabasePath, *place.folder);
  } else {
    Remove(kDatabasePath);
  }
  database_file_ = place.database_file;
  map_file_ = place.map_file;
}

// Detaches and attaches again at the current paths, keeping what the user had switched on. A
// database that was attached and cannot be attached there says why, and is attached again at
// `before`, where it was: the user's records keep going to the files they went to.
bool CSmartDatabase::Reattach(const Place& before) {
  const bool was_initialized = GetFlagProperty(kDatabaseInitialized);
  const bool active = IsActive();
  const bool prompt = GetFlagProperty(kPrompt, true);
  const bool show_viewer = GetFlagProperty(kShowViewer);
  file_attached_ = map_attached_ = false;
  SetFlag(kDatabaseInitialized, false);
  DestroyViewer();
  SetFlag(kShowViewer, false);
  const bool attached = !was_initialized || Initialize();
  if (!attached) {
    if (!TellUnattachedFile()) {
      Host().prompts.Tell(
          {Format("The database, %s, and its map file have different structures.", GetName())});
    }
    Restore(before);
    Initialize(before.database_file, before.map_file);
  }
  SetActive(active);
  SetFlag(kPrompt, prompt);
  SetFlag(kShowViewer, show_viewer);
  if (show_viewer) ShowViewer(true);
  return attached;
}

bool CSmartDatabase::MoveTo(const std::optional<std::string>& folder) {
  return folder && MoveFiles(*folder) != MoveOutcome::kRefused;
}

CSmartDatabase::MoveOutcome CSmartDatabase::MoveFiles(const std::string& folder) {
  const Place old_place = CurrentPlace();
  const std::string old_database =
      database_file_.empty() ? (SetDefaultPaths(), database_file_) : database_file_;
  const std::string old_map = map_file_;
  SetString(kDatabasePath, folder.empty() ? folder : WithTrailingSlash(folder));
  SetDefaultPaths();

  MoveOutcome outcome = MoveOutcome::kMoved;
  if (IsRegularFile(old_database) && !IsSameFile(old_database, database_file_)) {
    const std::optional<CopyOutcome> result = CopyOrUseExisting(
        *this, old_database, old_map, GetDatabasePath().empty() ? DefaultFolder() : folder);
    if (result && result->result == CopyResult::kFailed) {
      // Only a namesake that could not be overwritten is told as that.
      const std::string text =
          result->overwrite
              ? Format("Unable to overwrite %s.  Canceling rename operation.", database_file_)
              : Format("%s could not be copied to %s.", old_database, database_file_);
      Host().prompts.Tell({WithSystemReason(text, *result->failure)});
    }
    if (!result || result->result == CopyResult::kFailed) {
      Restore(old_place);
      return MoveOutcome::kRefused;
    }
    if (result->result == CopyResult::kCopied) outcome = MoveOutcome::kCopied;
  }
  // A namesake that cannot be attached (one too large to read, say) is not moved onto.
  return Reattach(old_place) ? outcome : MoveOutcome::kRefused;
}

// The old files go only when both were copied: after "Use" they are the only copy of the records.
bool CSmartDatabase::ChangeLocation() {
  const std::string current = DatabaseFolder();
  const std::optional<Path> chosen = Host().prompts.ChooseFile(
      {.mode = FileRequest::Mode::kFolder, .title = "Choose a location", .folder = current});
  if (!chosen || IsSameFile(*chosen, current)) return true;
  if (database_file_.empty()) SetDefaultPaths();
  const std::string old_database = database_file_;
  const std::string old_map = map_file_;
  const std::string folder = WithTrailingSlash(chosen->native());
  const MoveOutcome outcome = MoveFiles(folder);
  if (outcome == MoveOutcome::kCopied &&
      Host().prompts.Confirm(Format("The database has been copied to %s.  Do you want to remove "
                                    "it from the old location?",
                                    folder))) {
    DeleteFileSafely(old_database);
    DeleteFileSafely(old_map);
  }
  return outcome != MoveOutcome::kRefused;
}

bool CSmartDatabase::ChooseDatabase() {
  const std::string current = DatabaseFolder();
  const std::optional<Path> chosen =
      Host().prompts.ChooseFile({.mode = FileRequest::Mode::kOpen,
                                 .title = "Choose a database",
                                 .folder = current,
                                 .file_name = BaseFileName() + DefaultExtension(),
                                 .filter = FileFilter()});
  if (!chosen) return true;
  const std::string file_name = chosen->filename().native();
  const std::string folder = WithTrailingSlash(chosen->parent_path().native());
  if (file_name == BaseFileName() + DefaultExtension() && folder == current) return true;

  const Place old_place = CurrentPlace();
  const std::string extension = DefaultExtension();
  const bool has_extension = file_name.size() > extension.size() && file_name.ends_with(extension);
  SetString(property::kName,
            has_extension ? file_name.substr(0, file_name.size() - extension.size()) : file_name);
  UpdatePath();
  SetString(kDatabasePath, folder);
  file_attached_ = map_attached_ = false;
  SetFlag(kDatabaseInitialized, false);
  SetDefaultPaths();
  // The records counted were those of the other file: a new one made here loses none of them.
  SetRecordCount(0);
  const bool active = IsActive();
  const bool show_viewer = GetFlagProperty(kShowViewer);
  DestroyViewer();
  SetFlag(kShowViewer, false);

  const bool attached = EnsureReady();
  if (!attached) {
    Restore(old_place);
    SetDefaultPaths();
    file_attached_ = map_attached_ = false;
    SetFlag(kDatabaseInitialized, false);
  }
  SetActive(active);
  SetFlag(kShowViewer, show_viewer);
  if (show_viewer && attached) ShowViewer(true);
  return attached;
}

// The files under the old name still hold their records, so they stay where they are; a
// namesake in the folder is offered for use or for overwriting, as in any move.
bool CSmartDatabase::Rename(std::string_view name) {
  if (!IsValidFileName(name)) return false;
  if (name == GetName()) return true;
  const Place old_place = CurrentPlace();
  if (database_file_.empty()) SetDefaultPaths();
  SetString(property::kName, name);
  UpdatePath();
  if (!MoveTo(GetDatabasePath())) {
    Restore(old_place);
    return false;
  }
  return true;
}

void CSmartDatabase::Neutralize() {
  Host().prompts.Tell({MoveTo(std::string())
                           ? "The database path has been neutralized.  The database is in the "
                             "application folder."
                           : "The operation could not be performed."});
}

void CSmartDatabase::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  if (database_file_.empty() && map_file_.empty()) SetDefaultPaths();
  dialog.AddBoolRow(kActiveRow, "Check to use this database.", IsActive());
  dialog.AddBoolRow(kPromptRow, "Check to confirm saving records.", GetFlagProperty(kPrompt, true));
  dialog.AddBoolRow(kViewerRow, "Check to display the viewer window.",
                    GetFlagProperty(kShowViewer));
  dialog.AddIntChoiceRow(kFontRow, "Size of the font for the viewer.",
                         GetIntProperty(kViewerFontSize, kDefaultFontSize), 8, 18);
  dialog.AddHeadingRow("Operations");
  dialog.AddButtonRow("Choose database", "Select an existing database.", "Choose...",
                      [this] { ChooseDatabase(); });
  dialog.AddButtonRow("Change location", "Change the location of the database.", "Path...",
                      [this] { ChangeLocation(); });
  dialog.AddButtonRow("Neutralize pathway", "Removes the pathway portion of the database file.",
                      "Neutralize", [this] { Neutralize(); });
}

bool CSmartDatabase::ValidatePropertyDialog(CEditPropertyDlgBase& dialog) {
  SetFlag(kDatabaseActive, dialog.GetBoolRow(kActiveRow));
  SetFlag(kPrompt, dialog.GetBoolRow(kPromptRow));
  SetFlag(kShowViewer, dialog.GetBoolRow(kViewerRow));
  SetInt(kViewerFontSize, dialog.GetIntChoiceRow(kFontRow));
  // Accepting the page is the user's choice of the file now at the name, whoever laid it.
  if (foreign_file_refused_) Detach();
  SetActive(IsActive() && EnsureReady());
  FollowShowViewer();
  Notify(NOTIFY_DATABASE_ACCEPTED);
  return true;
}

}  // namespace dravex
