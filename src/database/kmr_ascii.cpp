#include "database/kmr_ascii.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "database/database_properties.h"
#include "database/kmr_db_viewer.h"
#include "objectmodel/utilities/utilities.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

using namespace db_property;

const TreeClassRegistration<CKmrAscii> kRegistration;

constexpr int kVersion = 0;
constexpr int kAsciiImage = 3;
constexpr int kAsciiFormat = 0;

bool IsAscii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Most lines are plain ASCII, which needs no decoding or encoding: large files stay quick.
std::string Decoded(std::string_view stored) {
  return IsAscii(stored) ? std::string(stored) : DecodeStoredText(stored);
}

std::string Encoded(std::string text) { return IsAscii(text) ? text : EncodeStoredText(text); }

void AppendField(std::string& line, std::string_view value, std::string_view separator) {
  if (value.find_first_of("\t\r\n") == std::string_view::npos) {
    line += value;
  } else {
    line += AsSingleField(value);
  }
  line += separator;
}

constexpr int kNoColumn = -1;

// For each new field, the column of the old field that it was made from, or kNoColumn.
std::vector<int> SourceColumns(const CKmrRecordDefinition& definition,
                               const CKmrRecordDefinition& old_definition) {
  std::vector<int> columns;
  for (int index = 0; index < definition.FieldCount(); ++index) {
    const CKmrFieldDefinition& field = *definition.GetField(index);
    const std::string source = field.GetStringProperty(kFormerName, field.GetName());
    columns.push_back(old_definition.FindField(source).value_or(kNoColumn));
  }
  return columns;
}

constexpr std::string_view kChangedSinceShownReason =
    "Was changed by another program since it was shown";

// Read in pieces, so that a file that is no text is refused at its first piece.
constexpr std::size_t kReadPiece = std::size_t{1} << 20;

}  // namespace

// The lines of a data file, as its bytes hold them, read through the lock that whoever reads them
// holds, so that no append is seen by halves. A file too large to hold is refused before it is
// read, and one with a NUL byte, which no text holds, as soon as that is seen.
struct CKmrAscii::Contents {
  Contents(const FileLock& file, const Path& path) : identity(file.Identity()) {
    const std::uint64_t size = file.Size();
    if (size > kMostBytesInMemory) throw FileError(FileError::Step::kRead, path, EFBIG);
    bytes.resize(size);
    std::size_t read = 0;
    while (read < bytes.size()) {
      const std::size_t wanted = std::min(kReadPiece, bytes.size() - read);
      const std::size_t got = file.ReadAt(read, {bytes.data() + read, wanted});
      if (std::find(bytes.begin() + read, bytes.begin() + read + got, 0) !=
          bytes.begin() + read + got) {
        throw FileProblem(path, std::string(kNotADatabaseReason));
      }
      read += got;
      if (got < wanted) break;
    }
    bytes.resize(read);
    std::string_view text = AsChars(bytes);
    if (const std::optional<std::string_view> first = ReadTextLine(text)) header = *first;
    while (const std::optional<std::string_view> line = ReadTextLine(text)) {
      records.push_back(*line);
    }
    const auto fields = std::ranges::count_if(
        Split(header, '\t'), [](const std::string& name) { return !name.empty(); });
    last_is_cut = !records.empty() && !EndsWithLineEnd() &&
                  std::ranges::count(records.back(), '\t') < std::max<std::ptrdiff_t>(fields, 1);
  }
  // The lines point into the bytes.
  Contents(const Contents&) = delete;
  Contents& operator=(const Contents&) = delete;

  bool EndsWithLineEnd() const {
    return bytes.empty() || bytes.back() == '\r' || bytes.back() == '\n';
  }

  Bytes bytes;
  FileIdentity identity;
  std::string_view header;
  std::vector<std::string_view> records;
  // The last line has no line end and fewer values than a record: what a store that was stopped
  // while it wrote leaves. It is kept as it stands, since a line written by hand may look the same.
  bool last_is_cut = false;
  // The lock that the file is held with, while a rewrite holds it.
  const FileLock* lock = nullptr;
};

