#include "database/smart_database.h"

#include "database/database_messages.h"
#include "database/database_properties.h"
#include "database/database_windows.h"
#include "database/held_messages.h"
#include "database/keyword_map_dlg.h"
#include "database/kmr_db_viewer.h"
#include "objectmodel/links/tree_paths.h"
#include "objectmodel/utilities/utilities.h"
#include "platform/host/host.h"
#include "platform/scoped_value.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

using namespace db_property;

constexpr int kVersion = 0;
constexpr std::string_view kRecordDescription = "Defines the database structure";
constexpr std::string_view kMapDescription = "Defines mapping of keyword";
constexpr std::string_view kResultsName = "Results";
constexpr std::string_view kIsTheDataFileReason = "Is the database file itself";

// The fields of `source`, or none.
void TakeFields(CKmrRecordDefinition& target, const CKmrRecordDefinition* source) {
  if (source) {
    target.CopyDefinitionFrom(source);
  } else {
    target.RemoveAllFields();
  }
  target.SetInt(property::kSearchMode, 0);
}

CSmartObject& TopOf(CSmartObject& object) {
  CSmartObject* top = &object;
  while (CSmartObject* owner = top->GetOwner()) top = owner;
  return *top;
}

// A map of a few hundred fields takes some kilobytes; more than this is no map.
constexpr std::uint64_t kMostMapBytes = std::uint64_t{64} << 20;

// The bytes of a file that may have to be put back, or nothing when there was none. A file that is
// there but cannot be read (a folder, another user's link) is left alone when putting back.
struct Snapshot {
  std::string path;
  std::optional<Bytes> bytes;
  bool readable = true;
};

Snapshot TakeSnapshot(const std::string& path) {
  Snapshot snapshot{path, std::nullopt, true};
  try {
    if (IdentityOf(path)) snapshot.bytes = ReadFile(path);
  } catch (const FileError&) {
    snapshot.readable = false;
  }
  return snapshot;
}

// Whether the file still holds what the snapshot holds, as when its own write failed or was never
// reached: there is then nothing to put back.
bool StillAsTaken(const Snapshot& snapshot) {
  try {
    if (!IdentityOf(snapshot.path)) return !snapshot.bytes;
    return snapshot.bytes && ReadFile(snapshot.path) == *snapshot.bytes;
  } catch (const FileError&) {
    return false;
  }
}

// Puts the file back as the snapshot holds it, when it was changed, as it was written: shared like
// the data file, and in place where it had to be. Returns the problem when it cannot.
std::optional<FileProblem> PutBack(const Snapshot& snapshot, const Ownership& like,
                                   const InPlaceRewrite& in_place) {
  if (!snapshot.readable || StillAsTaken(snapshot)) return std::nullopt;
  try {
    if (snapshot.bytes) {
      ReplaceFileSharedLike(snapshot.path, *snapshot.bytes, like, IfExists::kReplace, in_place);
    } else {
      RemoveFile(snapshot.path);
    }
  } catch (const FileError& error) {
    return error;
  }
  return std::nullopt;
}

}  // namespace

std::string FileProblem::Told(std::string_view text) const {
  return error_ ? WithSystemReason(text, *error_) : WithSystemReason(text, path_, reason_);
}

bool FileProblem::IsBusy() const { return error_ && error_->error_number() == EWOULDBLOCK; }

CSmartDatabase::CSmartDatabase() { SetDefaults(); }

CSmartDatabase::CSmartDatabase(std::string_view name, std::string_view description)
    : CSmartObject(name, description) {
  SetDefaults();
}

CSmartDatabase::~CSmartDatabase() = default;

void CSmartDatabase::SetDefaults() {
  MarkAsClass(kClass.id);
  SetInt(property::kImageSize, 1);
  SetInt(property::kEditProperties, 1);
  SetInt(property::kEditPropertyTree, 0);
  SetInt(kPrompt, 1);
}

CKmrRecordDefinition& CSmartDatabase::DefinitionNamed(std::string_view name,
                                                      std::string_view description) {
  if (auto* found = dynamic_cast<CKmrRecordDefinition*>(FindChildByName(name))) return *found;
  return *AddChild(std::make_unique<CKmrRecordDefinition>(name, description));
}

