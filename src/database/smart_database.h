#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/record_definition.h"
#include "objectmodel/tree/smart_object.h"
#include "platform/storage/files.h"
#include "platform/storage/owners.h"

namespace dravex {

class CKmrDbViewer;
class DatabaseWindows;

// A file that could not be used, and why: the system's reason, or the database's own.
class FileProblem {
 public:
  FileProblem(const FileError& error) : error_(error) {}  // NOLINT: every FileError is one.
  FileProblem(Path path, std::string reason) : path_(std::move(path)), reason_(std::move(reason)) {}

  // The text, followed on a line of its own by the file and the reason.
  std::string Told(std::string_view text) const;
  // Another holder keeps the file's lock: worth trying again later.
  bool IsBusy() const;

 private:
  std::optional<FileError> error_;
  Path path_;
  std::string reason_;
};

// The reason given for a file that holds what no database file holds.
inline constexpr std::string_view kNotADatabaseReason = "Is not a database file";

// The values of one record line, one text for each field.
using RecordRow = std::vector<std::string>;
// Told of each record as it is read: how many were read before it, and how many the file holds;
// and once more when all are read, before anything is said of them.
using ReadProgress = std::function<void(int read, int count)>;

// A result database: one record per analysis, each field filled from a keyword of the "Results"
// tree through the keyword map.
//
// It has two definitions, "Record definition" (the columns of its data file) and "Map definition"
// (the same columns with their keywords, kept in a map file beside it), and it runs the record
// flow after a fit: the question, the record built from keywords, the append. The format of the
// data file belongs to the class that derives from it.
//
// The files are never kept open. Every operation locks the data file itself: a change with a lock
// that only those who may write the file can take, a read with one that it shares with other
// reads, so that nothing that anyone lays beside the file, or any lock that a mere reader takes,
// can switch the database off. Every change but an append writes the whole file beside the old one
// and renames it over, so a crash, a full disk or another program that runs at the same time
// cannot cost a record. Where the folder refuses that to the user (a colleague's file in a sticky
// folder, a folder that only the administrator may write), a file that the user may write is
// written in place instead, under the exclusive lock, with a copy of its contents before and after
// kept in the user's own folder until the new contents are on the disk; the next attach or store
// that finds such a copy beside a file that holds neither says where it is. The lock is let go
// before anything is said or shown, since that may run events in which a save of this program waits
// for it. A reader's lock is never waited for longer than a moment, a writer's no longer than a
// rewrite of a large file may take: a store that finds it held longer fails and says so, and the
// database stays switched on for the next one. The data file's lock guards every file of the
// database: the map, the key listing and the backup are written under it, and read with the header
// under it, so that no program finds them disagreeing half way through another's change of fields.
//
// The database remembers which file it attached. A file found at the name in its place is the
// database when whoever laid it could have written the attached one in place anyway: the user, the
// administrator, its owner, or a colleague of the group through which it was shared (a colleague's
// program rewrote it). Any other is someone else's file: nothing is written into it, each store
// says whose it is, until the user attaches the database to it on purpose (its properties, a move
// or a rename).
class CSmartDatabase : public CSmartObject {
 public:
  static constexpr TreeClassInfo kClass{"CSmartDatabase", 23155};
  static constexpr std::string_view kRecordDefinitionName = "Record definition";
  static constexpr std::string_view kMapDefinitionName = "Map definition";

  enum class SaveResult { kSaved, kNotSaved, kInactive };
  enum class MapEdit { kConfirmed, kCancelled, kRefused };

  CSmartDatabase();
  CSmartDatabase(std::string_view name, std::string_view description);
  ~CSmartDatabase() override;

  // The definitions, made when missing.
  CKmrRecordDefinition& record_definition();
  CKmrRecordDefinition& map_definition();

  // Files. The folder is "DatabasePath", or the program's data folder when it is empty.
  std::string GetDatabasePath() const;
  std::string DefaultFolder() const;
  std::string DatabaseFolder() const;
  void SetDefaultPaths();
  const std::string& database_file() const { return database_file_; }
  const std::string& map_file() const { return map_file_; }
  // The key listing: the map file's path without its last four characters, + " key.txt".
  std::string KeyListingFile() const;