namespace {

// Any failure to read or write the data file, as one problem.
template <class Step>
std::optional<FileProblem> Attempt(Step step) {
  try {
    step();
  } catch (const FileError& error) {
    return error;
  } catch (const FileProblem& problem) {
    return problem;
  }
  return std::nullopt;
}

}  // namespace

CKmrAscii::CKmrAscii() { SetDefaults(); }

CKmrAscii::CKmrAscii(std::string_view name, std::string_view description)
    : TreeClass(name, description) {
  SetDefaults();
}

void CKmrAscii::SetDefaults() {
  SetInt(property::kImageSize, 1);
  SetInt(property::kImageIndex, kAsciiImage);
  database_format_ = kAsciiFormat;
}

std::string CKmrAscii::FormatHeaderLine(const CKmrRecordDefinition& definition) const {
  std::string line;
  for (const std::string& name : definition.FieldNames()) AppendField(line, name, field_separator_);
  return line;
}

std::string CKmrAscii::FormatRecordLine(const RecordRow& values) const {
  std::string line;
  for (const std::string& value : values) AppendField(line, value, field_separator_);
  return line;
}

// Every TAB separates, so empty values keep their columns; a trailing TAB gives one more, empty,
// value, which a record with more fields than the line has values takes.
bool CKmrAscii::ParseRecordLine(std::string_view line, int field_count, RecordRow& values,
                                int* unended) const {
  const std::string text = Decoded(line);
  const char separator = field_separator_.front();
  values.resize(std::max(field_count, 0));
  if (unended) *unended = -1;
  std::string_view rest = text;
  int taken = 0;
  for (; taken < field_count; ++taken) {
    const std::size_t end = std::min(rest.find(separator), rest.size());
    values[taken].assign(rest.substr(0, end));
    if (end == rest.size()) {
      if (unended) *unended = taken;
      ++taken;
      break;
    }
    rest.remove_prefix(end + 1);
  }
  for (int rest_index = taken; rest_index < field_count; ++rest_index) values[rest_index].clear();
  return taken >= field_count;
}

// Each value of ours is followed by a TAB. A value that the line's end ends instead, in a line that
// holds no more values than fields, may be the start of one: what a store that was stopped while it
// wrote leaves, also once a later store has ended the line. So may an empty one on a last line that
// has no line end. A line written by hand may look the same, so the value is kept and marked.
std::optional<int> CKmrAscii::CutField(const RecordRow& values, int unended, bool unended_file) {
  if (unended < 0 || !IsIndexOf(values, unended)) return std::nullopt;
  if (values[unended].empty() && !unended_file) return std::nullopt;
  return unended;
}

void CKmrAscii::ParseHeader(std::string_view line, CKmrRecordDefinition& definition) {
  definition.RemoveAllFields();
  const std::string text = DecodeStoredText(line);
  for (const std::string& name : Split(text, '\t')) {
    if (!name.empty()) definition.AddField(std::make_unique<CKmrFieldDefinition>(name));
  }
}

// Told once for this object, as the records that the user would look for: by their numbers from 1,
// as the viewer shows them, and of how many.
void CKmrAscii::WarnOfShortRecords(std::span<const int> records, int count) {
  if (records.empty() || std::exchange(short_records_reported_, true)) return;
  constexpr int kNamed = 5;
  std::vector<std::string> numbers;
  for (int n = 0; n < std::min(SizeOf(records), kNamed); ++n) {
    numbers.push_back(std::to_string(records[n] + 1));
  }
  std::string named = numbers.size() == 1 ? "record " + numbers.front() : "records ";
  if (numbers.size() > 1) {
    const bool more = SizeOf(records) > kNamed;
    named += Join(std::span(numbers).first(numbers.size() - (more ? 0 : 1)), ", ");
    named += more ? ", ..." : " and " + numbers.back();
  }
  Host().prompts.Tell({.text = Format("Some records in \"%s\" have the wrong number of fields (%s "
                                      "of %d).\nThe database may not be valid.",
                                      GetName(), named, count),
                       .icon = MessageIcon::kInformation});
}