CKmrRecordDefinition& CSmartDatabase::record_definition() {
  CKmrRecordDefinition& definition = DefinitionNamed(kRecordDefinitionName, kRecordDescription);
  if (record_.definition() != &definition) record_.Bind(&definition);
  return definition;
}

CKmrRecordDefinition& CSmartDatabase::map_definition() {
  return DefinitionNamed(kMapDefinitionName, kMapDescription);
}

void CSmartDatabase::Activate() {
  record_definition();
  map_definition();
}

std::string CSmartDatabase::DefaultFolder() const {
  return WithTrailingSlash(Host().folders.data.native());
}

std::string CSmartDatabase::GetDatabasePath() const {
  return Find(kDatabasePath) ? GetStringProperty(kDatabasePath) : DefaultFolder();
}

// An empty folder means the program's own, not wherever the program happens to be started.
std::string CSmartDatabase::DatabaseFolder() const {
  std::string folder = GetDatabasePath();
  return folder.empty() ? DefaultFolder() : folder;
}

void CSmartDatabase::SetDefaultPaths() {
  const std::string folder = DatabaseFolder();
  database_file_ = folder + BaseFileName() + DefaultExtension();
  map_file_ = folder + MapFileName();
}

std::string CSmartDatabase::KeyListingFile() const {
  constexpr std::size_t kExtension = 4;
  return map_file_.substr(0, map_file_.size() - std::min(kExtension, map_file_.size())) +
         " key.txt";
}

bool CSmartDatabase::IsActive() const { return GetFlagProperty(kDatabaseActive); }

void CSmartDatabase::SetActive(bool active) { SetFlag(kDatabaseActive, active); }

bool CSmartDatabase::IsReady() const {
  return file_attached_ && map_attached_ && GetFlagProperty(kDatabaseInitialized);
}

void CSmartDatabase::Detach() {
  file_attached_ = map_attached_ = false;
  SetFlag(kDatabaseInitialized, false);
}

bool CSmartDatabase::EnsureReady() {
  return IsReady() || Initialize(database_file_, map_file_) || CheckMapStructure();
}

// A data file whose lock another holder keeps is not given up: the database stays switched on
// and attaches it at its next use.
bool CSmartDatabase::ActivateDatabase(bool active) {
  const bool ready = active && EnsureReady();
  SetActive(ready || (active && attach_failure_ && attach_failure_->IsBusy()));
  return IsActive();
}

int CSmartDatabase::FieldCount() { return record_definition().FieldCount(); }

bool CSmartDatabase::Initialize(std::string_view database_path, std::string_view map_path) {
  const WaitCursor wait;
  SetFlag(kDatabaseInitialized, false);
  if (!database_path.empty() && !map_path.empty()) {
    database_file_ = database_path;
    map_file_ = map_path;
  } else {
    SetDefaultPaths();
  }
  SetRecordDefinition(&map_definition());

  const bool ready = AttachFile(database_file_) && ReconcileWithMap();
  SetFlag(kDatabaseInitialized, ready);
  // The file attached now may hold other records than those the viewer read.
  if (viewer_) viewer_->Invalidate();
  if (!ready) {
    SetActive(false);
  } else if (IsActive() && GetFlagProperty(kShowViewer)) {
    ShowViewer(true);
  }
  if (ready && viewer_) viewer_->Refresh();
  return ready;
}

// The header and the map are read under one lock of the data file, which every change of either
// holds exclusively: they are seen as one change left them, never half way. A missing map is made
// under it too, where nothing is at its name, so that a map that another program makes meanwhile
// is read rather than replaced.
bool CSmartDatabase::ReconcileWithMap() {
  std::optional<FileLock> lock;
  try {
    lock.emplace(database_file_, FileLock::Kind::kShared);
  } catch (const FileError& error) {
    attach_failure_ = error;
    file_attached_ = false;
    SetRecordDefinition(&map_definition());
    return false;
  }
  // Compared with a header that could not be read, the map would only be compared with itself.
  if (!Open()) {
    file_attached_ = false;
    SetRecordDefinition(&map_definition());
    return false;
  }
  if (!SameStructure()) {
    if (record_definition().FieldCount() == 0) {
      SetRecordDefinition(&map_definition());
    } else {
      map_definition().CopyDefinitionFrom(&record_definition());
    }
  }
  map_attached_ = false;
  map_failure_.reset();
  if (!map_file_.empty()) {
    std::vector<Message> held;
    {
      HoldingMessages holding;
      if (IsRegularFile(map_file_)) {
        map_attached_ = ReadMapFile();
      } else {
        try {
          map_attached_ = WriteMapFile(map_definition(), lock->Owners(), IfExists::kFail);
        } catch (const FileError&) {
          map_attached_ = ReadMapFile();
        }
      }
      held = holding.Take();
    }
    lock.reset();
    for (const Message& message : held) Host().prompts.Tell(message);
  }
  return map_attached_ && SameStructure();
}