  bool IsActive() const;
  void SetActive(bool active);
  // Both files attached and their structures agreed.
  bool IsReady() const;
  // Forgets the attachment, so that the next use attaches the files again.
  void Detach();
  // Becomes active when `active` is set and the files can be attached. Returns whether it is.
  bool ActivateDatabase(bool active);

  // Attaches both files, the given ones or else those of the default paths. Returns whether the
  // database is ready.
  bool Initialize(std::string_view database_path = {}, std::string_view map_path = {});
  // Opens the data file, creating it only when it is missing.
  bool AttachFile(const std::string& path);
  // After a failed Initialize: the user decides what to give up. Returns whether it is ready now.
  bool CheckMapStructure();
  // Ready, or else attached and initialized now.
  bool EnsureReady();
  bool SameStructure();
  void SetRecordDefinition(const CKmrRecordDefinition* definition);
  void SetMapDefinition(const CKmrRecordDefinition* definition);
  bool WriteKeyFile();
  bool WriteKeyListing(const CKmrRecordDefinition& map);
  // The keyword map dialog's OK: the data file rewritten for the map's fields (when `restructure`
  // is set), the key listing and the map file, all of them or none. A failure puts back what was
  // written before it, and only then is told. Returns whether all were written.
  bool ApplyMap(const CKmrRecordDefinition& map, bool restructure);

  // The record flow after a fit, and the viewer's Add and Replace.
  SaveResult SaveRecord(bool replace);
  void BuildRecord();
  MapEdit EditMapping();
  // "EnableEditMapping" is set, and the current user group may change keyword maps.
  bool MayEditMapping() const;
  bool IsEditingMapping() const;

  // An empty target stands for the data file + " backup".
  bool Backup(const std::string& target = {}, bool fail_if_exists = false);
  bool DeleteFiles();

  // The user's file operations.
  bool MoveTo(const std::optional<std::string>& folder);
  bool ChangeLocation();
  bool ChooseDatabase();
  bool Rename(std::string_view name);
  void Neutralize();

  // The viewer, made when missing.
  void ShowViewer(bool show);
  void DestroyViewer();
  CKmrDbViewer* viewer() const { return viewer_.get(); }

  int RecordCount() const { return record_count_; }
  // The current record's index; -1 when none was read.
  int CurrentRecord() const { return current_index_; }
  int FieldCount();
  // A name that no field of `definition` has: `preferred`, or "Field <n>".
  static std::string NewFieldName(const CKmrRecordDefinition& definition,
                                  std::string_view preferred);

  // The format: the data file's header, its records, its changes.
  // Reads the header into "Record definition" and counts the records.
  virtual bool Open() = 0;
  // A new data file with the header of "Record definition". Throws FileError.
  virtual bool Create() = 0;
  // Files that a change of fields writes beside the data file, under the data file's lock.
  class FilesBeside {
   public:
    // Before anything is written.
    virtual void Prepare(const FileLock& data_file) = 0;
    // Just before the data file takes its new contents. False when a file could not be written;
    // what was written is put back then.
    virtual bool Write(const FileLock& data_file) = 0;
    // When the data file could not take its new contents.
    virtual void PutBack() = 0;