// The lock goes as soon as the bytes are read: what follows may show progress or ask something, and
// so run events in which a save of this program waits for the same lock. A read shares the lock
// with other reads, and needs nothing but the file's read access.
CKmrAscii::Contents CKmrAscii::ReadUnderLock() const {
  const FileLock lock(database_file_, FileLock::Kind::kShared);
  return Contents(lock, database_file_);
}

// Records count even when the header is empty, so that no later rewrite can drop them. Nothing is
// written: a database that the user may only read can be attached and viewed.
bool CKmrAscii::Open() {
  CKmrRecordDefinition& definition = record_definition();
  definition.RemoveAllFields();
  SetRecordDefinition(&definition);
  current_index_ = -1;
  SetRecordCount(0);
  if (database_file_.empty()) return false;
  attach_failure_ = Attempt([&] {
    const FileLock lock(database_file_, FileLock::Kind::kShared);
    const Contents file(lock, database_file_);
    ParseHeader(file.header, definition);
    SetRecordDefinition(&definition);
    SetRecordCount(SizeOf(file.records));
    NoteSize(file.bytes.size());
    NoteAttached(lock);
  });
  return !attach_failure_;
}

bool CKmrAscii::Create() {
  current_index_ = -1;
  SetRecordCount(0);
  if (database_file_.empty()) return false;
  const std::string header = Encoded(FormatHeaderLine(record_definition()) + record_separator_);
  NoteWritten(CreateNewFile(database_file_, AsBytes(header), FileAccess::kGroupShared));
  NoteSize(header.size());
  return true;
}

// A file without a header has the fields of its map, which the attach took.
bool CKmrAscii::HasOwnFields(const Contents& contents) {
  CKmrRecordDefinition header(kRecordDefinitionName, {});
  ParseHeader(contents.header, header);
  return header.FieldCount() == 0 || header.SameFieldNames(record_definition());
}

template <class Change>
bool CKmrAscii::Rewrite(Change change, FilesBeside* beside) {
  if (database_file_.empty()) return false;
  bool rewritten = false;
  const std::optional<FileProblem> problem = Attempt([&] {
    const FileLock lock(database_file_);
    TakeAsDatabase(lock);
    Contents contents(lock, database_file_);
    contents.lock = &lock;
    SetRecordCount(SizeOf(contents.records));
    const std::optional<std::string> replaced = change(contents);
    if (!replaced) return;
    try {
      NoteWritten(ReplaceFileIfUnchanged(database_file_, AsBytes(*replaced), contents.identity,
                                         InPlaceUnder(lock)));
    } catch (const FileError&) {
      if (beside) beside->PutBack();
      throw;
    }
    NoteSize(replaced->size());
    rewritten = true;
  });
  if (problem) ReportUnwritableDatabase(*problem);
  return rewritten;
}

bool CKmrAscii::RecountRecords() {
  if (database_file_.empty()) return false;
  return !Attempt([&] {
    const Contents file = ReadUnderLock();
    SetRecordCount(SizeOf(file.records));
    NoteSize(file.bytes.size());
  });
}