// The map is read by the object-tree reader, once the file is known to be one it could hold.
bool CSmartDatabase::ReadMapFile() {
  try {
    const InputFile file(map_file_);
    if (file.Size() > kMostMapBytes) throw FileError(FileError::Step::kRead, map_file_, EFBIG);
  } catch (const FileError& error) {
    map_failure_ = error;
    return false;
  }
  return map_definition().ReadFromFile(map_file_);
}

// A file that exists but cannot be read is someone's data: it is never emptied, and a new file is
// made only where nothing is.
bool CSmartDatabase::AttachFile(const std::string& path) {
  file_attached_ = false;
  attach_failure_.reset();
  identity_.reset();
  attached_owners_.reset();
  foreign_file_refused_ = false;
  if (path.empty()) return false;
  database_file_ = path;
  try {
    if (IdentityOf(path)) {
      const FileLock readable(path, FileLock::Kind::kShared);
      NoteAttached(readable);
      NoteUnfinishedRewrite(readable);
      file_attached_ = true;
    } else {
      TellMissingFile(path);
      file_attached_ = Create();
    }
  } catch (const FileError& error) {
    attach_failure_ = error;
  }
  if (!map_file_.empty()) {
    for (const std::string& beside : {map_file_, KeyListingFile(), path + " backup"}) {
      NoteUnfinishedRewrite(beside);
    }
  }
  TellUnfinishedRewrites();
  return file_attached_;
}

// A database that held records had its file: one that has gone (moved away, or on a share that is
// no longer mounted) is not replaced by an empty one without a word.
void CSmartDatabase::TellMissingFile(const std::string& path) const {
  if (RecordCount() <= 0) return;
  Host().prompts.Tell(
      {.text = Format("The file of the database %s, which held %d records, was not found:\n%s\n"
                      "A new, empty database file is made in its place.",
                      GetName(), RecordCount(), path),
       .icon = MessageIcon::kWarning});
}

bool CSmartDatabase::SameStructure() {
  CKmrRecordDefinition& record = record_definition();
  CKmrRecordDefinition& map = map_definition();
  if (record.FieldCount() == 0 && map.FieldCount() > 0) {
    SetRecordDefinition(&map);
  } else if (map.FieldCount() == 0 && record.FieldCount() > 0) {
    SetMapDefinition(&record);
  }
  return record.SameFieldNames(map);
}

bool CSmartDatabase::CheckMapStructure() {
  if (TellUnattachedFile() || !GiveUpOneFile()) {
    SetActive(false);
    return false;
  }
  file_attached_ = map_attached_ = false;
  database_file_.clear();
  map_file_.clear();
  if (!Initialize()) {
    SetActive(false);
    Host().prompts.Tell(
        {Format("Sorry, %s still could not be initialized in %s.  It has been "
                "de-activated.",
                GetName(), GetDatabasePath())});
  }
  return IsReady();
}

bool CSmartDatabase::TellUnattachedFile() const {
  if (!file_attached_) {
    const std::string text = Format(
        "The database, %s, cannot be opened. Check to be sure the database file exists and is "
        "not already in use.",
        GetName());
    Host().prompts.Tell({attach_failure_ ? attach_failure_->Told(text) : text});
    return true;
  }
  if (!map_attached_) {
    const std::string text = Format(
        "The program was unable to attach to the map file for the database, %s. "
        "Check to be sure the map file exists and is not already in use.",
        GetName());
    Host().prompts.Tell({map_failure_ ? map_failure_->Told(text) : text});
    return true;
  }
  return false;
}