   protected:
    ~FilesBeside() = default;
  };
  // Rewrites the data file for new fields: each takes the values of the old field of its name.
  bool ChangeFields(const CKmrRecordDefinition& definition) {
    return ChangeFields(definition, true, nullptr);
  }
  // The same, with `beside` written under the same lock; without `restructure` only `beside` is.
  // Refused when the file has other fields than "Record definition": another program changed
  // them since they were read.
  virtual bool ChangeFields(const CKmrRecordDefinition& definition, bool restructure,
                            FilesBeside* beside) = 0;
  // The first returns the position of the new record, or nothing.
  virtual std::optional<int> AddRecord(const CDatabaseRecord& record) = 0;
  // With what was shown of the records, a delete or replace goes ahead only while the file still
  // holds them there: another program may have changed it since they were read.
  bool DeleteRecord(int index) { return DeleteRecord(index, nullptr); }
  virtual bool DeleteRecord(int index, const RecordRow* shown) = 0;
  bool DeleteAllRecords() { return DeleteAllRecords(nullptr); }
  // With `shown`, only while the file holds those records and no others.
  virtual bool DeleteAllRecords(const std::vector<RecordRow>* shown) = 0;
  bool ReplaceRecord(int index, const CDatabaseRecord& record) {
    return ReplaceRecord(index, record, nullptr);
  }
  virtual bool ReplaceRecord(int index, const CDatabaseRecord& record, const RecordRow* shown) = 0;
  // Makes the record at `index` the current record.
  virtual bool ReadRecord(int index) = 0;
  // Every record, in one reading of the file.
  virtual std::optional<std::vector<RecordRow>> ReadAllRecords(const ReadProgress& progress) = 0;
  std::optional<std::vector<RecordRow>> ReadAllRecords() { return ReadAllRecords({}); }
  // A value that may have been cut off, as a store that was stopped while it wrote leaves one.
  struct CutValue {
    int record;
    int field;
  };
  // The values that the last reading of every record found so.
  const std::vector<CutValue>& cut_values() const { return cut_values_; }
  // Counts the records afresh, for whoever else may have changed the file.
  virtual bool RecountRecords() = 0;
  virtual int MaxFields() const = 0;  // -1 for no limit.
  virtual int RecommendedFields() const = 0;
  virtual bool IsFieldNameFree(const CKmrFieldDefinition& field) = 0;
  virtual bool IsValidFieldName(const CKmrFieldDefinition& /*field*/) const { return true; }
  virtual bool CanReplaceRecord(int index) const = 0;
  virtual bool CanDeleteRecord(int index) const = 0;
  virtual void InitFieldDefinition(std::string_view keyword, std::string_view keyword_path,
                                   CKmrFieldDefinition& field) const = 0;
  virtual std::string FormatName() const { return {}; }
  virtual std::string DefaultExtension() const { return ".db"; }
  virtual std::string FileFilter() const { return {}; }
  std::string BaseFileName() const { return GetName(); }
  std::string MapFileName() const { return GetName() + ".map"; }

  // Object-model hooks.
  void Activate() override;
  bool Edit(ObjectEditor& editor) override;
  bool AcceptRename(std::string_view new_name) override { return Rename(new_name); }
  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool OnNotify(const Notification& notification) override;
  void CopyFrom(const CDumbObject& source) override;
  void Serialize(Archive& archive) override;

 protected:
  const CDatabaseRecord& current_record() const { return record_; }
  // Records are read and written as rows of texts.
  RecordRow RowOf(const CDatabaseRecord& record) const;
  void LoadCurrentRecord(int index, const RecordRow& values);
  void SetRecordCount(int count) { record_count_ = count; }
  DatabaseWindows* windows() const;
  // Shown for any failure to open or write the data file, with the system's reason. A file that
  // was replaced is attached again at the next store.
  void ReportUnwritableDatabase(const FileProblem& problem);
  // Whether `identity` is the file that was attached.
  bool IsAttachedFile(const FileIdentity& identity) const {
    return identity_ && *identity_ == identity;
  }
  // Takes the file at the name, locked as `file`, as the database when it is the attached one, or
  // one that whoever laid it could have written in place anyway. Throws FileProblem, saying whose
  // file it is, for any other.
  void TakeAsDatabase(const FileLock& file);
  // Takes the fields that the data file has now, `header`, with their keywords from the map file,
  // read under the data file's lock that the caller holds: another program changed them. Throws
  // FileProblem when the map has other fields; the database is then attached again at its next
  // use, which lets the user decide.
  void TakeFieldsOfFile(const CKmrRecordDefinition& header);
  // The attached file, as this object last read or wrote it.
  void NoteAttached(const FileLock& file);
  void NoteWritten(const FileIdentity& identity);
  // Where a rewrite that has to write a file of the database in place keeps its copy: the
  // program's own folder. Only the data file's exclusive lock, which keeps every other writer of
  // the database's files away, gives the leave to write in place.
  InPlaceRewrite RecoveryFolder() const;
  InPlaceRewrite InPlaceUnder(const FileLock& data_file) const;
  // Looks for the copy that a rewrite in place of the file left when it was stopped half way, to
  // be told by TellUnfinishedRewrites once no lock is held. Each copy is told once.
  void NoteUnfinishedRewrite(const FileLock& file);
  void NoteUnfinishedRewrite(const std::string& file);
  void TellUnfinishedRewrites();