// An append reads nothing of the file but its last byte, unless someone else has changed it. It
// goes only into the database's file, through the descriptor that holds the lock.
std::optional<int> CKmrAscii::AddRecord(const CDatabaseRecord& record) {
  if (database_file_.empty()) return std::nullopt;
  int index = 0;
  bool after_cut = false;
  bool fields_taken = false;
  const std::optional<FileProblem> problem = Attempt([&] {
    FileLock file(database_file_);
    const bool same_file = IsAttachedFile(file.Identity());
    TakeAsDatabase(file);
    NoteUnfinishedRewrite(file);
    std::string line = Encoded(FormatRecordLine(RowOf(record)) + record_separator_);
    const std::uint64_t size = file.Size();
    std::uint8_t last = '\n';
    if (size > 0) file.ReadAt(size - 1, {&last, 1});
    const bool ends_line = last == '\r' || last == '\n';
    // Another program's append, or a file that another program put in place, has records that
    // this object has not counted.
    if (!same_file || size != known_size_ || !ends_line) {
      const Contents lines(file, database_file_);
      SetRecordCount(SizeOf(lines.records));
      after_cut = lines.last_is_cut;
      // Another program changed the fields: the record is made for the fields as they are now.
      if (!HasOwnFields(lines)) {
        CKmrRecordDefinition header(kRecordDefinitionName, {});
        ParseHeader(lines.header, header);
        TakeFieldsOfFile(header);
        fields_taken = true;
        if (&record == &current_record()) BuildRecord();
        line = Encoded(FormatRecordLine(RowOf(record)) + record_separator_);
      }
    }
    // Whatever the last line holds, it stays whole, and the record starts a line of its own.
    if (!ends_line) line.insert(0, record_separator_);
    file.Append(AsBytes(line));
    NoteSize(size + line.size());
    index = RecordCount();
    SetRecordCount(index + 1);
  });
  TellUnfinishedRewrites();
  if (problem) {
    ReportUnwritableDatabase(*problem);
    return std::nullopt;
  }
  if (after_cut) TellCutRecord(index);
  if (viewer() && fields_taken) {
    viewer()->SetColumns(&map_definition());
    viewer()->Reload();
  } else if (viewer()) {
    viewer()->RecordAppended(index, RowOf(record));
  }
  return index;
}

// A store that was stopped while it wrote leaves the start of a line; the user decides what it is.
void CKmrAscii::TellCutRecord(int number) {
  Host().prompts.Tell(
      {.text = Format("Record %d in \"%s\" had no line end: it may have been cut short when a "
                      "store was stopped.\nIt is kept as it stands; the new record follows it on "
                      "a line of its own.",
                      number, GetName()),
       .icon = MessageIcon::kWarning});
}

// A record that another program changed since it was shown is not the one the user chose.
void CKmrAscii::RequireShown(const Contents& contents, int index, const RecordRow* shown) {
  if (!shown) return;
  RecordRow values;
  if (IsIndexOf(contents.records, index)) {
    ParseRecordLine(contents.records[index], FieldCount(), values);
    if (values == *shown) return;
  }
  throw FileProblem(database_file_, std::string(kChangedSinceShownReason));
}

bool CKmrAscii::DeleteRecord(int index, const RecordRow* shown) {
  const bool deleted = Rewrite([&](const Contents& contents) -> std::optional<std::string> {
    RequireShown(contents, index, shown);
    if (!IsIndexOf(contents.records, index)) return std::nullopt;
    std::string text(contents.header);
    text += record_separator_;
    for (int line = 0; line < SizeOf(contents.records); ++line) {
      if (line != index) (text += contents.records[line]) += record_separator_;
    }
    return text;
  });
  if (!deleted) return false;
  SetRecordCount(RecordCount() - 1);
  if (viewer()) viewer()->DeleteRow(index);
  return true;
}

bool CKmrAscii::ReplaceRecord(int index, const CDatabaseRecord& record, const RecordRow* shown) {
  const std::string new_line = Encoded(FormatRecordLine(RowOf(record)));
  const bool replaced = Rewrite([&](const Contents& contents) -> std::optional<std::string> {
    if (!HasOwnFields(contents)) {
      throw FileProblem(database_file_, std::string(kChangedSinceShownReason));
    }
    RequireShown(contents, index, shown);
    if (!IsIndexOf(contents.records, index)) return std::nullopt;
    std::string text(contents.header);
    text += record_separator_;
    for (int line = 0; line < SizeOf(contents.records); ++line) {
      (text += line == index ? std::string_view(new_line) : contents.records[line]) +=
          record_separator_;
    }
    return text;
  });
  if (!replaced) return false;
  if (viewer()) viewer()->ReplaceRow(index, RowOf(record));
  return true;
}