bool CSmartDatabase::GiveUpOneFile() {
  Prompts& prompts = Host().prompts;
  const std::string name = GetName();
  enum Option { kUseDatabase, kUseMap, kCancel };
  const std::optional<int> option = prompts.ChooseOption(
      {.title = "Database Initialization Error",
       .prompt = Format("The database, %s, and its map file have different structures. What do "
                        "you want to do?",
                        name),
       .items = {"Use the database and manually create a new map.",
                 "Use the map file and DESTROY the database.",
                 "Cancel, and de-activate the database."}});
  if (option == kUseDatabase) return DeleteFileSafely(map_file_);
  if (option != kUseMap) return false;
  if (prompts.Ask({.text = Format("Continuing will destroy the database file, %s. Are you "
                                  "sure you want to do this?",
                                  name),
                   .buttons = Buttons::kOkCancel,
                   .preselected = Answer::kCancel}) != Answer::kOk ||
      !DeleteFileSafely(database_file_)) {
    return false;
  }
  // The records were given up on purpose: the new file is not news.
  SetRecordCount(0);
  return true;
}

void CSmartDatabase::SetRecordDefinition(const CKmrRecordDefinition* definition) {
  TakeFields(record_definition(), definition);
  record_.Bind(&record_definition());
}

void CSmartDatabase::SetMapDefinition(const CKmrRecordDefinition* definition) {
  TakeFields(map_definition(), definition);
}

// Under the data file's lock, as every write of a file of the database.
bool CSmartDatabase::WriteKeyFile() {
  CKmrRecordDefinition map(kMapDefinitionName, kMapDescription);
  map.CopyDefinitionFrom(&map_definition());
  return ApplyMap(map, false);
}

bool CSmartDatabase::WriteKeyListing(const CKmrRecordDefinition& map) {
  try {
    const FileLock lock(database_file_);
    return !TryWriteKeyListing(map, lock.Owners(), InPlaceUnder(lock));
  } catch (const FileError&) {
    return false;
  }
}

std::optional<FileError> CSmartDatabase::TryWriteKeyListing(const CKmrRecordDefinition& map,
                                                            const Ownership& like,
                                                            const InPlaceRewrite& in_place) {
  constexpr std::string_view kEnd = "\r\n";
  std::string text = "This file shows how database fields are mapped to keywords.\r\n";
  text += "Database file name: " + database_file_ + "\r\n";
  text += "Database format: " + FormatName() + "\r\n";
  text += "\r\nFieldId\tField\tKeyword\tKeywordPath\r\n";
  for (int index = 0; index < map.FieldCount(); ++index) {
    const CKmrFieldDefinition& field = *map.GetField(index);
    text += Format("%d\t%s\t%s\t%s", index + 1, AsSingleField(field.GetName()),
                   AsSingleField(field.MappedKeyword()), AsSingleField(field.KeywordPath()));
    text += kEnd;
  }
  try {
    ReplaceFileSharedLike(KeyListingFile(), AsBytes(EncodeStoredText(text)), like,
                          IfExists::kReplace, in_place);
    return std::nullopt;
  } catch (const FileError& error) {
    return error;
  }
}

// The data file is rewritten first, since that may be refused (the user's backup, a full disk);
// the listing and the map follow it. A step that fails puts back every file written before it, so
// that the data file never has other fields than its map. What the steps would say is held back
// until every file is as it was: a box that stands while the files disagree would leave them so
// after a kill or a logout.
bool CSmartDatabase::ApplyMap(const CKmrRecordDefinition& map, bool restructure) {
  std::vector<Message> held;
  std::vector<FileProblem> not_put_back;
  bool written = false;
  {
    const WaitCursor wait;
    HoldingMessages holding;
    written = WriteMapFiles(map, restructure, not_put_back);
    held = holding.Take();
  }
  if (written) {
    for (const Message& message : held) Host().prompts.Tell(message);
    return true;
  }
  std::vector<std::string> failures;
  for (const Message& message : held) failures.push_back(message.text);
  if (not_put_back.empty()) {
    failures.push_back(
        Format("The keyword map of %s was not changed: the database and its files "
               "are as they were.",
               GetName()));
  }
  for (const FileProblem& problem : not_put_back) {
    failures.push_back(problem.Told(
        Format("A file of the database %s could not be put back as it was.", GetName())));
  }
  Host().prompts.Tell({.text = Join(failures, "\n\n"), .icon = MessageIcon::kWarning});
  return false;
}

