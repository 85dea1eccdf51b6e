#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/storage/bytes.h"
#include "platform/storage/owners.h"

namespace dravex {

using Path = std::filesystem::path;

// A refusal of our own, for which the system has no error of its own.
enum class Refusal {
  kNone,           // The system's error.
  kForeignLink,    // A symbolic link that another user owns, at the name or along the path.
  kReplaced,       // The name no longer leads to the file that was opened or written.
  kForeignFolder,  // A folder of the program's own that another user owns.
};

// what() is a sentence for the user: the path and the system's reason.
class FileError : public std::runtime_error {
 public:
  enum class Step { kOpen, kRead, kWrite };

  FileError(Step step, const Path& path, int error_number);
  FileError(Step step, const Path& path, Refusal refusal);
  // The system's error, told with a reason of our own, as "No space left on device; ...".
  FileError(Step step, const Path& path, int error_number, std::string_view reason);
  Step step() const { return step_; }
  int error_number() const { return error_number_; }
  Refusal refusal() const { return refusal_; }
  // The reason alone, as "No space left on device".
  const std::string& reason() const { return reason_; }

 private:
  FileError(Step step, const Path& path, int error_number, Refusal refusal,
            std::string_view reason);

  Step step_;
  int error_number_;
  Refusal refusal_ = Refusal::kNone;
  std::string reason_;
};

// Which file a name led to: the same identity is the same file, whatever its name is now.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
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
  // Gives the descriptor up to whoever closes it then.
  int Release();

 private:
  int descriptor_;
};

// The reasons given for our own refusals.
inline constexpr std::string_view kForeignLinkReason = "Is a symbolic link that another user owns";
inline constexpr std::string_view kReplacedReason = "Was replaced by another file";
inline constexpr std::string_view kForeignFolderReason = "Is a folder that another user owns";

// The most that a whole file read into memory may hold; a larger one is refused with EFBIG.
inline constexpr std::uint64_t kMostBytesInMemory = std::uint64_t{1} << 30;

// Every file is reached by walking its path from the root (or the working folder) one name at a
// time, by descriptor, never following a link in a name's place unseen. A symbolic link on the way,
// at the name or at any folder before it, is followed when the user or the administrator owns it,
// and refused with Refusal::kForeignLink when another user does; what was checked is the
// descriptor that is then used. This holds for every function below, reads and writes alike.

// A regular file open for reading. Pipes and devices are refused, since they could block for ever.
class InputFile {
 public:
  explicit InputFile(const Path& path);  // Throws FileError.

  // As the system said when the file was opened: 0 for some files that have more, as in /proc.
  std::uint64_t Size() const { return size_; }
  FileIdentity Identity() const { return identity_; }

  // Fills `buffer` from `offset` and returns the bytes read: fewer only at the end of the file as
  // it is read, which may lie beyond Size(). Throws FileError.
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const;

 private:
  Path path_;
  FileDescriptor file_;
  std::uint64_t size_ = 0;
  FileIdentity identity_;
};

// The whole of a regular file, read to its end; one larger than `most_bytes` is refused with EFBIG,
// before anything is read when the system says so, and as soon as more is read otherwise (a file
// that grows, or one that the system gives the size 0). ReadFile throws FileError; TryReadFile
// gives nothing instead.
Bytes ReadFile(const Path& path, std::uint64_t most_bytes = kMostBytesInMemory);
std::optional<Bytes> TryReadFile(const Path& path, std::uint64_t most_bytes = kMostBytesInMemory);
// The same, decoded as stored text.
std::optional<std::string> TryReadTextFile(const Path& path,
                                           std::uint64_t most_bytes = kMostBytesInMemory);

// The access of a file that the program creates. kDefault is the user's default (the umask's);
// an existing file that the user owns keeps its own. kGroupShared is the default, and in a folder
// that gives what is made in it its group (setgid) of a group of the user's, that group may also
// write what the umask lets it read: what is made in a group's folder is the group's work, whatever
// each member's umask. Others never get more than the umask gives them.
enum class FileAccess { kDefault, kOwnerOnly, kGroupShared };

enum class IfMissing { kFail, kCreate };

// A regular file open for reading and writing in place, such as a log of fixed-width lines. Links
// are followed as by the walk; with kCreate, a link of the user's own that leads to a missing file
// in a folder that is there creates that file, as the system would. Throws FileError.
class UpdatableFile {
 public:
  UpdatableFile(const Path& path, IfMissing missing, FileAccess access = FileAccess::kDefault);

  FileIdentity Identity() const { return identity_; }
  std::uint64_t Size() const;  // As it is now.
  // As InputFile::ReadAt.
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const;
  // Writes all of `contents` at `offset`, without flushing.
  void WriteAt(std::uint64_t offset, ByteView contents);
  // Writes at the end and flushes; a failed append is cut off again.
  void Append(ByteView contents);
  void Flush();