bool CKmrAscii::DeleteAllRecords(const std::vector<RecordRow>* shown) {
  if (database_file_.empty()) return false;
  // The header as the file has it: another program may have changed the fields since.
  const bool emptied = Rewrite([&](const Contents& contents) {
    const std::string header = std::string(contents.header) + record_separator_;
    if (shown) {
      if (contents.records.size() != shown->size()) {
        throw FileProblem(database_file_, std::string(kChangedSinceShownReason));
      }
      for (int index = 0; index < SizeOf(*shown); ++index) {
        RequireShown(contents, index, &(*shown)[index]);
      }
    }
    return std::optional(header);
  });
  if (!emptied) return false;
  SetRecordCount(0);
  if (viewer()) viewer()->DeleteAllRows();
  return true;
}

bool CKmrAscii::ReadRecord(int index) {
  if (!IsReady() || database_file_.empty()) return false;
  current_index_ = -1;
  RecordRow values;
  bool complete = true;
  bool cut = false;
  int count = 0;
  const std::optional<FileProblem> problem = Attempt([&] {
    const Contents file = ReadUnderLock();
    SetRecordCount(SizeOf(file.records));
    NoteSize(file.bytes.size());
    if (!IsIndexOf(file.records, index)) throw FileProblem(database_file_, "No such record");
    int unended = -1;
    complete = ParseRecordLine(file.records[index], FieldCount(), values, &unended);
    const bool last = index == SizeOf(file.records) - 1;
    cut = CutField(values, unended, last && !file.EndsWithLineEnd()).has_value();
    count = SizeOf(file.records);
  });
  if (problem) return false;
  if (!complete || cut) WarnOfShortRecords(std::vector{index}, count);
  LoadCurrentRecord(index, values);
  return true;
}

std::optional<std::vector<RecordRow>> CKmrAscii::ReadAllRecords(const ReadProgress& progress) {
  if (database_file_.empty()) return std::nullopt;
  std::vector<RecordRow> rows;
  std::vector<int> short_records;
  int count = 0;
  cut_values_.clear();
  const std::optional<FileProblem> problem = Attempt([&] {
    const Contents file = ReadUnderLock();
    count = SizeOf(file.records);
    SetRecordCount(count);
    NoteSize(file.bytes.size());
    const int fields = FieldCount();
    rows.resize(file.records.size());
    for (int line = 0; line < count; ++line) {
      if (progress) progress(line, count);
      int unended = -1;
      const bool complete = ParseRecordLine(file.records[line], fields, rows[line], &unended);
      const std::optional<int> cut =
          CutField(rows[line], unended, line == count - 1 && !file.EndsWithLineEnd());
      if (cut) cut_values_.push_back({line, *cut});
      if (!complete || cut) short_records.push_back(line);
    }
    if (progress) progress(count, count);
  });
  if (problem) return std::nullopt;
  WarnOfShortRecords(short_records, count);
  return rows;
}