// The key listing, the map and the backup, as they were before a change of fields, written again
// under the data file's lock just before the data file takes the new fields, and put back when
// any of them, or the data file, cannot be written. A file made anew is shared as the data file
// is.
class CSmartDatabase::MapFilesBeside final : public FilesBeside {
 public:
  MapFilesBeside(CSmartDatabase& database, const CKmrRecordDefinition& map,
                 std::vector<FileProblem>& not_put_back)
      : database_(database), map_(map), not_put_back_(not_put_back) {}

  void Prepare(const FileLock& data_file) override {
    like_ = data_file.Owners();
    in_place_ = database_.InPlaceUnder(data_file);
    snapshots_ = {TakeSnapshot(database_.database_file_ + " backup"),
                  TakeSnapshot(database_.KeyListingFile()), TakeSnapshot(database_.map_file_)};
  }

  bool Write(const FileLock& data_file) override {
    if (const std::optional<FileError> failure =
            database_.TryWriteKeyListing(map_, data_file.Owners(), in_place_)) {
      ReportUnwritableFile(database_.KeyListingFile(), failure->reason());
    } else if (database_.WriteMapFile(map_, data_file.Owners(), IfExists::kReplace, in_place_)) {
      return true;
    }
    PutBack();
    return false;
  }

  void PutBack() override {
    for (const Snapshot& snapshot : std::exchange(snapshots_, {})) {
      if (std::optional<FileProblem> problem = dravex::PutBack(snapshot, like_, in_place_)) {
        not_put_back_.push_back(*problem);
      }
    }
  }

 private:
  CSmartDatabase& database_;
  const CKmrRecordDefinition& map_;
  std::vector<FileProblem>& not_put_back_;
  std::vector<Snapshot> snapshots_;
  Ownership like_;
  InPlaceRewrite in_place_;
};

bool CSmartDatabase::WriteMapFile(const CKmrRecordDefinition& map, const Ownership& like,
                                  IfExists exists, const InPlaceRewrite& in_place) {
  const auto report_write_error = [&](const std::exception& error) {
    Host().prompts.Tell(
        {Format("An error occurred writing \"%s\" to disk: %s", map_file_, error.what())});
  };
  try {
    Archive archive = Archive::ForWriting();
    CKmrRecordDefinition stored(kMapDefinitionName, kMapDescription);
    stored.CopyDefinitionFrom(&map);
    stored.Serialize(archive);
    ReplaceFileSharedLike(map_file_, archive.Written(), like, exists, in_place);
    return true;
  } catch (const FileError& error) {
    if (exists == IfExists::kFail && error.error_number() == EEXIST) throw;
    if (error.step() == FileError::Step::kOpen) {
      ReportUnwritableFile(map_file_, error.reason());
    } else {
      report_write_error(error);
    }
  } catch (const ArchiveError& error) {
    report_write_error(error);
  }
  return false;
}

bool CSmartDatabase::WriteMapFiles(const CKmrRecordDefinition& map, bool restructure,
                                   std::vector<FileProblem>& not_put_back) {
  CKmrRecordDefinition old_record(kRecordDefinitionName, kRecordDescription);
  old_record.CopyDefinitionFrom(&record_definition());
  CKmrRecordDefinition old_map(kMapDefinitionName, kMapDescription);
  old_map.CopyDefinitionFrom(&map_definition());
  // The former names serve the rewrite; the stored map knows only the names.
  CKmrRecordDefinition applied(map.GetName(), map.GetDescription());
  applied.CopyDefinitionFrom(&map);
  for (int index = 0; index < applied.FieldCount(); ++index) {
    applied.GetField(index)->Remove(db_property::kFormerName);
  }
  MapFilesBeside beside(*this, applied, not_put_back);
  if (ChangeFields(map, restructure, &beside)) {
    SetRecordDefinition(&applied);
    SetMapDefinition(&applied);
    RecountRecords();
    return true;
  }
  SetRecordDefinition(&old_record);
  SetMapDefinition(&old_map);
  RecountRecords();
  return false;
}

