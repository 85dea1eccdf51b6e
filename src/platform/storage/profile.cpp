/*
 * Keeps settings in memory as sections and entries, and stores them as escaped INI text. A write
 * goes through Record, which applies the change to memory, queues it, and calls Flush unless a
 * batch is open. Flush locks the file, loads it afresh, applies the queue on top and replaces the
 * file if the text differs. File lines and new changes both pass through Apply, so the same rules
 * hold for them. The queue is emptied only after that succeeds, so changes that failed to be
 * stored go out with a later write.
 */
#include "platform/storage/profile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <utility>

#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr std::string_view kReservedInSection = "[]";
// Far more than any user's settings; a larger file is not the profile, whatever lies there.
constexpr std::uint64_t kMostProfileBytes = std::uint64_t{16} << 20;
constexpr std::string_view kReservedInKey = "[=;";

// The character that the "%XX" at the start of `text` stands for.
std::optional<char> EscapedCharacter(std::string_view text) {
  if (text.size() < 3 || text[0] != '%') return std::nullopt;
  unsigned char value = 0;
  const char* end = text.data() + 3;
  // Both characters must be hex digits: in "%4G" the parse stops at the G, so the text is no
  // escape and stays as it is.
  if (std::from_chars(text.data() + 1, end, value, 16).ptr != end) return std::nullopt;
  return static_cast<char>(value);
}

std::string Escape(std::string_view text, std::string_view reserved = {}) {
  // A file name need not be UTF-8, and would be read back as Windows-1252.
  const bool is_utf8 = DecodeStoredText(text) == text;
  std::string escaped;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool is_outer_blank = byte == ' ' && (i == 0 || i + 1 == text.size());
    // A percent sign is escaped only where it would read as an escape: "50%" stays, while "%41" is
    // stored as "%2541" and comes back as "%41". Outer blanks are escaped because Unescape trims.
    if (byte < ' ' || is_outer_blank || (byte >= 0x80 && !is_utf8) ||
        Contains(reserved, text.substr(i, 1)) || EscapedCharacter(text.substr(i))) {
      escaped += Format("%%%02X", byte);
    } else {
      escaped += text[i];
    }
  }
  return escaped;
}

// Trims before decoding, so a blank stored as %20 survives. What an escape yields is not decoded
// again.
std::string Unescape(std::string_view text) {
  std::string plain;
  for (text = Trim(text); !text.empty();) {
    const std::optional<char> escaped = EscapedCharacter(text);
    plain += escaped.value_or(text.front());
    text.remove_prefix(escaped ? 3 : 1);
  }
  return plain;
}

template <class Items, class Name>
auto FindNamed(Items& items, Name name, std::string_view wanted) {
  return std::ranges::find_if(items, [&](auto& item) { return EqualsNoCase(item.*name, wanted); });
}

}  // namespace

Profile::Profile(Path file) : file_(std::move(file)) { failure_told_ = !Load(); }

std::optional<std::string> Profile::Find(std::string_view section, std::string_view key) const {
  const auto found = FindNamed(sections_, &Section::name, section);
  if (found == sections_.end()) return std::nullopt;
  const auto entry = FindNamed(found->entries, &Entry::key, key);
  if (entry == found->entries.end()) return std::nullopt;
  return entry->value;
}

std::string Profile::GetString(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
  return Find(section, key).value_or(std::string(fallback));
}

int Profile::GetInt(std::string_view section, std::string_view key, int fallback) const {
  const std::optional<std::string> value = Find(section, key);
  return value && ParseNumberPrefix(*value) ? StrToInt(*value) : fallback;
}

double Profile::GetDouble(std::string_view section, std::string_view key, double fallback) const {
  const std::optional<std::string> value = Find(section, key);
  const std::optional<ParsedNumber> number = value ? ParseNumberPrefix(*value) : std::nullopt;
  return number ? number->value : fallback;
}

std::vector<std::string> Profile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  if (const auto found = FindNamed(sections_, &Section::name, section); found != sections_.end()) {
    for (const Entry& entry : found->entries) keys.push_back(entry.key);
  }
  return keys;
}

bool Profile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  return Record({std::string(section), std::string(key), std::string(value)});
}

bool Profile::WriteInt(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, std::to_string(value));
}

bool Profile::RemoveKey(std::string_view section, std::string_view key) {
  return Record({std::string(section), std::string(key), std::nullopt});
}

bool Profile::RemoveSection(std::string_view section) {
  return Record({std::string(section), std::nullopt, std::nullopt});
}