 private:
  Path path_;
  FileDescriptor file_;
  FileIdentity identity_;
};

// A message for the user followed, on a line of its own, by the file and the system's reason, so
// that a full disk is not taken for a fault of the file. The one way a reason joins a message.
std::string WithSystemReason(std::string_view text, const FileError& error);
std::string WithSystemReason(std::string_view text, const Path& path, std::string_view reason);

// Tells that a file could not be written, with the system's reason (FileError::reason) after it
// when there is one.
std::string UnwritableFileText(const Path& path, std::string_view reason = {});

// The one way to create or replace a file. The contents are written beside the target, flushed to
// the disk and renamed over it, so a failure or a crash leaves the old file whole. A symbolic link
// of the user's own is followed, to a file or to a link (`c.dvx -> sub/` and `-> sub` alike; a
// folder at its end is refused with EISDIR); one that another user owns is refused, since anyone
// who may write in a shared folder could plant it there to have this user's save destroy another
// file. A link of the user's own that leads nowhere (to a missing file, or into a missing folder)
// is replaced itself. The folder is held open from the walk on, so nobody can swap it between the
// check and the write. An existing file that the user owns keeps its access and group; one that the
// user writes through its group keeps that group and the group's access, so that colleagues who
// share it keep sharing it whatever their umask; any other gets the user's default, since what
// others may do with another user's file is not the user's to give. The draft has a name that
// nobody can guess, and the old file is closed before the rename. Drafts that a killed save left in
// the folder are removed (a few with each save); a draft being written is never seen by another
// save before it is locked. Returns the identity of the file now at the name. Throws FileError,
// also with Refusal::kReplaced when the name does not hold the written file afterwards, and when
// the folder could not be flushed to the disk after the rename, since a crash could then still
// bring the old file back.
FileIdentity ReplaceFile(const Path& path, ByteView contents,
                         FileAccess access = FileAccess::kDefault);

// Leave for a replacement to write the existing file in place, as a last resort, where the system
// refuses the draft beside it or its rename over it (EACCES or EPERM): in a sticky folder where the
// file is a colleague's, in a folder that only the administrator may write. The user must be able
// to write the file itself, and it must be one that the user may write into: the user's own, the
// expected one, or one whose owner could have written the file it belongs with anyway (see
// CouldHaveWrittenInPlace); a copy goes only into a file no more open than its source. The file
// stays the same file, with its owner, group and access. Give it only while holding the exclusive
// lock of the file, or of the file it belongs with, so that nobody else writes it meanwhile.
//
// Before the file is touched, a copy of its contents before and after is written to
// `recovery_folder`, a folder of the user's own (made for the user alone when missing), and
// flushed; it goes once the new contents are on the disk. A write that fails puts the old contents
// back and says so; when even that fails, the copy stays and the error says where it is. An empty
// folder gives no leave.
struct InPlaceRewrite {
  Path recovery_folder;
  explicit operator bool() const { return !recovery_folder.empty(); }
};

// The copy that an in-place rewrite of the file left when it was stopped half way (by a kill, a
// power cut), told by its path; nothing when there is none. A copy whose file holds exactly the
// contents before or after the rewrite is removed, since nothing was lost. The file is read through
// the lock, or at the name. Throws nothing.
class FileLock;
std::optional<Path> UnfinishedRewriteOf(const InPlaceRewrite& rewrite, const FileLock& file);
std::optional<Path> UnfinishedRewriteOf(const InPlaceRewrite& rewrite, const Path& file);

// For the tests: `call` runs in every in-place rewrite between writing the new contents and
// cutting the file to their length. An empty one ends that.
void CallWithinEachInPlaceWrite(std::function<void()> call);

// As ReplaceFile, but only while the name still leads to `expected`: a file put in its place is
// refused with Refusal::kReplaced and left alone.
FileIdentity ReplaceFileIfUnchanged(const Path& path, ByteView contents,
                                    const FileIdentity& expected,
                                    const InPlaceRewrite& in_place = {});

// Creates a file where nothing is, as ReplaceFile writes it; anything at the name is refused with
// EEXIST. The test and the creation are one step.
FileIdentity CreateNewFile(const Path& path, ByteView contents,
                           FileAccess access = FileAccess::kDefault);

enum class IfExists { kReplace, kFail };

// As ReplaceFile (or CreateNewFile with IfExists::kFail), for a file that belongs with another,
// `like`: a file made anew is shared through the group of `like`, with that group's access, when
// the user may write `like` through it, so that colleagues who share one file of a set share all.
FileIdentity ReplaceFileSharedLike(const Path& path, ByteView contents, const Ownership& like,
                                   IfExists exists = IfExists::kReplace,
                                   const InPlaceRewrite& in_place = {});