CSmartDatabase::SaveResult CSmartDatabase::SaveRecord(bool replace) {
  if (!TopOf(*this).FindChildByName(kResultsName)) return SaveResult::kNotSaved;
  if (!IsActive() || FieldCount() <= 0) return SaveResult::kInactive;
  if (!GetFlagProperty(kDatabaseInitialized) && (!ActivateDatabase(true) || !IsReady())) {
    return SaveResult::kNotSaved;
  }
  if (GetFlagProperty(kPrompt, true) &&
      !Host().prompts.Confirm("Do you want to save the current data in " + GetName() + "?")) {
    return SaveResult::kNotSaved;
  }
  BuildRecord();
  const bool saved = replace ? ReplaceRecord(current_index_, record_,
                                             current_values_ ? &*current_values_ : nullptr)
                             : AddRecord(record_).has_value();
  return saved ? SaveResult::kSaved : SaveResult::kNotSaved;
}

// The paths name the keyword objects from the top of the tree. A keyword whose name holds a "/"
// is found too: the path finder tries the rest of a path as one name first.
void CSmartDatabase::BuildRecord() {
  CSmartObject& top = TopOf(*this);
  CKmrRecordDefinition& map = map_definition();
  record_definition();
  for (int index = 0; index < map.FieldCount(); ++index) {
    const std::string path = map.GetField(index)->KeywordPath();
    const CDumbObject* keyword = path.empty() ? nullptr : FindPath(top, path);
    const bool is_keyword = keyword && !keyword->AsContainer();
    record_.SetValue(index, CKmrVariant(is_keyword ? keyword->GetValueText() : std::string()));
  }
}

// The login hands its right down through the list; the user's group is asked as well, since a
// database may have come from a list stored in another user's run.
bool CSmartDatabase::MayEditMapping() const {
  return GetFlagProperty(kEnableEditMapping, true) && QueryUserGroup() != UserGroup::kStandard;
}

bool CSmartDatabase::IsEditingMapping() const { return GetFlagProperty(kInEditMapping); }

CSmartDatabase::MapEdit CSmartDatabase::EditMapping() {
  if (!MayEditMapping() || IsEditingMapping()) return MapEdit::kRefused;
  DatabaseWindows* shown_in = windows();
  if (!shown_in) return MapEdit::kRefused;
  const bool was_active = IsActive();
  if (!GetFlagProperty(kDatabaseInitialized) && !ActivateDatabase(true)) {
    SetActive(was_active);
    return MapEdit::kRefused;
  }
  SetFlag(kInEditMapping, true);
  if (!SameStructure()) map_definition().CopyDefinitionFrom(&record_definition());
  if (database_file_.empty() || map_file_.empty()) SetDefaultPaths();

  CDumbObject* results = TopOf(*this).FindChildByName(kResultsName);
  CKeywordMapDlg dialog(*this, map_definition(), results ? results->AsContainer() : nullptr);
  const bool confirmed = shown_in->EditKeywordMap(dialog);
  if (confirmed && viewer_) {
    viewer_->SetColumns(&map_definition());
    viewer_->Reload();
  }
  SetActive(was_active);
  SetFlag(kInEditMapping, false);
  return confirmed ? MapEdit::kConfirmed : MapEdit::kCancelled;
}

bool CSmartDatabase::Edit(ObjectEditor& /*editor*/) {
  if (EditMapping() != MapEdit::kConfirmed) return false;
  Notify(NOTIFY_DATABASE_MAP_CHANGED);
  return true;
}

// Never onto the data file itself, which would then be another file than the one attached. A
// failure is told here, once. The copy is read through the data file's lock, so that it holds no
// append by halves, and has no wider access than the data file. The lock is the writer's, as for
// every write of a file of the database, since a reader's makes the stores of others give up after
// a moment; who may only read the database backs it up under a reader's lock.
bool CSmartDatabase::Backup(const std::string& target, bool fail_if_exists) {
  if (GetDatabasePath().empty() && database_file_.empty()) return false;
  const std::string path = target.empty() ? database_file_ + " backup" : target;
  if (database_file_.empty()) return false;
  if (IsSameFile(path, database_file_)) {
    ReportUnwritableFile(path, kIsTheDataFileReason);
    return false;
  }
  std::optional<FileError> failure;
  try {
    std::optional<FileLock> lock;
    try {
      lock.emplace(database_file_);
    } catch (const FileError& error) {
      const int number = error.error_number();
      if (number != EACCES && number != EPERM && number != EROFS) throw;
      lock.emplace(database_file_, FileLock::Kind::kShared);
    }
    CopyFile(*lock, path, fail_if_exists ? IfExists::kFail : IfExists::kReplace,
             InPlaceUnder(*lock));
  } catch (const FileError& error) {
    failure = error;
  }
  if (!failure) return true;
  if (!(fail_if_exists && failure->error_number() == EEXIST)) {
    ReportUnwritableFile(path, failure->reason());
  }
  return false;
}

