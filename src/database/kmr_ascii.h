#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/smart_database.h"
#include "platform/storage/bytes.h"

namespace dravex {

// The result database as a text file: a header line of field names, then one line per record,
// each field followed by a TAB and each line by CR LF.
//
// Values cannot hold the separators, so a TAB, CR or LF in a value or a name is written as a blank.
// Lines have no length limit. A change other than an append is one reading of the whole file and
// one replacement of it, or one rewrite in place where the folder allows no replacement.
class CKmrAscii final : public TreeClass<CKmrAscii, CSmartDatabase> {
 public:
  static constexpr TreeClassInfo kClass{"CKmrAscii", 12222};

  CKmrAscii();
  CKmrAscii(std::string_view name, std::string_view description);

  bool Open() override;
  bool Create() override;
  using CSmartDatabase::ChangeFields;
  bool ChangeFields(const CKmrRecordDefinition& definition, bool restructure,
                    FilesBeside* beside) override;
  std::optional<int> AddRecord(const CDatabaseRecord& record) override;
  using CSmartDatabase::DeleteAllRecords;
  using CSmartDatabase::DeleteRecord;
  using CSmartDatabase::ReplaceRecord;
  bool DeleteRecord(int index, const RecordRow* shown) override;
  bool DeleteAllRecords(const std::vector<RecordRow>* shown) override;
  bool ReplaceRecord(int index, const CDatabaseRecord& record, const RecordRow* shown) override;
  bool ReadRecord(int index) override;
  using CSmartDatabase::ReadAllRecords;
  std::optional<std::vector<RecordRow>> ReadAllRecords(const ReadProgress& progress) override;
  bool RecountRecords() override;
  int MaxFields() const override { return -1; }
  int RecommendedFields() const override { return 250; }
  bool IsFieldNameFree(const CKmrFieldDefinition& field) override;
  bool IsValidFieldName(const CKmrFieldDefinition& field) const override;
  bool CanReplaceRecord(int index) const override { return CanDeleteRecord(index); }
  bool CanDeleteRecord(int index) const override;
  void InitFieldDefinition(std::string_view keyword, std::string_view keyword_path,
                           CKmrFieldDefinition& field) const override;
  std::string FormatName() const override { return "Ascii format"; }
  std::string DefaultExtension() const override { return ".txt"; }
  std::string FileFilter() const override {
    return "Database Files (*.txt)|*.txt|All Files (*.*)|*.*||";
  }

  // The lines as the file holds them, without their line ends.
  std::string FormatHeaderLine(const CKmrRecordDefinition& definition) const;
  std::string FormatRecordLine(const RecordRow& values) const;
  // One value for each field of the definition; false when the line has too few. `unended`, when
  // given, is the field whose value the line's end ended rather than a TAB, or -1.
  bool ParseRecordLine(std::string_view line, int field_count, RecordRow& values,
                       int* unended = nullptr) const;
  // The field of a record line that may have been cut off, from what ParseRecordLine found;
  // `unended_file` when the line is the last of a file that has no line end.
  static std::optional<int> CutField(const RecordRow& values, int unended, bool unended_file);
  static void ParseHeader(std::string_view line, CKmrRecordDefinition& definition);

  void CopyFrom(const CDumbObject& source) override;
  void Serialize(Archive& archive) override;

 private:
  struct Contents;

  void SetDefaults();
  // Reads the file under its lock and, when `change` gives new contents, replaces it. A failure is
  // reported and leaves the file as it was; `beside`, when given, is put back then, under the lock.
  // `change` runs under the lock, so it must ask nothing.
  template <class Change>
  bool Rewrite(Change change, FilesBeside* beside = nullptr);
  // Whether the file's header names the fields of "Record definition", or none.
  bool HasOwnFields(const Contents& contents);
  // The whole file, read under its lock, which is let go again before this returns.
  Contents ReadUnderLock() const;
  // Refuses the change when the file no longer holds what was shown of it.
  void RequireShown(const Contents& contents, int index, const RecordRow* shown);
  // The records, counted from 0, whose values were too few or not whole, of `count`.
  void WarnOfShortRecords(std::span<const int> records, int count);
  // Told by the store that found the last record cut short; `number` counts from 1.
  void TellCutRecord(int number);
  std::string BackupFile() const { return database_file_ + " backup"; }
  // The file that `file` holds locked, as it is, beside it. The system's reason when it cannot be
  // written.
  std::optional<std::string> WriteBackup(const FileLock& file) const;
  void NoteSize(std::uint64_t size) { known_size_ = size; }

  std::string field_separator_ = "\t";
  std::string record_separator_ = "\r\n";
  bool short_records_reported_ = false;
  // The size of the file as this object last left it; another size means another writer.
  std::optional<std::uint64_t> known_size_;
};

}  // namespace dravex