// Each new field takes the column of the old field it was made from: by its former name when the
// user renamed it, else by its name. A new column holds "??". The old file is kept as the backup.
bool CKmrAscii::ChangeFields(const CKmrRecordDefinition& definition, bool restructure,
                             FilesBeside* beside) {
  const WaitCursor wait;
  CKmrRecordDefinition& old_definition = record_definition();
  const bool same = definition.SameFields(old_definition);
  if (same && !beside) return true;
  restructure = restructure && !same;

  const std::vector<int> columns = SourceColumns(definition, old_definition);
  const int old_fields = old_definition.FieldCount();
  const std::string header = Encoded(FormatHeaderLine(definition) + record_separator_);

  std::optional<std::string> backup_failure;
  bool written_beside = false;
  const bool changed = Rewrite(
      [&](const Contents& contents) -> std::optional<std::string> {
        // The user chose the new fields from the old ones as this object read them.
        if (!HasOwnFields(contents)) {
          throw FileProblem(database_file_, std::string(kChangedSinceShownReason));
        }
        if (beside) beside->Prepare(*contents.lock);
        if (!restructure) {
          written_beside = !beside || beside->Write(*contents.lock);
          return std::nullopt;
        }
        std::string text = header;
        if (definition.FieldCount() > 0) {
          RecordRow old_values;
          RecordRow new_values(columns.size());
          text.reserve(contents.bytes.size() + contents.records.size() * columns.size());
          for (const std::string_view line : contents.records) {
            ParseRecordLine(line, old_fields, old_values);
            for (std::size_t j = 0; j < columns.size(); ++j) {
              new_values[j] = columns[j] == kNoColumn ? "??" : old_values[columns[j]];
            }
            (text += Encoded(FormatRecordLine(new_values))) += record_separator_;
          }
        }
        // Without its backup the rewrite does not happen: the backup is the user's way back.
        backup_failure = WriteBackup(*contents.lock);
        if (backup_failure) {
          if (beside) beside->PutBack();
          return std::nullopt;
        }
        // The other files first: once the data file is replaced, its lock no longer holds others
        // off, and they must find the files agreeing.
        if (beside && !beside->Write(*contents.lock)) return std::nullopt;
        return text;
      },
      beside);
  // Said only now, when the lock is no longer held.
  if (backup_failure) ReportUnwritableFile(BackupFile(), *backup_failure);
  if (!restructure) return written_beside;
  if (!changed) return false;
  if (definition.FieldCount() == 0) SetRecordCount(0);
  return true;
}

// Copied from the file that the rewrite holds locked, and never with wider access than it.
std::optional<std::string> CKmrAscii::WriteBackup(const FileLock& file) const {
  const std::string backup = BackupFile();
  if (IsSameFile(backup, database_file_)) return std::generic_category().message(EEXIST);
  try {
    CopyFile(file, backup, IfExists::kReplace, InPlaceUnder(file));
    return std::nullopt;
  } catch (const FileError& error) {
    return error.reason();
  }
}

bool CKmrAscii::IsFieldNameFree(const CKmrFieldDefinition& field) {
  return !record_definition().FindField(field.GetName());
}

bool CKmrAscii::IsValidFieldName(const CKmrFieldDefinition& field) const {
  const std::string name = field.GetName();
  return name.find_first_of("\t\r\n") == std::string::npos;
}

bool CKmrAscii::CanDeleteRecord(int index) const { return index >= 0 && index < RecordCount(); }

void CKmrAscii::InitFieldDefinition(std::string_view keyword, std::string_view keyword_path,
                                    CKmrFieldDefinition& field) const {
  field.SetString(kMappedKeyword, keyword);
  field.SetString(kKeywordPath, keyword_path);
  field.SetInt(kFieldType, static_cast<int>(FieldType::kText));
  field.SetInt(kFieldSize, -1);
  field.SetInt(kFieldId, -1);
  field.SetInt(kFieldDecimalCount, 0);
  field.SetInt(kDisplayWidth, -1);
  field.SetInt(kDisplay, 1);
}

void CKmrAscii::CopyFrom(const CDumbObject& source) {
  if (&source == this) return;
  CSmartDatabase::CopyFrom(source);
  if (const auto* database = dynamic_cast<const CKmrAscii*>(&source)) {
    field_separator_ = database->field_separator_;
    record_separator_ = database->record_separator_;
  }
}

// The separators are stored, but a file that gives others than TAB and CR LF is not one of ours.
void CKmrAscii::Serialize(Archive& archive) {
  CSmartDatabase::Serialize(archive);
  archive.Version(kVersion);
  archive.Text(field_separator_);
  archive.Text(record_separator_);
  archive.Require(field_separator_ == "\t" && record_separator_ == "\r\n");
}

}  // namespace dravex