bool CSmartDatabase::DeleteFiles() {
  DestroyViewer();
  if (database_file_.empty()) SetDefaultPaths();
  const bool deleted = DeleteFileSafely(database_file_) && DeleteFileSafely(map_file_);
  database_file_.clear();
  map_file_.clear();
  file_attached_ = map_attached_ = false;
  record_definition().RemoveAllFields();
  map_definition().RemoveAllFields();
  record_.Bind(&record_definition());
  SetRecordCount(0);
  Initialize();
  return deleted;
}

void CSmartDatabase::ShowViewer(bool show) {
  if (viewer_) return viewer_->Show(show);
  // Shown before the records are read, so that the progress of a long read is seen over it.
  viewer_ = std::make_unique<CKmrDbViewer>(*this, windows());
  viewer_->SetColumns(&map_definition());
  viewer_->Show(show);
  viewer_->Reload();
}

// The viewer may be in the middle of one of its own commands, so it goes once that has returned.
void CSmartDatabase::DestroyViewer() {
  if (!viewer_) return;
  std::shared_ptr<CKmrDbViewer> retired(viewer_.release());
  retired->Detach();
  Host().events.Defer([retired] {});
}

void CSmartDatabase::FollowShowViewer() {
  if (GetFlagProperty(kShowViewer)) {
    ShowViewer(true);
  } else {
    DestroyViewer();
  }
}

DatabaseWindows* CSmartDatabase::windows() const {
  return Query<DatabaseWindows*>(QUERY_DATABASE_WINDOWS).value_or(nullptr);
}

void CSmartDatabase::TakeAsDatabase(const FileLock& file) {
  if (!identity_ || IsAttachedFile(file.Identity())) return NoteAttached(file);
  const Ownership laid = file.Owners();
  if (attached_owners_ && CouldHaveWrittenInPlace(laid, *attached_owners_, file.FolderOwners())) {
    return NoteAttached(file);
  }
  foreign_file_refused_ = true;
  throw FileProblem(database_file_,
                    Format("Was replaced by a file of %s, who may not write the database; it is "
                           "not used until the database is attached to it again",
                           UserName(laid.owner)));
}

void CSmartDatabase::TakeFieldsOfFile(const CKmrRecordDefinition& header) {
  CKmrRecordDefinition map(kMapDefinitionName, kMapDescription);
  bool read = false;
  {
    // Nothing is shown while the lock is held; what the reading would say, the refusal says.
    HoldingMessages holding;
    read = IsRegularFile(map_file_) && map.ReadFromFile(map_file_);
  }
  if (!read || !map.SameFieldNames(header)) {
    Detach();
    throw FileProblem(map_file_, "Has other fields than the database file");
  }
  SetMapDefinition(&map);
  SetRecordDefinition(&map);
}

void CSmartDatabase::NoteAttached(const FileLock& file) {
  identity_ = file.Identity();
  attached_owners_ = file.Owners();
}

InPlaceRewrite CSmartDatabase::RecoveryFolder() const { return {Host().folders.data / "rewrites"}; }

InPlaceRewrite CSmartDatabase::InPlaceUnder(const FileLock& data_file) const {
  return data_file.kind() == FileLock::Kind::kExclusive ? RecoveryFolder() : InPlaceRewrite{};
}

void CSmartDatabase::NoteUnfinishedRewrite(const FileLock& file) {
  if (std::optional<Path> copy = UnfinishedRewriteOf(RecoveryFolder(), file)) {
    unfinished_rewrites_.emplace_back(database_file_, std::move(*copy));
  }
}

void CSmartDatabase::NoteUnfinishedRewrite(const std::string& file) {
  if (std::optional<Path> copy = UnfinishedRewriteOf(RecoveryFolder(), file)) {
    unfinished_rewrites_.emplace_back(file, std::move(*copy));
  }
}