  std::string database_file_;
  std::string map_file_;
  bool file_attached_ = false;
  bool map_attached_ = false;
  // Why the data file or the map could not be attached, for the message that says so.
  std::optional<FileProblem> attach_failure_;
  std::optional<FileProblem> map_failure_;
  // The data file that was attached, as it is after this object's last write, and its owners.
  std::optional<FileIdentity> identity_;
  std::optional<Ownership> attached_owners_;
  // A file of someone else's was refused at the name: only the user's choice attaches it.
  bool foreign_file_refused_ = false;
  int current_index_ = -1;
  // The values of the current record as they were read, which a replace expects to find there.
  std::optional<RecordRow> current_values_;
  std::vector<CutValue> cut_values_;
  int database_format_ = -1;  // 0 for text files.
  // Copies of unfinished rewrites found, by the file they belong to, and those already told.
  std::vector<std::pair<std::string, Path>> unfinished_rewrites_;
  std::vector<Path> told_rewrites_;

 private:
  void SetDefaults();
  class MapFilesBeside;
  // Writes the key listing, shared as `like` is when made anew; the failure when it cannot.
  std::optional<FileError> TryWriteKeyListing(const CKmrRecordDefinition& map,
                                              const Ownership& like,
                                              const InPlaceRewrite& in_place = {});
  // Writes the map file, shared as `like` is when made anew, and tells a failure. With
  // IfExists::kFail a file at its name is refused with a FileError of EEXIST, untold.
  bool WriteMapFile(const CKmrRecordDefinition& map, const Ownership& like, IfExists exists,
                    const InPlaceRewrite& in_place = {});
  // ApplyMap's steps; what could not be put back after a failure goes to `not_put_back`.
  bool WriteMapFiles(const CKmrRecordDefinition& map, bool restructure,
                     std::vector<FileProblem>& not_put_back);
  // Reads "Map definition" from the map file, refusing one that no map could be.
  bool ReadMapFile();
  // Tells that the data file of a database that held records is not there, before a new one is
  // made in its place.
  void TellMissingFile(const std::string& path) const;
  CKmrRecordDefinition& DefinitionNamed(std::string_view name, std::string_view description);
  // Shows or hides the viewer as "ShowViewer" says.
  void FollowShowViewer();
  // After the database file is attached: makes the two definitions agree where one of them is
  // empty, and attaches the map file. Returns whether both files describe the same fields.
  bool ReconcileWithMap();
  // Says which of the two files could not be attached. False when both are.
  bool TellUnattachedFile() const;
  // Asks which of two files of different structure to give up, and deletes it.
  bool GiveUpOneFile();
  // The old paths come back when a move fails.
  struct Place {
    std::string name;
    std::optional<std::string> folder;
    std::string database_file;
    std::string map_file;
  };
  Place CurrentPlace() const;
  void Restore(const Place& place);
  // Whether the files were copied, or the namesakes in the folder are used instead.
  enum class MoveOutcome { kRefused, kMoved, kCopied };
  MoveOutcome MoveFiles(const std::string& folder);
  // Attaches the files again at the current paths, or else back at `before`. Returns whether the
  // database is attached at the current paths, or was not attached before.
  bool Reattach(const Place& before);

  CDatabaseRecord record_;
  int record_count_ = 0;
  std::unique_ptr<CKmrDbViewer> viewer_;
  bool is_saving_ = false;
};

}  // namespace dravex
