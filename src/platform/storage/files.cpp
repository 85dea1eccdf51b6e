#include "platform/storage/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

using Step = FileError::Step;
using FileStatus = struct stat;

constexpr mode_t kOwnerOnlyMode = 0600;
constexpr mode_t kDefaultMode = 0666;
constexpr mode_t kPermissionBits = 0777;

constexpr std::string_view kDraftStart = ".dravex-";
constexpr std::string_view kDraftEnd = ".tmp";

// O_NONBLOCK keeps the opening of a pipe from waiting for its other end.
FileDescriptor Open(const Path& path, int flags) {
  FileDescriptor file(open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK));
  if (!file) throw FileError(Step::kOpen, path, errno);
  return file;
}

FileStatus StatusOfRegularFile(const FileDescriptor& file, const Path& path) {
  FileStatus status{};
  if (fstat(file.get(), &status) != 0) throw FileError(Step::kOpen, path, errno);
  if (!S_ISREG(status.st_mode)) {
    throw FileError(Step::kOpen, path, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
  }
  return status;
}

void WriteAndFlush(const FileDescriptor& file, ByteView contents, const Path& path) {
  while (!contents.empty()) {
    const ssize_t written = write(file.get(), contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw FileError(Step::kWrite, path, errno);
    contents = contents.subspan(written);
  }
  if (fsync(file.get()) != 0) throw FileError(Step::kWrite, path, errno);
}

// A rename survives a power cut only once its folder is on the disk. Not every file system can say.
void FlushFolder(const FileDescriptor& folder) {
  const FileDescriptor readable(openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable) fsync(readable.get());
}

// Enough of a folder's state to tell that it changed.
struct FolderState {
  dev_t device = 0;
  ino_t inode = 0;
  timespec changed{};

  bool operator==(const FolderState& other) const {
    return device == other.device && inode == other.inode &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
  }
};

std::optional<FolderState> StateOf(const FileDescriptor& folder) {
  FileStatus status{};
  if (fstat(folder.get(), &status) != 0) return std::nullopt;
  return FolderState{status.st_dev, status.st_ino, status.st_mtim};
}

FileDescriptor OpenFolder(int base, const Path& folder, const Path& path) {
  const char* name = folder.empty() ? "." : folder.c_str();
  FileDescriptor descriptor(openat(base, name, O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!descriptor) throw FileError(Step::kOpen, path, errno);
  return descriptor;
}

bool IsSameFile(const FileStatus& a, const FileStatus& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsStillAt(const FileDescriptor& file, const Path& path) {
  FileStatus held{};
  FileStatus current{};
  return fstat(file.get(), &held) == 0 && stat(path.c_str(), &current) == 0 &&
         IsSameFile(held, current);
}

// Whether `name` in the folder still leads to the open file, and not to another put in its place.
bool IsStillAt(const FileDescriptor& file, const FileDescriptor& folder, const std::string& name) {
  FileStatus held{};
  FileStatus current{};
  return fstat(file.get(), &held) == 0 &&
         fstatat(folder.get(), name.c_str(), &current, AT_SYMLINK_NOFOLLOW) == 0 &&
         IsSameFile(held, current);
}

// A file as a write reaches it: the folder it is in, held open so that nobody can put another
// folder in its place while it is used, and its name there.
struct ReachedFile {
  FileDescriptor folder;
  std::string name;
  Path path;                               // For messages.
  FileDescriptor file = FileDescriptor();  // None when there is nothing at the name.
};

enum class Dangling { kFollowed, kReplaced };

// Opens with `flags` what a write to `path` reaches: the path itself, or the end of the chain of
// links in its place. The system follows links in a shared folder only when their owner is the
// user; here that holds in every folder, because any folder may be shared with a group. Each link
// is looked at through a descriptor of its own, so that its owner and its target are those of one
// and the same link, which nobody can swap between the two looks.
ReachedFile OpenFollowingOwnLinks(const Path& path, int flags, Dangling dangling) {
  constexpr int kMostLinks = 40;  // As the system allows.
  ReachedFile at{OpenFolder(AT_FDCWD, path.parent_path(), path), path.filename(), path};
  std::optional<ReachedFile> start;
  for (int links = 0;; ++links) {
    if (links > kMostLinks) throw FileError(Step::kOpen, path, ELOOP);
    at.file = FileDescriptor(
        openat(at.folder.get(), at.name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (at.file) return at;
    if (errno == ENOENT) {
      return start && dangling == Dangling::kReplaced ? std::move(*start) : std::move(at);
    }
    // A link is refused as ELOOP, or as ENOTDIR where a folder is wanted.
    const int error = errno;
    if (error != ELOOP && error != ENOTDIR) throw FileError(Step::kOpen, at.path, error);

    const FileDescriptor link(
        openat(at.folder.get(), at.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    FileStatus status{};
    if (!link || fstat(link.get(), &status) != 0) throw FileError(Step::kOpen, at.path, errno);
    if (!S_ISLNK(status.st_mode)) {
      if (error == ENOTDIR) throw FileError(Step::kOpen, at.path, error);
      continue;  // It was swapped meanwhile: look again.
    }
    if (status.st_uid != geteuid()) {
      throw FileError(Step::kOpen, at.path, Refusal::kForeignLink);
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlinkat(link.get(), "", target.data(), target.size());
    if (length < 0) throw FileError(Step::kOpen, at.path, errno);
    if (length == std::ssize(target)) throw FileError(Step::kOpen, at.path, ENAMETOOLONG);
    const Path next(target.substr(0, length));

    FileDescriptor folder = OpenFolder(at.folder.get(), next.parent_path(), at.path);
    if (!start) start = ReachedFile{std::move(at.folder), at.name, at.path};
    at = ReachedFile{std::move(folder), next.filename(), at.path.parent_path() / next};
  }
}

// A nameless file is given its name through /proc, which a sandbox may lack.
bool CanNameNamelessFiles() {
  static const bool can = access("/proc/self/fd", X_OK) == 0;
  return can;
}

// The new contents of a file until they take its place. Removed unless they did.
class Draft {
 public:
  Draft(const FileDescriptor& folder, const Path& target, mode_t mode)
      : folder_(folder), target_(target) {
    // Nameless until it is whole: no other save can see it, let alone take it for a killed one's,
    // and a save that is killed leaves nothing behind.
    if (CanNameNamelessFiles()) {
      file_ = FileDescriptor(openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
      if (file_) {
        Lock();
        return;
      }
      if (errno != EOPNOTSUPP && errno != EISDIR) throw FileError(Step::kOpen, target, errno);
    }

    // A file system without nameless files gets a named draft, locked at once. A save elsewhere may
    // take it for abandoned before the lock and remove it; then a new one is made.
    folder_before_naming_ = StateOf(folder);
    for (int attempt = 0; !file_; ++attempt) {
      name_ = Name(attempt);
      file_ = FileDescriptor(
          openat(folder.get(), name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
      if (!file_ && errno != EEXIST) throw FileError(Step::kOpen, target, errno);
      if (file_ && !(Lock() && IsStillAt(file_, folder_, name_))) file_ = FileDescriptor();
    }
  }
  Draft(const Draft&) = delete;
  Draft& operator=(const Draft&) = delete;
  ~Draft() {
    if (!committed_ && !name_.empty() && IsStillAt(file_, folder_, name_)) {
      unlinkat(folder_.get(), name_.c_str(), 0);
    }
  }

  // Colleagues who share a file must still be able to use it. Not every file system allows this.
  void TakeAccessOf(const FileStatus& old_file) const {
    std::ignore = fchown(file_.get(), static_cast<uid_t>(-1), old_file.st_gid);
    fchmod(file_.get(), old_file.st_mode & kPermissionBits);
  }

  // No wider than `most`.
  void NarrowAccessTo(mode_t most) const {
    FileStatus status{};
    if (fstat(file_.get(), &status) == 0 && (status.st_mode & kPermissionBits & ~most) != 0) {
      if (fchmod(file_.get(), status.st_mode & most & kPermissionBits) != 0) {
        throw FileError(Step::kWrite, target_, errno);
      }
    }
  }

  // Puts the draft in the place of `name`, in one step, and returns what is at the name then.
  FileIdentity Commit(ByteView contents, const std::string& name, bool replace) {
    WriteAndFlush(file_, contents, target_);
    if (name_.empty()) GiveName();
    // A folder looked at just before it changes gets a time stamp finer than the clock's tick,
    // where the file system can give one, so that the next change cannot go unseen behind it.
    std::ignore = StateOf(folder_);
    const int moved = replace ? renameat(folder_.get(), name_.c_str(), folder_.get(), name.c_str())
                              : renameat2(folder_.get(), name_.c_str(), folder_.get(), name.c_str(),
                                          RENAME_NOREPLACE);
    if (moved != 0) throw FileError(Step::kWrite, target_, errno);
    committed_ = true;
    FlushFolder(folder_);
    FileStatus written{};
    if (fstat(file_.get(), &written) != 0) throw FileError(Step::kWrite, target_, errno);
    if (!IsStillAt(file_, folder_, name))
      throw FileError(Step::kWrite, target_, Refusal::kReplaced);
    return {written.st_dev, written.st_ino};
  }

  // The folder just before the draft appeared in it.
  const std::optional<FolderState>& folder_before_naming() const { return folder_before_naming_; }

 private:
  static std::string Name(int attempt) {
    return Format("%s%d-%d%s", kDraftStart, getpid(), attempt, kDraftEnd);
  }

  // Held until the draft has taken the file's place, so that no other save takes it for the draft
  // of a killed one. Where the file system has no locks, the draft's age has to tell. False when
  // someone else holds it: a save that took a named draft for abandoned.
  bool Lock() const { return flock(file_.get(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }

  void GiveName() {
    folder_before_naming_ = StateOf(folder_);
    const std::string self = Format("/proc/self/fd/%d", file_.get());
    for (int attempt = 0;; ++attempt) {
      name_ = Name(attempt);
      if (linkat(AT_FDCWD, self.c_str(), folder_.get(), name_.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return;
      if (errno != EEXIST) {
        name_.clear();
        throw FileError(Step::kWrite, target_, errno);
      }
    }
  }

  const FileDescriptor& folder_;
  Path target_;
  std::string name_;  // Empty while the draft has none.
  FileDescriptor file_;
  std::optional<FolderState> folder_before_naming_;
  bool committed_ = false;
};

// The number in a draft's name as the draft's writer gave it: decimal, without sign or zeros.
std::optional<int> DraftNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 9 || !std::ranges::all_of(digits, IsDigit) ||
      (digits.size() > 1 && digits.front() == '0')) {
    return std::nullopt;
  }
  return StrToInt(digits);
}

// The process that named a draft ".dravex-<pid>-<n>.tmp"; nothing for any other name.
std::optional<pid_t> DraftWriter(std::string_view name) {
  if (!name.starts_with(kDraftStart) || !name.ends_with(kDraftEnd)) return std::nullopt;
  name = name.substr(kDraftStart.size(), name.size() - kDraftStart.size() - kDraftEnd.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || !DraftNumber(name.substr(dash + 1))) return std::nullopt;
  const std::optional<int> pid = DraftNumber(name.substr(0, dash));
  if (!pid || *pid == 0) return std::nullopt;
  return static_cast<pid_t>(*pid);
}

// Whether nobody writes the draft any more. Its writer holds a lock on it; the same folder may be
// reached from another computer, whose processes cannot be seen from here but whose locks can. On a
// file system without locks, only a draft that has not been written to for a while counts.
bool IsAbandoned(const FileDescriptor& draft, const FileStatus& status) {
  constexpr auto kAbandonedAfter = std::chrono::minutes(10);
  if (flock(draft.get(), LOCK_EX | LOCK_NB) == 0) return true;
  if (errno == EWOULDBLOCK || errno == EINTR) return false;
  return std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec) <
         std::chrono::system_clock::now() - kAbandonedAfter;
}

enum class DraftFound { kNone, kRemoved, kBeingWritten };

// A save that was killed leaves its draft behind. One is removed when this user wrote it, its
// process has gone and nobody writes it.
DraftFound RemoveIfAbandoned(const FileDescriptor& folder, const std::string& name) {
  const std::optional<pid_t> writer = DraftWriter(name);
  FileStatus status{};
  if (!writer || *writer == getpid() ||
      fstatat(folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(status.st_mode) || status.st_uid != geteuid()) {
    return DraftFound::kNone;
  }
  if (kill(*writer, 0) == 0 || errno != ESRCH) return DraftFound::kBeingWritten;
  const FileDescriptor draft(
      openat(folder.get(), name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!draft) return DraftFound::kNone;
  if (!IsAbandoned(draft, status)) return DraftFound::kBeingWritten;
  // Between the look and the lock, its writer may have put it in place, and another draft may have
  // taken its name.
  if (!IsStillAt(draft, folder, name)) return DraftFound::kNone;
  unlinkat(folder.get(), name.c_str(), 0);
  return DraftFound::kRemoved;
}

std::vector<std::string> DraftNamesIn(const FileDescriptor& folder) {
  std::vector<std::string> names;
  const int readable = openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* entries = readable < 0 ? nullptr : fdopendir(readable);
  if (!entries) {
    if (readable >= 0) close(readable);
    return names;
  }
  while (const dirent* entry = readdir(entries)) {
    if (std::string_view(entry->d_name).starts_with(kDraftStart)) names.emplace_back(entry->d_name);
  }
  closedir(entries);
  return names;
}

// A folder as it was just after this process last saved into it, when nobody else changed it
// during that save. Until it changes it holds no new draft, and a batch that saves one report
// after another into a folder of thousands of files need not read them all again for each. The
// drafts that others were writing then are looked at again with every save, since their writers
// may die without changing the folder.
struct KnownFolder {
  std::optional<FolderState> state;
  std::vector<std::string> drafts_being_written;
};

std::map<std::pair<dev_t, ino_t>, KnownFolder>& KnownFolders() {
  static std::map<std::pair<dev_t, ino_t>, KnownFolder> folders;
  return folders;
}

// Removes the drafts of killed saves from the folder. Returns its state before, when nothing was
// removed.
std::optional<FolderState> RemoveAbandonedDrafts(const FileDescriptor& folder) {
  std::optional<FolderState> before = StateOf(folder);
  if (!before) return std::nullopt;
  KnownFolder& known = KnownFolders()[{before->device, before->inode}];
  const std::vector<std::string> names =
      known.state == before ? std::move(known.drafts_being_written) : DraftNamesIn(folder);
  known = {};
  for (const std::string& name : names) {
    switch (RemoveIfAbandoned(folder, name)) {
      case DraftFound::kRemoved:
        before.reset();
        break;
      case DraftFound::kBeingWritten:
        known.drafts_being_written.push_back(name);
        break;
      case DraftFound::kNone:
        break;
    }
  }
  return before;
}

// A time stamp can stay the same through a later change: within the tick of the clock that gave
// it, and on file systems that keep whole seconds (two on some), within those.
bool MayChangeUnseen(const timespec& changed) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  if (changed.tv_nsec == 0) return now.tv_sec < changed.tv_sec + 2;
  return changed.tv_sec == now.tv_sec && changed.tv_nsec == now.tv_nsec;
}

// After a save: the folder is known as it is now when only this save changed it since `before`.
void RememberFolder(const FileDescriptor& folder, const std::optional<FolderState>& before,
                    const std::optional<FolderState>& before_naming) {
  const std::optional<FolderState> after = StateOf(folder);
  if (!after || !before || before != before_naming || MayChangeUnseen(after->changed)) return;
  KnownFolders()[{after->device, after->inode}].state = after;
}

}  // namespace

FileError::FileError(Step step, const Path& path, int error_number)
    : FileError(step, path, error_number, Refusal::kNone,
                std::generic_category().message(error_number)) {}

FileError::FileError(Step step, const Path& path, Refusal refusal)
    : FileError(step, path, refusal == Refusal::kForeignLink ? EACCES : ESTALE, refusal,
                refusal == Refusal::kForeignLink ? kForeignLinkReason : kReplacedReason) {}

FileError::FileError(Step step, const Path& path, int error_number, Refusal refusal,
                     std::string_view reason)
    : std::runtime_error(Format("%s: %s.", path, reason)),
      step_(step),
      error_number_(error_number),
      refusal_(refusal),
      reason_(reason) {}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  std::swap(descriptor_, other.descriptor_);
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (descriptor_ >= 0) close(descriptor_);
}

InputFile::InputFile(const Path& path) : path_(path) {
  ReachedFile reached = OpenFollowingOwnLinks(path, O_RDONLY, Dangling::kFollowed);
  if (!reached.file) throw FileError(Step::kOpen, reached.path, ENOENT);
  file_ = std::move(reached.file);
  const FileStatus status = StatusOfRegularFile(file_, path);
  size_ = status.st_size;
  identity_ = {status.st_dev, status.st_ino};
}

std::size_t InputFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
  std::size_t filled = 0;
  while (filled < buffer.size() && offset < size_) {
    const ssize_t count = pread(file_.get(), buffer.data() + filled, buffer.size() - filled,
                                static_cast<off_t>(offset + filled));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw FileError(Step::kRead, path_, errno);
    if (count == 0) break;
    filled += count;
  }
  return filled;
}

Bytes ReadFile(const Path& path, std::uint64_t most_bytes) {
  const InputFile file(path);
  if (file.Size() > most_bytes) throw FileError(Step::kRead, path, EFBIG);
  Bytes contents(file.Size());
  contents.resize(file.ReadAt(0, contents));
  return contents;
}

std::optional<Bytes> TryReadFile(const Path& path, std::uint64_t most_bytes) {
  try {
    return ReadFile(path, most_bytes);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

std::optional<std::string> TryReadTextFile(const Path& path, std::uint64_t most_bytes) {
  const std::optional<Bytes> contents = TryReadFile(path, most_bytes);
  if (!contents) return std::nullopt;
  return DecodeStoredText(AsChars(*contents));
}

std::string WithSystemReason(std::string_view text, const FileError& error) {
  return Format("%s\n%s", text, error.what());
}

std::string WithSystemReason(std::string_view text, const Path& path, std::string_view reason) {
  return Format("%s\n%s: %s.", text, path, reason);
}

std::string UnwritableFileText(const Path& path, std::string_view reason) {
  const std::string text =
      Format("The file \"%s\" could not be created, opened, or written to.", path);
  return reason.empty() ? text : WithSystemReason(text, path, reason);
}

namespace {

struct Replacement {
  FileAccess access = FileAccess::kDefault;
  const FileIdentity* expected = nullptr;  // The file that must be at the name.
  bool must_be_new = false;
  std::optional<mode_t> most_access;  // As a copy's source has.
};

FileIdentity Replace(const Path& path, ByteView contents, const Replacement& how) {
  if (!path.has_filename()) throw FileError(Step::kOpen, path, path.empty() ? ENOENT : EISDIR);

  // Opening the old file refuses one that is read-only or no regular file, as a rename would not.
  // A link that leads nowhere is replaced itself.
  ReachedFile target = OpenFollowingOwnLinks(path, O_WRONLY, Dangling::kReplaced);
  std::optional<FileStatus> old_file;
  if (target.file) {
    old_file = StatusOfRegularFile(target.file, target.path);
    if (how.must_be_new) throw FileError(Step::kWrite, target.path, EEXIST);
  }
  if (how.expected &&
      (!old_file || FileIdentity{old_file->st_dev, old_file->st_ino} != *how.expected)) {
    throw FileError(Step::kWrite, target.path, Refusal::kReplaced);
  }
  // Readers on some network file systems would miss the file for a moment if it stayed open.
  target.file = FileDescriptor();

  const std::optional<FolderState> before = RemoveAbandonedDrafts(target.folder);
  const bool owner_only = how.access == FileAccess::kOwnerOnly;
  Draft draft(target.folder, target.path, owner_only ? kOwnerOnlyMode : kDefaultMode);
  if (old_file && !owner_only && old_file->st_uid == geteuid()) draft.TakeAccessOf(*old_file);
  if (how.most_access) draft.NarrowAccessTo(*how.most_access);
  const FileIdentity written = draft.Commit(contents, target.name, !how.must_be_new);
  RememberFolder(target.folder, before, draft.folder_before_naming());
  return written;
}

}  // namespace

FileIdentity ReplaceFile(const Path& path, ByteView contents, FileAccess access) {
  return Replace(path, contents, {.access = access});
}

FileIdentity ReplaceFileIfUnchanged(const Path& path, ByteView contents,
                                    const FileIdentity& expected) {
  return Replace(path, contents, {.expected = &expected});
}

FileIdentity CreateNewFile(const Path& path, ByteView contents, FileAccess access) {
  return Replace(path, contents, {.access = access, .must_be_new = true});
}

void CopyFile(const Path& from, const Path& to, IfExists exists) {
  const InputFile source(from);
  if (source.Size() > kMostBytesInMemory) throw FileError(Step::kRead, from, EFBIG);
  Bytes contents(source.Size());
  contents.resize(source.ReadAt(0, contents));
  FileStatus status{};
  // The source's access, as it was when it was opened.
  if (stat(from.c_str(), &status) != 0) throw FileError(Step::kOpen, from, errno);
  Replace(
      to, contents,
      {.must_be_new = exists == IfExists::kFail, .most_access = status.st_mode & kPermissionBits});
}

bool RemoveFile(const Path& path) {
  if (!path.has_filename()) throw FileError(Step::kWrite, path, path.empty() ? ENOENT : EISDIR);
  const FileDescriptor folder = OpenFolder(AT_FDCWD, path.parent_path(), path);
  const std::string name = path.filename();
  if (unlinkat(folder.get(), name.c_str(), 0) == 0) return true;
  if (errno == EISDIR && unlinkat(folder.get(), name.c_str(), AT_REMOVEDIR) == 0) return true;
  if (errno == ENOENT) return false;
  throw FileError(Step::kWrite, path, errno);
}

std::optional<FileIdentity> IdentityOf(const Path& path) {
  const ReachedFile reached = OpenFollowingOwnLinks(path, O_RDONLY, Dangling::kFollowed);
  if (!reached.file) return std::nullopt;
  FileStatus status{};
  if (fstat(reached.file.get(), &status) != 0) throw FileError(Step::kOpen, path, errno);
  return FileIdentity{status.st_dev, status.st_ino};
}

UpdatableFile::UpdatableFile(const Path& path, IfMissing missing, FileAccess access) : path_(path) {
  ReachedFile reached = OpenFollowingOwnLinks(path, O_RDWR, Dangling::kFollowed);
  if (!reached.file && missing == IfMissing::kCreate) {
    const mode_t mode = access == FileAccess::kOwnerOnly ? kOwnerOnlyMode : kDefaultMode;
    reached.file = FileDescriptor(openat(reached.folder.get(), reached.name.c_str(),
                                         O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
  }
  if (!reached.file) throw FileError(Step::kOpen, reached.path, errno);
  const FileStatus status = StatusOfRegularFile(reached.file, path);
  file_ = std::move(reached.file);
  identity_ = {status.st_dev, status.st_ino};
}

std::uint64_t UpdatableFile::Size() const {
  FileStatus status{};
  if (fstat(file_.get(), &status) != 0) throw FileError(Step::kRead, path_, errno);
  return status.st_size;
}

std::size_t UpdatableFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    const ssize_t count = pread(file_.get(), buffer.data() + filled, buffer.size() - filled,
                                static_cast<off_t>(offset + filled));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw FileError(Step::kRead, path_, errno);
    if (count == 0) break;
    filled += count;
  }
  return filled;
}

void UpdatableFile::WriteAt(std::uint64_t offset, ByteView contents) {
  while (!contents.empty()) {
    const ssize_t written =
        pwrite(file_.get(), contents.data(), contents.size(), static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw FileError(Step::kWrite, path_, errno);
    contents = contents.subspan(written);
    offset += written;
  }
}

void UpdatableFile::Append(ByteView contents) {
  const std::uint64_t old_size = Size();
  try {
    WriteAt(old_size, contents);
    Flush();
  } catch (const FileError&) {
    std::ignore = ftruncate(file_.get(), static_cast<off_t>(old_size));
    throw;
  }
}

void UpdatableFile::Flush() {
  if (fsync(file_.get()) != 0) throw FileError(Step::kWrite, path_, errno);
}

void AppendToFile(const Path& path, ByteView contents,
                  const std::optional<FileIdentity>& expected) {
  const ReachedFile target = OpenFollowingOwnLinks(path, O_WRONLY | O_APPEND, Dangling::kFollowed);
  if (!target.file) throw FileError(Step::kOpen, target.path, ENOENT);
  const FileStatus status = StatusOfRegularFile(target.file, target.path);
  if (expected && FileIdentity{status.st_dev, status.st_ino} != *expected) {
    throw FileError(Step::kWrite, target.path, Refusal::kReplaced);
  }
  const off_t old_size = status.st_size;
  try {
    WriteAndFlush(target.file, contents, target.path);
  } catch (const FileError&) {
    std::ignore = ftruncate(target.file.get(), old_size);
    throw;
  }
}

void CreateFolder(const Path& path) {
  const ReachedFile at = OpenFollowingOwnLinks(path, O_RDONLY | O_DIRECTORY, Dangling::kFollowed);
  if (!at.file && mkdirat(at.folder.get(), at.name.c_str(), 0777) != 0 && errno != EEXIST) {
    throw FileError(Step::kWrite, at.path, errno);
  }
}

MemoryFile::MemoryFile() : file_(memfd_create("dravex", MFD_CLOEXEC)) {
  if (!file_) throw FileError(Step::kOpen, "memory", errno);
}

std::string MemoryFile::Name() const { return Format("/proc/self/fd/%d", file_.get()); }

Bytes MemoryFile::Contents(std::uint64_t most_bytes) const {
  FileStatus status{};
  if (fstat(file_.get(), &status) != 0) throw FileError(Step::kRead, Name(), errno);
  if (static_cast<std::uint64_t>(status.st_size) > most_bytes) {
    throw FileError(Step::kRead, Name(), EFBIG);
  }
  Bytes contents(status.st_size);
  std::size_t filled = 0;
  while (filled < contents.size()) {
    const ssize_t count = pread(file_.get(), contents.data() + filled, contents.size() - filled,
                                static_cast<off_t>(filled));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw FileError(Step::kRead, Name(), errno);
    if (count == 0) break;
    filled += count;
  }
  contents.resize(filled);
  return contents;
}

Path CreateTemporaryFile(std::string_view prefix) {
  std::error_code no_folder;
  const Path folder = std::filesystem::temp_directory_path(no_folder);
  std::string name = (no_folder ? "." : folder) / Format("%sXXXXXX", prefix);
  const FileDescriptor file(mkostemp(name.data(), O_CLOEXEC));
  if (!file) throw FileError(Step::kOpen, name, errno);
  return name;
}

FileLock::FileLock(const Path& path) {
  using std::chrono::steady_clock;
  constexpr std::chrono::seconds kPatience(10);
  constexpr std::chrono::milliseconds kRetryInterval(1);

  for (const auto deadline = steady_clock::now() + kPatience; steady_clock::now() < deadline;) {
    file_ = Open(path, O_RDONLY);
    if (flock(file_.get(), LOCK_EX | LOCK_NB) == 0) {
      if (IsStillAt(file_, path)) return;
    } else if (errno != EWOULDBLOCK && errno != EINTR) {
      return;  // Some network file systems have no locks; working there is better than not.
    }
    std::this_thread::sleep_for(kRetryInterval);
  }
  throw FileError(Step::kOpen, path, EWOULDBLOCK);
}

bool IsFileInUse(const Path& path) {
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  return file && flock(file.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

bool FileExists(const Path& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

bool IsRegularFile(const Path& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

bool IsFolder(const Path& path) {
  std::error_code ignored;
  return std::filesystem::is_directory(path, ignored);
}

bool IsSameFile(const Path& a, const Path& b) {
  std::error_code ignored;
  return std::filesystem::equivalent(a, b, ignored);
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") return true;

  // On a mismatch, the last "*" takes one character more and matching resumes behind it.
  std::optional<std::size_t> after_star;
  std::size_t star_end = 0;
  std::size_t p = 0;
  for (std::size_t n = 0; n < name.size();) {
    if (p < pattern.size() && pattern[p] == '*') {
      after_star = ++p;
      star_end = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || ToLower(pattern[p]) == ToLower(name[n]))) {
      ++p;
      ++n;
    } else if (after_star) {
      p = *after_star;
      n = ++star_end;
    } else {
      return false;
    }
  }
  return pattern.find_first_not_of('*', p) == std::string_view::npos;
}

std::string WithTrailingSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace dravex