// Nothing is put back by itself: the file may have been changed since, and only the user can tell
// which of the contents is the right one.
void CSmartDatabase::TellUnfinishedRewrites() {
  for (auto& [file, copy] : std::exchange(unfinished_rewrites_, {})) {
    if (std::ranges::find(told_rewrites_, copy) != told_rewrites_.end()) continue;
    told_rewrites_.push_back(copy);
    Host().prompts.Tell(
        {.text = Format("The program stopped while it was rewriting \"%s\", a file of the "
                        "database %s: the file may be incomplete.\nIts contents before and after "
                        "the change are kept in \"%s\".",
                        file, GetName(), copy.native()),
         .icon = MessageIcon::kWarning});
  }
}

void CSmartDatabase::NoteWritten(const FileIdentity& identity) {
  identity_ = identity;
  if (std::optional<Ownership> owners = OwnershipOf(database_file_, identity)) {
    attached_owners_ = owners;
  }
}

// The system's reason comes with it: a full disk is not a file that someone else holds.
void CSmartDatabase::ReportUnwritableDatabase(const FileProblem& problem) {
  Host().prompts.Tell({.text = problem.Told(Format("Database %s cannot be opened for writing.  "
                                                   "It may be in use by another application.",
                                                   GetName())),
                       .icon = MessageIcon::kInformation});
}

RecordRow CSmartDatabase::RowOf(const CDatabaseRecord& record) const {
  RecordRow row;
  for (int index = 0; index < record.ValueCount(); ++index) row.push_back(record.GetText(index));
  return row;
}

void CSmartDatabase::LoadCurrentRecord(int index, const RecordRow& values) {
  record_definition();
  record_.Reset();
  for (int field = 0; field < std::min(record_.ValueCount(), SizeOf(values)); ++field) {
    record_.SetValue(field, CKmrVariant(values[field]));
  }
  current_index_ = index;
  current_values_ = values;
}

std::string CSmartDatabase::NewFieldName(const CKmrRecordDefinition& definition,
                                         std::string_view preferred) {
  if (!preferred.empty() && !definition.FindField(preferred)) return std::string(preferred);
  for (int number = definition.FieldCount();; ++number) {
    std::string name = Format("Field %d", number);
    if (!definition.FindField(name)) return name;
  }
}

bool CSmartDatabase::OnNotify(const Notification& notification) {
  switch (notification.message) {
    case NOTIFY_DATABASE_SAVE: {
      if (is_saving_) return true;
      const ScopedValue saving(is_saving_, true);
      const bool stored = SaveRecord(false) != SaveResult::kNotSaved;
      if (int* reply = notification.DataAs<int>()) *reply = (IsActive() && !stored) ? 0 : 1;
      return true;
    }
    case NOTIFY_DATABASE_CHOOSE:
      ChooseDatabase();
      return true;
    case NOTIFY_DATABASE_LOCATION:
      ChangeLocation();
      return true;
    case NOTIFY_DATABASE_NEUTRALIZE:
      Neutralize();
      return true;
    default:
      return CSmartObject::OnNotify(notification);
  }
}

void CSmartDatabase::CopyFrom(const CDumbObject& source) {
  if (&source == this) return;
  CSmartObject::CopyFrom(source);
  record_.Bind(&record_definition());
  const auto* database = dynamic_cast<const CSmartDatabase*>(&source);
  if (!database) return;
  current_index_ = database->current_index_;
  record_count_ = database->record_count_;
  database_file_ = database->database_file_;
  map_file_ = database->map_file_;
  file_attached_ = database->file_attached_;
  map_attached_ = database->map_attached_;
  database_format_ = database->database_format_;
}

void CSmartDatabase::Serialize(Archive& archive) {
  CSmartObject::Serialize(archive);
  archive.Version(kVersion);
  archive.Int32(current_index_);
  archive.Int32(record_count_);
  archive.Text(database_file_);
  archive.Text(map_file_);
  archive.Flag(file_attached_);
  archive.Flag(map_attached_);
  archive.Int32(database_format_);
  if (!archive.IsReading()) return;
  file_attached_ = map_attached_ = false;
  SetFlag(kDatabaseInitialized, false);
  SetInt(property::kEditPropertyTree, 0);
}

}  // namespace dravex