// Copies a regular file whole, as ReplaceFile or CreateNewFile writes it. The copy never has wider
// access than its source; a copy of a file that the user's group may write is the group's, as its
// source is. Throws FileError.
void CopyFile(const Path& from, const Path& to, IfExists exists = IfExists::kReplace);
// The same, of the file that `from` holds locked, read through its lock.
void CopyFile(const FileLock& from, const Path& to, IfExists exists = IfExists::kReplace,
              const InPlaceRewrite& in_place = {});

// Removes the file or empty folder at `path` itself (a link there, not what it leads to). False
// when nothing was there. Throws FileError.
bool RemoveFile(const Path& path);

// The file that `path` leads to now; nothing when nothing is there. Throws FileError.
std::optional<FileIdentity> IdentityOf(const Path& path);

// Appends to an existing file and flushes it; a failed append is cut off again. With `expected`,
// a file that has been put in place of that one is refused with Refusal::kReplaced. Links are
// followed as by ReplaceFile. Throws FileError.
void AppendToFile(const Path& path, ByteView contents,
                  const std::optional<FileIdentity>& expected = std::nullopt);

// Creates a folder in a folder that exists, unless it is there. Links are followed as by the walk.
// Throws FileError.
void CreateFolder(const Path& path, FileAccess access = FileAccess::kDefault);

// A folder of the program's own: created with the folders that lead to it, for this user only,
// where they are missing. Throws FileError, with Refusal::kForeignLink for another user's link
// along the path and Refusal::kForeignFolder when another user owns the folder itself.
void CreateOwnFolder(const Path& path);

// A nameless file in this process's memory, for a library that can only write to a file name.
// Throws FileError.
class MemoryFile {
 public:
  MemoryFile();

  // The name under which this process reaches it, as long as it lives.
  std::string Name() const;
  // Its contents; more than `most_bytes` are refused with EFBIG.
  Bytes Contents(std::uint64_t most_bytes = kMostBytesInMemory) const;

 private:
  FileDescriptor file_;
};

// Creates an empty file with a new name in the temporary folder, for this user only.
// Throws FileError.
Path CreateTemporaryFile(std::string_view prefix);

// A lock of the file itself, held until destruction: exclusive, so that nobody else changes the
// file meanwhile, or shared, so that nobody changes it while it is read. It is the system's lock of
// the open file, not a file beside it: an exclusive lock needs the file open for writing, so only
// those who may write the file can hold one, a shared lock needs only its read access, and nothing
// that anyone lays beside the file takes part. The holder that was waited for may have put another
// file in the place of the locked one (a rewrite renames its new file over the old), so once the
// lock is taken the name is looked at again, in the folder that the walk reached, and the file now
// there is locked instead: the lock held is always the one of the file at the name. The locked
// file is read and appended to through the descriptor that holds the lock. A shared lock, which
// any reader can hold, is waited for a moment at most (300 ms); an exclusive one, which only a
// writer of the file can hold, for as long as a rewrite of a large file may take, up to 30 s.
// Throws FileError with EWOULDBLOCK when the holder does not let go by then. Where the file system
// has no locks, the file is used without one. Throws FileError.
class FileLock {
 public:
  enum class Kind { kShared, kExclusive };

  explicit FileLock(const Path& file, Kind kind = Kind::kExclusive,
                    IfMissing missing = IfMissing::kFail);

  const Path& path() const { return path_; }
  Kind kind() const { return kind_; }
  FileIdentity Identity() const { return identity_; }
  // Who owns the locked file and the folder it is in, as they were when it was locked.
  const Ownership& Owners() const { return owners_; }
  const Ownership& FolderOwners() const { return folder_owners_; }
  std::uint64_t Size() const;  // As it is now.
  // As InputFile::ReadAt.
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const;
  // Writes at the end and flushes; a failed append is cut off again. An exclusive lock's alone.
  void Append(ByteView contents);

 private:
  Path path_;
  Kind kind_;
  FileDescriptor file_;
  FileIdentity identity_;
  Ownership owners_;
  Ownership folder_owners_;
};

// For the tests: how long an exclusive holder is waited for; zero for the 30 s again.
void SetWriterLockPatience(std::chrono::milliseconds patience);

// Whether someone holds a FileLock on the file.
bool IsFileInUse(const Path& file);

// Who owns the file that `path` leads to, while it is the file `identity`; nothing otherwise.
std::optional<Ownership> OwnershipOf(const Path& path, const FileIdentity& identity);

// Makes every draft a named one, as on a file system without nameless files, so that the tests go
// both ways.
void ForceNamedDrafts(bool forced);

// For the tests: `call` runs in every save just before its draft takes the file's place, or just
// after, before the save looks whether the name holds it; on the thread that saves. An empty one
// ends that.
void CallBeforeEachRename(std::function<void()> call);
void CallAfterEachRename(std::function<void()> call);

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
