#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/storage/bytes.h"

namespace dravex {

using Path = std::filesystem::path;

// what() is a sentence for the user: the path and the system's reason.
class FileError : public std::runtime_error {
 public:
  enum class Step { kOpen, kRead, kWrite };

  FileError(Step step, const Path& path, int error_number);
  // For a refusal of our own, whose reason the system has no words for.
  FileError(Step step, const Path& path, int error_number, std::string_view reason);
  Step step() const { return step_; }
  int error_number() const { return error_number_; }
  // The reason alone, as "No space left on device".
  const std::string& reason() const { return reason_; }

 private:
  Step step_;
  int error_number_;
  std::string reason_;
};

// Owns an open file descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor = -1) : descriptor_(descriptor) {}
  FileDescriptor(FileDescriptor&& other) noexcept;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  ~FileDescriptor();

  int get() const { return descriptor_; }
  explicit operator bool() const { return descriptor_ >= 0; }

 private:
  int descriptor_;
};

// The reason given when a symbolic link is refused because another user owns it.
inline constexpr std::string_view kForeignLinkReason = "Is a symbolic link that another user owns";

// Which symbolic links a file is reached through. kOwn refuses one that another user owns, as every
// write does: for a file that the program reads back to write anew.
enum class Links { kAny, kOwn };

// A regular file open for reading. Pipes and devices are refused, since they could block for ever.
class InputFile {
 public:
  explicit InputFile(const Path& path, Links links = Links::kAny);  // Throws FileError.

  std::uint64_t Size() const { return size_; }

  // Fills `buffer` from `offset` and returns the bytes read: fewer only at the end of the file.
  // Throws FileError.
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const;

 private:
  Path path_;
  FileDescriptor file_;
  std::uint64_t size_ = 0;
};

// The whole of a regular file. ReadFile throws FileError; TryReadFile gives nothing instead.
Bytes ReadFile(const Path& path, Links links = Links::kAny);
std::optional<Bytes> TryReadFile(const Path& path);
// The same, decoded as stored text.
std::optional<std::string> TryReadTextFile(const Path& path);

enum class FileAccess { kDefault, kOwnerOnly };

// A message for the user followed, on a line of its own, by the file and the system's reason, so
// that a full disk is not taken for a fault of the file. The one way a reason joins a message.
std::string WithSystemReason(std::string_view text, const FileError& error);
std::string WithSystemReason(std::string_view text, const Path& path, std::string_view reason);

// Tells that a file could not be written, with the system's reason (FileError::reason) after it
// when there is one.
std::string UnwritableFileText(const Path& path, std::string_view reason = {});

// The one way to create or replace a file. The contents are written beside the target, flushed to
// the disk and renamed over it, so a failure or a crash leaves the old file whole. A symbolic link
// of the user's own is followed; one that another user owns is refused, since anyone who may write
// in a shared folder could plant it there to have this user's save destroy another file. Each link
// is checked by the descriptor that is then followed, and the folder is held open from then on, so
// nobody can swap either between the check and the write. An existing file keeps its permissions.
// Drafts that a killed save left in the folder are removed; a draft being written is never seen
// by another save before it is locked. Throws FileError.
void ReplaceFile(const Path& path, ByteView contents, FileAccess access = FileAccess::kDefault);

// Appends to an existing file and flushes it; a failed append is cut off again. Links are followed
// as by ReplaceFile. Throws FileError.
void AppendToFile(const Path& path, ByteView contents);

// Creates a folder in a folder that exists, unless it is there. Links are followed as by
// ReplaceFile. Throws FileError.
void CreateFolder(const Path& path);

// Creates an empty file with a new name in the temporary folder, for this user only.
// Throws FileError.
Path CreateTemporaryFile(std::string_view prefix);

// An exclusive advisory lock on an existing file or folder, held until destruction. It stays
// meaningful when the previous holder replaced the file. Throws FileError, with EWOULDBLOCK when
// another holder does not let go within a few seconds.
class FileLock {
 public:
  explicit FileLock(const Path& path);

 private:
  FileDescriptor file_;
};

// Whether someone holds a FileLock on the file.
bool IsFileInUse(const Path& path);

bool FileExists(const Path& path);  // A file or a folder; false for the empty path.
bool IsRegularFile(const Path& path);
bool IsFolder(const Path& path);
// Whether two paths lead to the same existing file or folder.
bool IsSameFile(const Path& a, const Path& b);

// Shell-style "*" and "?", ignoring case. "*.*" also matches names without a dot.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The folder with one "/" at its end; the empty text stays empty.
std::string WithTrailingSlash(std::string folder);

}  // namespace dravex
