#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/files.h"

namespace dravex {

// The section that holds the last folder of each use.
inline constexpr std::string_view kPathwaysSection = "PATHWAYS";

// The user's settings: an INI file of sections and keys.
//
// Names ignore case. Any name or value comes back unchanged and cannot start a new line or section,
// because what the file's syntax would misread is stored as %XX. Each change is written at once,
// merged into the file as it then is, so two running programs keep each other's settings.
class Profile {
 public:
  explicit Profile(Path file);

  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view fallback = {}) const;
  // A value that does not start with a number, as one cut short or mistyped, counts as missing.
  int GetInt(std::string_view section, std::string_view key, int fallback) const;
  double GetDouble(std::string_view section, std::string_view key, double fallback) const;
  std::vector<std::string> Keys(std::string_view section) const;

  // These return false when the file could not be written. The change is then kept, and written
  // with the next change that reaches the file.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInt(std::string_view section, std::string_view key, int value);
  bool RemoveKey(std::string_view section, std::string_view key);
  bool RemoveSection(std::string_view section);

  // Collects the changes made during its life into one replacement of the file.
  class Batch {
   public:
    explicit Batch(Profile& profile) : profile_(&profile) { ++profile.open_batches_; }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch() { Commit(); }

    // Ends the batch; false when the file could not be written.
    bool Commit();

   private:
    Profile* profile_;
  };

  // Tells the user, with the file and the system's reason, that changes could not be written: once,
  // and again only after a write has succeeded, so that a full disk does not bring a message for
  // every key. A file that could not be read at the start is the start's to say.
  using FailureReporter = std::function<void(const std::string& text)>;
  void SetFailureReporter(FailureReporter reporter) { reporter_ = std::move(reporter); }

  const Path& file() const { return file_; }
  // Why the file could not be read the last time it was loaded; nothing when it was read or does
  // not exist. While it cannot be read, nothing is written over it.
  std::optional<std::string> read_problem() const {
    return read_error_ ? std::optional<std::string>(read_error_->what()) : std::nullopt;
  }

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  // Without a value it removes the key; without a key, the section.
  struct Change {
    std::string section;
    std::optional<std::string> key;
    std::optional<std::string> value;
  };

  bool Load();
  std::string Contents() const;
  void Apply(const Change& change);
  bool Record(Change change);
  bool Flush();
  void Report(const FileError& error);

  Path file_;
  std::vector<Section> sections_;
  std::vector<Change> unsaved_;
  int open_batches_ = 0;
  std::optional<FileError> read_error_;
  FailureReporter reporter_;
  bool failure_told_ = false;
};

}  // namespace dravex