bool Profile::Batch::Commit() {
  // Cleared first, so the destructor does not count the batch down again after an explicit Commit.
  // Of nested batches only the last to end flushes; the others return true with their changes
  // still queued.
  Profile* profile = std::exchange(profile_, nullptr);
  return !profile || --profile->open_batches_ > 0 || profile->Flush();
}

// When this fails, sections_ stays as it was and lookups still answer from memory. A missing file
// counts as an empty one.
bool Profile::Load() {
  Bytes contents;
  try {
    contents = ReadFile(file_, kMostProfileBytes);
  } catch (const FileError& error) {
    // Only a missing file holds no settings: a folder in its place or one that may not be read
    // could hold any.
    if (error.error_number() != ENOENT) {
      read_error_ = error;
      return false;
    }
  }
  read_error_.reset();
  sections_.clear();

  std::string section;
  for (const std::string& stored : SplitLines(AsChars(contents))) {
    const std::string decoded = DecodeStoredText(stored);
    const std::string_view line = Trim(decoded);
    if (line.starts_with('[')) {
      // In "[PATHWAYS]" the closing bracket is at 9, so 8 characters are taken; without one, the
      // rest of the line is the name.
      section = Unescape(line.substr(1, line.find(']') - 1));
    } else if (const std::size_t equals = line.find('=');
               equals != std::string_view::npos && !line.starts_with(';')) {
      // The first equals sign splits the line, so a value may hold more of them. A repeated key
      // overwrites the earlier value. Comments and lines without an equals sign are not kept, so a
      // rewrite leaves them out.
      Apply({section, Unescape(line.substr(0, equals)), Unescape(line.substr(equals + 1))});
    }
  }
  return true;
}

std::string Profile::Contents() const {
  std::string contents;
  for (const Section& section : sections_) {
    if (!contents.empty()) contents += '\n';
    contents += Format("[%s]\n", Escape(section.name, kReservedInSection));
    for (const Entry& entry : section.entries) {
      contents += EncodeStoredText(Escape(entry.key, kReservedInKey) + '=' + Escape(entry.value));
      contents += '\n';
    }
  }
  return contents;
}

// A missing section or key is added even for a removal, which then erases it again, so removing
// what is not there changes nothing.
void Profile::Apply(const Change& change) {
  auto section = FindNamed(sections_, &Section::name, change.section);
  if (section == sections_.end()) section = sections_.insert(section, {change.section, {}});
  if (change.key) {
    std::vector<Entry>& entries = section->entries;
    auto entry = FindNamed(entries, &Entry::key, *change.key);
    if (entry == entries.end()) entry = entries.insert(entry, {*change.key, {}});
    if (change.value) {
      entry->value = *change.value;
    } else {
      entries.erase(entry);
    }
  }
  // Removing the last key removes its section too, so no empty section stays in memory or in the
  // file.
  if (!change.key || section->entries.empty()) sections_.erase(section);
}

// Memory changes first, so Find gives the new value even when the file cannot be written. Inside a
// batch, true means only that the change is queued.
bool Profile::Record(Change change) {
  Apply(change);
  unsaved_.push_back(std::move(change));
  return open_batches_ > 0 || Flush();
}

bool Profile::Flush() {
  if (unsaved_.empty()) return true;
  try {
    // Locked before it is read, so that two programs that write at once keep each other's changes.
    // The lock is the profile's own; a profile that is not there yet is made empty to hold it.
    const FileLock lock(file_, FileLock::Kind::kExclusive, IfMissing::kCreate);
    // Writing over a file that could not be read would lose everything else in it.
    if (!Load()) throw *read_error_;
    const std::string before = Contents();
    for (const Change& change : unsaved_) Apply(change);
    if (const std::string after = Contents(); after != before) ReplaceFile(file_, AsBytes(after));
  } catch (const FileError& error) {
    Report(error);
    return false;
  }
  unsaved_.clear();
  failure_told_ = false;
  return true;
}

void Profile::Report(const FileError& error) {
  // Without a reporter the flag is left alone, so one set later still hears of the next failure.
  // The constructor sets the flag when its load fails, and a successful Flush clears it.
  if (!reporter_ || std::exchange(failure_told_, true)) return;
  reporter_(WithSystemReason(
      UnwritableFileText(file_) +
          " The changed settings are kept while the program runs, and written to the file with "
          "the next change that can be stored.",
      error));
}

}  // namespace dravex
