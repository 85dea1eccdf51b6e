#include "platform/storage/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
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
constexpr mode_t kOwnerOnlyFolderMode = 0700;
constexpr mode_t kDefaultFolderMode = 0777;
constexpr mode_t kPermissionBits = 0777;

constexpr std::string_view kDraftStart = ".dravex-";
constexpr std::string_view kDraftEnd = ".tmp";

std::atomic<bool> named_drafts_forced = false;
std::function<void()> before_each_rename;  // Set by the tests alone.

FileIdentity IdentityOfStatus(const FileStatus& status) { return {status.st_dev, status.st_ino}; }

FileStatus StatusOf(const FileDescriptor& file, Step step, const Path& path) {
  FileStatus status{};
  if (fstat(file.get(), &status) != 0) throw FileError(step, path, errno);
  return status;
}

FileStatus StatusOfRegularFile(const FileDescriptor& file, const Path& path) {
  const FileStatus status = StatusOf(file, Step::kOpen, path);
  if (!S_ISREG(status.st_mode)) {
    throw FileError(Step::kOpen, path, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
  }
  return status;
}

FileDescriptor Duplicate(const FileDescriptor& file, const Path& path) {
  FileDescriptor copy(fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
  if (!copy) throw FileError(Step::kOpen, path, errno);
  return copy;
}

void WriteAll(const FileDescriptor& file, ByteView contents, const Path& path) {
  while (!contents.empty()) {
    const ssize_t written = write(file.get(), contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw FileError(Step::kWrite, path, errno);
    contents = contents.subspan(written);
  }
}

void WriteAndFlush(const FileDescriptor& file, ByteView contents, const Path& path) {
  WriteAll(file, contents, path);
  if (fsync(file.get()) != 0) throw FileError(Step::kWrite, path, errno);
}

// Reads from `offset` until `buffer` is full or the end of the file is reached, wherever the end
// is as it is read: the system gives some files, as those of /proc, the size 0, and hands them out
// a part at a time. A read that comes short at the size that the system said (`said_size`) has
// met the end as well.
std::size_t ReadUpTo(const FileDescriptor& file, const Path& path, std::uint64_t offset,
                     std::span<std::uint8_t> buffer, std::uint64_t said_size = 0) {
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    const std::size_t wanted = buffer.size() - filled;
    const ssize_t count =
        pread(file.get(), buffer.data() + filled, wanted, static_cast<off_t>(offset + filled));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw FileError(Step::kRead, path, errno);
    if (count == 0) break;
    filled += count;
    if (static_cast<std::size_t>(count) < wanted && said_size > 0 && offset + filled >= said_size) {
      break;
    }
  }
  return filled;
}

// The whole file that `read_at` reads as ReadUpTo does, `size` being what the system said of it;
// more than `most_bytes`, said or read, is refused with EFBIG, and no more than that is ever held.
template <class ReadAt>
Bytes ReadWhole(const ReadAt& read_at, const Path& path, std::uint64_t size,
                std::uint64_t most_bytes) {
  constexpr std::uint64_t kFirstBytes = 4096;
  if (size > most_bytes) throw FileError(Step::kRead, path, EFBIG);
  // One byte more than there should be tells the end without another read.
  const std::uint64_t held_at_most = most_bytes == UINT64_MAX ? most_bytes : most_bytes + 1;
  Bytes contents(std::min(std::max(size + 1, kFirstBytes), held_at_most));
  std::size_t filled = 0;
  for (;;) {
    filled += read_at(filled, std::span(contents).subspan(filled));
    if (filled > most_bytes) throw FileError(Step::kRead, path, EFBIG);
    if (filled < contents.size()) break;
    contents.resize(std::min<std::uint64_t>(contents.size() * 2, held_at_most));
  }
  contents.resize(filled);
  return contents;
}

// Reads `file` as ReadWhole wants it.
auto ReaderOf(const FileDescriptor& file, const Path& path, std::uint64_t said_size) {
  return [&file, &path, said_size](std::uint64_t offset, std::span<std::uint8_t> buffer) {
    return ReadUpTo(file, path, offset, buffer, said_size);
  };
}

// A rename survives a power cut only once its folder is on the disk. Not every file system can say.
void FlushFolder(const FileDescriptor& folder) {
  const FileDescriptor readable(openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable) fsync(readable.get());
}

// Whether `name` in the folder still leads to the file `held`, and not to another put in its place.
bool IsStillAt(const FileIdentity& held, const FileDescriptor& folder, const std::string& name) {
  FileStatus current{};
  return fstatat(folder.get(), name.c_str(), &current, AT_SYMLINK_NOFOLLOW) == 0 &&
         IdentityOfStatus(current) == held;
}

bool IsStillAt(const FileDescriptor& file, const FileDescriptor& folder, const std::string& name) {
  FileStatus held{};
  return fstat(file.get(), &held) == 0 && IsStillAt(IdentityOfStatus(held), folder, name);
}

// ---------------------------------------------------------------------------------------------
// The walk. Every path, read or written, is walked one name at a time from the root or the working
// folder, each name opened without following a link in its place. A link is looked at through a
// descriptor of its own, so that its owner and its target are those of one and the same link; it
// is followed when the user or the administrator owns it (the system's own links, as /proc/self,
// are the administrator's), and refused otherwise, since anyone who may write in a folder along
// the path could have planted it there. The descriptor that was looked at is the one then used.

// A file as the walk reached it: the folder it is in, held open so that nobody can put another
// folder in its place while it is used, and its name there.
struct ReachedFile {
  FileDescriptor folder;
  std::string name;
  Path path;                               // For messages: the name as the walk reached it.
  FileDescriptor file = FileDescriptor();  // None when there is nothing at the name.
};

// What a walk to a name does when the name is a link of the user's own that leads nowhere (to a
// missing file, or into a missing folder): reach the end of the link (kFollowed, as the system
// would, to create a file there when its folder exists), or the link itself (kReplaced).
enum class Dangling { kFollowed, kReplaced };

bool MayBeFollowed(const FileStatus& link) { return link.st_uid == geteuid() || link.st_uid == 0; }

// The names of a path, without empty ones and ".". A trailing "/" says nothing more here: what
// is opened at the end must be a folder or is refused as what it is.
std::deque<std::string> NamesOf(const Path& path) {
  std::deque<std::string> names;
  for (const Path& part : path.relative_path()) {
    if (!part.empty() && part != ".") names.push_back(part.string());
  }
  return names;
}

class Walk {
 public:
  Walk(const Path& path, int flags, Dangling dangling)
      : path_(path), flags_(flags), dangling_(dangling) {}

  ReachedFile Run() {
    if (!StartAtFolderWithoutLinks()) StartAt(path_);
    if (names_.empty()) names_.push_back(".");  // "/" or "." itself.
    for (;;) {
      const std::string name = std::move(names_.front());
      names_.pop_front();
      if (names_.empty()) {
        if (std::optional<ReachedFile> reached = OpenLastName(name)) return std::move(*reached);
      } else if (std::optional<ReachedFile> dangling = EnterFolder(name)) {
        return std::move(*dangling);
      }
    }
  }

 private:
  static constexpr int kMostLinks = 40;     // As the system allows.
  static constexpr int kMostRetries = 100;  // Swaps of a link for a file at one name.

  // A failure of the system is told with the path asked for, as the system would tell it; a link
  // refused is told with its own path, since that is what the user has to look at.

  // The root for an absolute path, the working folder for a relative one.
  void StartAt(const Path& path) {
    const bool absolute = path.is_absolute();
    folder_ =
        FileDescriptor(openat(AT_FDCWD, absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder_) throw FileError(Step::kOpen, path_, errno);
    folder_path_ = absolute ? Path("/") : Path();
    std::deque<std::string> names = NamesOf(path);
    names_.insert(names_.begin(), names.begin(), names.end());
  }

  // Most paths have no link before their last name. The system walks to that folder in one step
  // where it can, refusing every link on the way (RESOLVE_NO_SYMLINKS), and gives the folder that
  // the walk name by name would have reached; a path with a link along it, or any failure, is
  // walked name by name, which then tells what is there.
  bool StartAtFolderWithoutLinks() {
    std::deque<std::string> names = NamesOf(path_);
    if (names.size() < 2) return false;
    std::string folder = path_.is_absolute() ? "/" : "";
    for (std::size_t index = 0; index + 1 < names.size(); ++index) {
      if (index > 0) folder += '/';
      folder += names[index];
    }
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS;
    FileDescriptor opened(
        static_cast<int>(syscall(SYS_openat2, AT_FDCWD, folder.c_str(), &how, sizeof how)));
    if (!opened) return false;
    folder_ = std::move(opened);
    folder_path_ = std::move(folder);
    names_.push_back(std::move(names.back()));
    return true;
  }

  Path Shown(const std::string& name) const { return folder_path_ / name; }

  // A name before the last: a folder to go into, or a link to follow.
  std::optional<ReachedFile> EnterFolder(const std::string& name) {
    // A folder is opened as one at once; only what is not one is looked at more closely.
    FileDescriptor folder(
        openat(folder_.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder) {
      folder_ = std::move(folder);
      folder_path_ /= name;
      return std::nullopt;
    }
    FileDescriptor next(openat(folder_.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!next) {
      if (errno == ENOENT && link_at_name_ && dangling_ == Dangling::kReplaced) {
        return std::move(link_at_name_);
      }
      throw FileError(Step::kOpen, path_, errno);
    }
    const FileStatus status = StatusOf(next, Step::kOpen, path_);
    if (S_ISDIR(status.st_mode)) {  // A link swapped for a folder between the two opens.
      folder_ = std::move(next);
      folder_path_ /= name;
    } else if (S_ISLNK(status.st_mode)) {
      FollowLink(next, status, name, false);
    } else {
      throw FileError(Step::kOpen, path_, ENOTDIR);
    }
    return std::nullopt;
  }

  // The last name: the file itself, or a link to follow (then nothing).
  std::optional<ReachedFile> OpenLastName(const std::string& name) {
    FileDescriptor file(
        openat(folder_.get(), name.c_str(), flags_ | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file) {
      // Only a name opened as a path, and not as a folder, can be a link itself; any other open
      // refuses a link.
      if ((flags_ & O_PATH) == 0 || (flags_ & O_DIRECTORY) != 0) {
        return Reached(name, std::move(file));
      }
      const FileStatus status = StatusOf(file, Step::kOpen, path_);
      if (!S_ISLNK(status.st_mode)) return Reached(name, std::move(file));
      FollowLink(file, status, name, true);
      return std::nullopt;
    }
    const int error = errno;
    if (error == ENOENT) {
      if (link_at_name_ && dangling_ == Dangling::kReplaced) return std::move(link_at_name_);
      return Reached(name, FileDescriptor());
    }
    // A link is refused as ELOOP, or as ENOTDIR where a folder is wanted.
    if (error != ELOOP && error != ENOTDIR) throw FileError(Step::kOpen, path_, error);
    const FileDescriptor link(openat(folder_.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!link) {
      if (errno != ENOENT) throw FileError(Step::kOpen, path_, errno);
      RetryAfterSwap(name);
      return std::nullopt;
    }
    const FileStatus status = StatusOf(link, Step::kOpen, path_);
    if (S_ISLNK(status.st_mode)) {
      FollowLink(link, status, name, true);
    } else if (error == ENOTDIR) {
      throw FileError(Step::kOpen, path_, error);
    } else {
      RetryAfterSwap(name);
    }
    return std::nullopt;
  }

  // Something else took the link's place between the two looks: look again.
  void RetryAfterSwap(const std::string& name) {
    if (++retries_ > kMostRetries) throw FileError(Step::kOpen, path_, EAGAIN);
    names_.push_front(name);
  }

  // Goes on at the link's target, which is read from the descriptor that was checked.
  void FollowLink(const FileDescriptor& link, const FileStatus& status, const std::string& name,
                  bool at_last_name) {
    if (!MayBeFollowed(status)) throw FileError(Step::kOpen, Shown(name), Refusal::kForeignLink);
    if (++links_ > kMostLinks) throw FileError(Step::kOpen, path_, ELOOP);
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlinkat(link.get(), "", target.data(), target.size());
    if (length < 0) throw FileError(Step::kOpen, path_, errno);
    if (length == std::ssize(target)) throw FileError(Step::kOpen, path_, ENAMETOOLONG);
    target.resize(length);
    if (at_last_name && !link_at_name_) {
      link_at_name_ = ReachedFile{Duplicate(folder_, Shown(name)), name, Shown(name)};
    }
    const Path next(target);
    if (next.is_absolute()) {
      StartAt(next);
    } else {
      std::deque<std::string> names = NamesOf(next);
      names_.insert(names_.begin(), names.begin(), names.end());
    }
    // A link to "/" or "." at the last name leads to that folder itself.
    if (at_last_name && names_.empty()) names_.push_back(".");
  }

  ReachedFile Reached(const std::string& name, FileDescriptor file) {
    return ReachedFile{std::move(folder_), name, Shown(name), std::move(file)};
  }

  const Path path_;
  const int flags_;
  const Dangling dangling_;
  FileDescriptor folder_;
  Path folder_path_;
  std::deque<std::string> names_;  // Still to walk.
  int links_ = 0;
  int retries_ = 0;
  // The first link met at the last name, for a link that leads nowhere.
  std::optional<ReachedFile> link_at_name_;
};

// Opens with `flags` what `path` leads to, by the walk above.
ReachedFile OpenFollowingOwnLinks(const Path& path, int flags, Dangling dangling) {
  if (path.empty()) throw FileError(Step::kOpen, path, ENOENT);
  return Walk(path, flags, dangling).Run();
}

// The folder that holds the name at the end of `path`; the name itself is not followed.
ReachedFile ReachName(const Path& path) {
  const Path folder = path.has_parent_path() ? path.parent_path() : Path(".");
  ReachedFile reached = OpenFollowingOwnLinks(folder, O_PATH | O_DIRECTORY, Dangling::kFollowed);
  if (!reached.file) throw FileError(Step::kOpen, reached.path, ENOENT);
  return ReachedFile{std::move(reached.file), path.filename().string(), path};
}

// ---------------------------------------------------------------------------------------------
// Drafts: the new contents of a file, written beside it until they take its place.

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

// A time stamp can stay the same through a later change: within the tick of the clock that gave
// it, and on file systems that keep whole seconds (two on some), within those. A folder looked at
// gets a time stamp finer than the tick at its next change, where the file system can give one.
bool MayChangeUnseen(const timespec& changed) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  if (changed.tv_nsec == 0) return now.tv_sec < changed.tv_sec + 2;
  return changed.tv_sec == now.tv_sec && changed.tv_nsec == now.tv_nsec;
}

// A draft's name, which nobody can guess and so nobody can lay a file at beforehand.
std::string NewDraftName(const Path& target) {
  std::uint8_t random[8];
  for (std::size_t filled = 0; filled < sizeof random;) {
    const ssize_t count = getrandom(random + filled, sizeof random - filled, 0);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw FileError(Step::kWrite, target, errno);
    filled += count;
  }
  std::string name(kDraftStart);
  for (const std::uint8_t byte : random) name += Format("%02x", byte);
  return name + std::string(kDraftEnd);
}

// A nameless file is given its name through /proc, which a sandbox may lack.
bool CanNameNamelessFiles() {
  static const bool can = access("/proc/self/fd", X_OK) == 0;
  return can && !named_drafts_forced;
}

// Held by a draft's writer until the draft has taken the file's place, so that no other save
// takes it for the draft of a killed one. False when someone else holds it: a save that is looking
// whether the draft was abandoned. Where the file system has no locks, the draft's age has to tell.
bool LockDraft(const FileDescriptor& draft) {
  return flock(draft.get(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

// Removed unless it took the file's place. Made in one of two ways: nameless until it is whole,
// where the file system has nameless files, or named and locked at once where it has not.
class Draft {
 public:
  Draft(const FileDescriptor& folder, const Path& target, mode_t mode)
      : folder_(folder), target_(target) {
    if (!(CanNameNamelessFiles() && StartNameless(mode))) StartNamed(mode);
  }
  Draft(const Draft&) = delete;
  Draft& operator=(const Draft&) = delete;
  ~Draft() {
    if (!committed_ && !name_.empty() && IsStillAt(file_, folder_, name_)) {
      unlinkat(folder_.get(), name_.c_str(), 0);
    }
  }

  // Colleagues who share a file must still be able to use it. Not every file system allows this.
  void TakeAccessOf(const FileStatus& old_file, bool with_group) const {
    if (with_group) GiveToGroup(old_file.st_gid);
    std::ignore = fchmod(file_.get(), old_file.st_mode & kPermissionBits);
  }

  void GiveToGroup(gid_t group) const {
    std::ignore = fchown(file_.get(), static_cast<uid_t>(-1), group);
  }

  // Exactly `mode`, whatever the umask says.
  void SetAccess(mode_t mode) const {
    if (fchmod(file_.get(), mode & kPermissionBits) != 0) {
      throw FileError(Step::kWrite, target_, errno);
    }
  }

  // No wider than `most`.
  void NarrowAccessTo(mode_t most) const {
    FileStatus status{};
    if (fstat(file_.get(), &status) == 0 && (status.st_mode & kPermissionBits & ~most) != 0) {
      SetAccess(status.st_mode & most);
    }
  }

  // Puts the draft in the place of `name`, in one step, and returns its identity. Throws
  // Refusal::kReplaced when the name does not hold the draft afterwards.
  FileIdentity Commit(ByteView contents, const std::string& name, bool replace) {
    WriteAndFlush(file_, contents, target_);
    if (name_.empty()) NameNameless();
    if (before_each_rename) before_each_rename();
    before_rename_ = StateOf(folder_);
    const int moved = replace ? renameat(folder_.get(), name_.c_str(), folder_.get(), name.c_str())
                              : renameat2(folder_.get(), name_.c_str(), folder_.get(), name.c_str(),
                                          RENAME_NOREPLACE);
    if (moved != 0) throw FileError(Step::kWrite, target_, errno);
    committed_ = true;
    FlushFolder(folder_);
    const FileIdentity written = IdentityOfStatus(StatusOf(file_, Step::kWrite, target_));
    if (!IsStillAt(written, folder_, name)) {
      throw FileError(Step::kWrite, target_, Refusal::kReplaced);
    }
    return written;
  }

  // The folder just before the draft had a name in it.
  const std::optional<FolderState>& folder_before_naming() const { return before_naming_; }
  // Whether the folder was seen to stay as it was from the draft's naming to its rename.
  bool FolderKeptWhileNamed() const {
    return after_naming_ && !after_naming_may_hide_a_change_ && after_naming_ == before_rename_;
  }

 private:
  static constexpr int kMostNames = 100;

  // False when the file system has no nameless files.
  bool StartNameless(mode_t mode) {
    file_ = FileDescriptor(openat(folder_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (!file_) {
      if (errno == EOPNOTSUPP || errno == EISDIR) return false;
      throw FileError(Step::kOpen, target_, errno);
    }
    LockDraft(file_);
    return true;
  }

  // Locked at once. A save elsewhere may take it for abandoned before the lock and remove it;
  // then a new one is made.
  void StartNamed(mode_t mode) {
    for (int attempt = 0; attempt < kMostNames; ++attempt) {
      before_naming_ = StateOf(folder_);
      std::string name = NewDraftName(target_);
      FileDescriptor file(openat(folder_.get(), name.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
      if (!file) {
        if (errno == EEXIST) continue;
        throw FileError(Step::kOpen, target_, errno);
      }
      if (LockDraft(file) && IsStillAt(file, folder_, name)) {
        file_ = std::move(file);
        name_ = std::move(name);
        NoteNamed();
        return;
      }
    }
    throw FileError(Step::kOpen, target_, EEXIST);
  }

  // A nameless draft is linked into the folder once it is whole and locked.
  void NameNameless() {
    const std::string self = Format("/proc/self/fd/%d", file_.get());
    for (int attempt = 0; attempt < kMostNames; ++attempt) {
      before_naming_ = StateOf(folder_);
      std::string name = NewDraftName(target_);
      if (linkat(AT_FDCWD, self.c_str(), folder_.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        name_ = std::move(name);
        NoteNamed();
        return;
      }
      if (errno != EEXIST) throw FileError(Step::kWrite, target_, errno);
    }
    throw FileError(Step::kWrite, target_, EEXIST);
  }

  void NoteNamed() {
    after_naming_ = StateOf(folder_);
    after_naming_may_hide_a_change_ = !after_naming_ || MayChangeUnseen(after_naming_->changed);
  }

  const FileDescriptor& folder_;
  Path target_;
  std::string name_;  // Empty while the draft has none.
  FileDescriptor file_;
  std::optional<FolderState> before_naming_;
  std::optional<FolderState> after_naming_;
  bool after_naming_may_hide_a_change_ = true;
  std::optional<FolderState> before_rename_;
  bool committed_ = false;
};

// ---------------------------------------------------------------------------------------------
// Drafts that killed saves left behind. Where the file system has locks, a draft whose lock is
// free has no writer, wherever that writer ran: in another container, or on another computer that
// shares the folder. Only this user's drafts are looked at, no more than a few with each save, in a
// bounded part of the folder, so that a folder full of others' files cannot make saving slow.

constexpr std::size_t kMostDraftsLookedAt = 64;

// ".dravex-" and ".tmp" around the draft's own part: the random name of today's drafts, or the
// number of the process and of the attempt that earlier ones had.
bool IsDraftName(std::string_view name) {
  if (!name.starts_with(kDraftStart) || !name.ends_with(kDraftEnd)) return false;
  const std::string_view own =
      name.substr(kDraftStart.size(), name.size() - kDraftStart.size() - kDraftEnd.size());
  return !own.empty() && own.size() <= 40 && std::ranges::all_of(own, [](char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || c == '-';
  });
}

// Whether nobody writes the draft any more. On a file system without locks, only a draft that has
// not been written to for a while counts.
bool IsAbandoned(const FileDescriptor& draft, const FileStatus& status) {
  constexpr auto kAbandonedAfter = std::chrono::minutes(10);
  if (flock(draft.get(), LOCK_EX | LOCK_NB) == 0) return true;
  if (errno == EWOULDBLOCK || errno == EINTR) return false;
  return std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec) <
         std::chrono::system_clock::now() - kAbandonedAfter;
}

enum class DraftFound { kNone, kRemoved, kBeingWritten };

DraftFound RemoveIfAbandoned(const FileDescriptor& folder, const std::string& name) {
  FileStatus status{};
  if (fstatat(folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(status.st_mode) || status.st_uid != geteuid()) {
    return DraftFound::kNone;
  }
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  FileDescriptor draft(openat(folder.get(), name.c_str(), O_RDONLY | kFlags));
  if (!draft) draft = FileDescriptor(openat(folder.get(), name.c_str(), O_WRONLY | kFlags));
  if (!draft) return DraftFound::kNone;
  if (!IsAbandoned(draft, status)) return DraftFound::kBeingWritten;
  // Between the look and the lock, its writer may have put it in place, and another draft may have
  // taken its name.
  if (!IsStillAt(draft, folder, name)) return DraftFound::kNone;
  unlinkat(folder.get(), name.c_str(), 0);
  return DraftFound::kRemoved;
}

// The folder is read a part at a time, so that a folder of a hundred thousand files costs a save
// no more than one of a few thousand: each save reads on from where the last one into the folder
// stopped, and starts over at its beginning after its end.
constexpr std::size_t kMostEntriesReadPerSave = 4096;

struct DraftNames {
  std::vector<std::string> names;  // At most kMostDraftsLookedAt.
  long next = 0;                   // Where the next read goes on; 0, the beginning, after the end.
};

// The drafts' names in the folder from the position `from` on (0 for its beginning), at most
// kMostDraftsLookedAt of them among at most kMostEntriesReadPerSave entries. Nothing when the
// folder could not be read.
std::optional<DraftNames> DraftNamesIn(const FileDescriptor& folder, long from) {
  FileDescriptor readable(openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!readable) return std::nullopt;
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(fdopendir(readable.get()), closedir);
  if (!entries) return std::nullopt;
  std::ignore = readable.Release();  // Closed with the entries now.
  if (from != 0) seekdir(entries.get(), from);

  DraftNames found;
  for (std::size_t read = 0;
       read < kMostEntriesReadPerSave && found.names.size() < kMostDraftsLookedAt; ++read) {
    errno = 0;
    const dirent* entry = readdir(entries.get());
    if (!entry) {
      if (errno != 0) return std::nullopt;
      return found;
    }
    if (IsDraftName(entry->d_name)) found.names.emplace_back(entry->d_name);
  }
  found.next = telldir(entries.get());
  return found;
}

// A folder as it was just after this process last saved into it, when nobody else changed it
// during that save. Until it changes it holds no new draft, and a batch that saves one report
// after another into a folder of thousands of files need not read them all again for each, once
// the reads of the saves before have gone through the whole of it. The drafts that others were
// writing then are looked at again with every save, since their writers may die without changing
// the folder. A folder new to the process is read from its beginning.
struct KnownFolder {
  std::optional<FolderState> state;
  std::vector<std::string> drafts_being_written;
  long next_entry = 0;  // Where the last read of the folder stopped.
  // The reads since the folder's beginning found it each time as this process had left it.
  bool pass_unchanged = false;
  // Such reads went through the whole folder, and nobody changed it since.
  bool read_through = false;
};

class KnownFolders {
 public:
  static KnownFolders& Get() {
    static KnownFolders folders;
    return folders;
  }
  KnownFolder Take(const FolderState& folder) {
    const std::lock_guard lock(mutex_);
    return std::exchange(folders_[Key(folder)], {});
  }
  void Put(const FolderState& folder, KnownFolder known) {
    const std::lock_guard lock(mutex_);
    folders_[Key(folder)] = std::move(known);
  }
  void Remember(const FolderState& folder) {
    const std::lock_guard lock(mutex_);
    folders_[Key(folder)].state = folder;
  }

 private:
  static std::pair<dev_t, ino_t> Key(const FolderState& folder) {
    return {folder.device, folder.inode};
  }
  std::mutex mutex_;
  std::map<std::pair<dev_t, ino_t>, KnownFolder> folders_;
};

// Removes the drafts of killed saves from the folder. Returns its state before, when nothing was
// removed.
std::optional<FolderState> RemoveAbandonedDrafts(const FileDescriptor& folder) {
  std::optional<FolderState> before = StateOf(folder);
  if (!before) return std::nullopt;
  const FolderState key = *before;
  KnownFolder known = KnownFolders::Get().Take(key);
  const bool unchanged = known.state == before;
  std::vector<std::string> names = std::move(known.drafts_being_written);
  if (!unchanged) known.read_through = false;
  if (!known.read_through) {
    // A read from the beginning starts a pass anew; another's change during a pass spoils it.
    known.pass_unchanged = known.next_entry == 0 || (known.pass_unchanged && unchanged);
    std::optional<DraftNames> listed = DraftNamesIn(folder, known.next_entry);
    // A position that the folder no longer knows: its beginning then.
    if (!listed && known.next_entry != 0) {
      known.pass_unchanged = true;
      listed = DraftNamesIn(folder, 0);
    }
    if (!listed) return std::nullopt;
    known.read_through = listed->next == 0 && known.pass_unchanged;
    known.next_entry = listed->next;
    for (std::string& name : listed->names) {
      if (std::ranges::find(names, name) == names.end()) names.push_back(std::move(name));
    }
  }
  KnownFolder after{.next_entry = known.next_entry,
                    .pass_unchanged = known.pass_unchanged,
                    .read_through = known.read_through};
  for (const std::string& name : names) {
    switch (RemoveIfAbandoned(folder, name)) {
      case DraftFound::kRemoved:
        before.reset();
        break;
      case DraftFound::kBeingWritten:
        after.drafts_being_written.push_back(name);
        break;
      case DraftFound::kNone:
        break;
    }
  }
  if (!before) after.read_through = false;
  KnownFolders::Get().Put(key, std::move(after));
  return before;
}

// After a save: the folder is known as it is now when only this save changed it since `before`.
void RememberFolder(const FileDescriptor& folder, const std::optional<FolderState>& before,
                    const Draft& draft) {
  const std::optional<FolderState> after = StateOf(folder);
  if (!after || !before || before != draft.folder_before_naming() ||
      !draft.FolderKeptWhileNamed() || MayChangeUnseen(after->changed)) {
    return;
  }
  KnownFolders::Get().Remember(*after);
}

}  // namespace

FileError::FileError(Step step, const Path& path, int error_number)
    : FileError(step, path, error_number, Refusal::kNone,
                std::generic_category().message(error_number)) {}

namespace {

int ErrorNumberOf(Refusal refusal) {
  switch (refusal) {
    case Refusal::kForeignLink:
    case Refusal::kForeignFolder:
      return EACCES;
    case Refusal::kReplaced:
      return ESTALE;
    case Refusal::kNone:
      break;
  }
  return 0;
}

std::string_view ReasonOf(Refusal refusal) {
  switch (refusal) {
    case Refusal::kForeignLink:
      return kForeignLinkReason;
    case Refusal::kForeignFolder:
      return kForeignFolderReason;
    case Refusal::kReplaced:
      return kReplacedReason;
    case Refusal::kNone:
      break;
  }
  return {};
}

}  // namespace

FileError::FileError(Step step, const Path& path, Refusal refusal)
    : FileError(step, path, ErrorNumberOf(refusal), refusal, ReasonOf(refusal)) {}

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

int FileDescriptor::Release() { return std::exchange(descriptor_, -1); }

InputFile::InputFile(const Path& path) : path_(path) {
  ReachedFile reached = OpenFollowingOwnLinks(path, O_RDONLY, Dangling::kFollowed);
  if (!reached.file) throw FileError(Step::kOpen, reached.path, ENOENT);
  file_ = std::move(reached.file);
  const FileStatus status = StatusOfRegularFile(file_, path);
  size_ = status.st_size;
  identity_ = IdentityOfStatus(status);
}

std::size_t InputFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
  return ReadUpTo(file_, path_, offset, buffer, size_);
}

Bytes ReadFile(const Path& path, std::uint64_t most_bytes) {
  const InputFile file(path);
  const auto read_at = [&](std::uint64_t offset, std::span<std::uint8_t> buffer) {
    return file.ReadAt(offset, buffer);
  };
  return ReadWhole(read_at, path, file.Size(), most_bytes);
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
  ReachedFile target = OpenFollowingOwnLinks(path, O_WRONLY, Dangling::kReplaced);
  std::optional<FileStatus> old_file;
  if (target.file) {
    old_file = StatusOfRegularFile(target.file, target.path);
    if (how.must_be_new) throw FileError(Step::kWrite, target.path, EEXIST);
  }
  if (how.expected && (!old_file || IdentityOfStatus(*old_file) != *how.expected)) {
    throw FileError(Step::kWrite, target.path, Refusal::kReplaced);
  }
  // Readers on some network file systems would miss the file for a moment if it stayed open.
  target.file = FileDescriptor();

  const std::optional<FolderState> before = RemoveAbandonedDrafts(target.folder);
  const bool owner_only = how.access == FileAccess::kOwnerOnly;
  Draft draft(target.folder, target.path, owner_only ? kOwnerOnlyMode : kDefaultMode);
  // Another user's file at the name gives nothing: its access is theirs to choose, not ours.
  if (old_file && !owner_only && old_file->st_uid == geteuid()) {
    draft.TakeAccessOf(*old_file, !how.most_access);
  }
  if (how.most_access) draft.NarrowAccessTo(*how.most_access);
  const FileIdentity written = draft.Commit(contents, target.name, !how.must_be_new);
  RememberFolder(target.folder, before, draft);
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
  const ReachedFile source = OpenFollowingOwnLinks(from, O_RDONLY, Dangling::kFollowed);
  if (!source.file) throw FileError(Step::kOpen, source.path, ENOENT);
  // The source's access, of the file that is read.
  const FileStatus status = StatusOfRegularFile(source.file, source.path);
  const Bytes contents = ReadWhole(ReaderOf(source.file, from, status.st_size), from,
                                   status.st_size, kMostBytesInMemory);
  Replace(
      to, contents,
      {.must_be_new = exists == IfExists::kFail, .most_access = status.st_mode & kPermissionBits});
}

bool RemoveFile(const Path& path) {
  if (!path.has_filename()) throw FileError(Step::kWrite, path, path.empty() ? ENOENT : EISDIR);
  const ReachedFile at = ReachName(path);
  if (unlinkat(at.folder.get(), at.name.c_str(), 0) == 0) return true;
  if (errno == EISDIR && unlinkat(at.folder.get(), at.name.c_str(), AT_REMOVEDIR) == 0) {
    return true;
  }
  if (errno == ENOENT) return false;
  throw FileError(Step::kWrite, path, errno);
}

std::optional<FileIdentity> IdentityOf(const Path& path) {
  const ReachedFile reached = OpenFollowingOwnLinks(path, O_PATH, Dangling::kFollowed);
  if (!reached.file) return std::nullopt;
  return IdentityOfStatus(StatusOf(reached.file, Step::kOpen, path));
}

UpdatableFile::UpdatableFile(const Path& path, IfMissing missing, FileAccess access) : path_(path) {
  constexpr int kMostAttempts = 10;
  for (int attempt = 0; !file_; ++attempt) {
    ReachedFile reached = OpenFollowingOwnLinks(path, O_RDWR, Dangling::kFollowed);
    if (!reached.file && missing == IfMissing::kCreate) {
      const mode_t mode = access == FileAccess::kOwnerOnly ? kOwnerOnlyMode : kDefaultMode;
      reached.file = FileDescriptor(
          openat(reached.folder.get(), reached.name.c_str(),
                 O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode));
      // Something was put at the name meanwhile: walk to it again.
      if (!reached.file && errno == EEXIST && attempt < kMostAttempts) continue;
    }
    if (!reached.file) throw FileError(Step::kOpen, reached.path, errno ? errno : ENOENT);
    const FileStatus status = StatusOfRegularFile(reached.file, path);
    file_ = std::move(reached.file);
    identity_ = IdentityOfStatus(status);
  }
}

std::uint64_t UpdatableFile::Size() const { return StatusOf(file_, Step::kRead, path_).st_size; }

std::size_t UpdatableFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
  return ReadUpTo(file_, path_, offset, buffer);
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
  if (expected && IdentityOfStatus(status) != *expected) {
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

namespace {

// The folder at `path`, created when missing, as it is reached when it is there.
FileDescriptor CreateAndOpenFolder(const Path& path, FileAccess access) {
  const mode_t mode = access == FileAccess::kOwnerOnly ? kOwnerOnlyFolderMode : kDefaultFolderMode;
  for (int attempt = 0;; ++attempt) {
    ReachedFile at = OpenFollowingOwnLinks(path, O_PATH | O_DIRECTORY, Dangling::kFollowed);
    if (at.file) return std::move(at.file);
    if (mkdirat(at.folder.get(), at.name.c_str(), mode) != 0 && (errno != EEXIST || attempt > 2)) {
      throw FileError(Step::kWrite, at.path, errno);
    }
    // Then it is reached as any folder is, whatever was put there meanwhile.
  }
}

}  // namespace

void CreateFolder(const Path& path, FileAccess access) { CreateAndOpenFolder(path, access); }

void CreateOwnFolder(const Path& path) {
  Path along = path.root_path();
  FileDescriptor folder;
  for (const Path& name : path.relative_path()) {
    if (name.empty()) continue;
    along /= name;
    folder = CreateAndOpenFolder(along, FileAccess::kOwnerOnly);
  }
  if (!folder) throw FileError(Step::kWrite, path, ENOENT);
  if (StatusOf(folder, Step::kOpen, path).st_uid != geteuid()) {
    throw FileError(Step::kOpen, path, Refusal::kForeignFolder);
  }
}

MemoryFile::MemoryFile() : file_(memfd_create("dravex", MFD_CLOEXEC)) {
  if (!file_) throw FileError(Step::kOpen, "memory", errno);
}

std::string MemoryFile::Name() const { return Format("/proc/self/fd/%d", file_.get()); }

Bytes MemoryFile::Contents(std::uint64_t most_bytes) const {
  const Path name = Name();
  const std::uint64_t size = StatusOf(file_, Step::kRead, name).st_size;
  return ReadWhole(ReaderOf(file_, name, size), name, size, most_bytes);
}

Path CreateTemporaryFile(std::string_view prefix) {
  std::error_code no_folder;
  const Path folder = std::filesystem::temp_directory_path(no_folder);
  std::string name = (no_folder ? "." : folder) / Format("%sXXXXXX", prefix);
  const FileDescriptor file(mkostemp(name.data(), O_CLOEXEC));
  if (!file) throw FileError(Step::kOpen, name, errno);
  return name;
}

void ForceNamedDrafts(bool forced) { named_drafts_forced = forced; }

void CallBeforeEachRename(std::function<void()> call) { before_each_rename = std::move(call); }

namespace {

// Where the lock of a file is: ".<name>.lock" in the file's folder, beside the file that its
// links lead to.
struct LockPlace {
  FileDescriptor folder;
  std::string name;
  Path path;                       // For messages.
  std::optional<FileStatus> file;  // The locked file, when it is there.
};

LockPlace LockPlaceOf(const Path& file) {
  if (!file.has_filename()) throw FileError(Step::kOpen, file, file.empty() ? ENOENT : EISDIR);
  ReachedFile reached = OpenFollowingOwnLinks(file, O_PATH, Dangling::kFollowed);
  std::optional<FileStatus> status;
  if (reached.file) status = StatusOf(reached.file, Step::kOpen, reached.path);
  std::string name = Format(".%s.lock", reached.name);
  Path path = reached.path.parent_path() / name;
  return {std::move(reached.folder), std::move(name), std::move(path), status};
}

// Those who may write the file may open its lock, and nobody else: read and write for each class
// of users that may write the file, the owner alone for a file that is missing or read-only.
mode_t LockAccessFor(const std::optional<FileStatus>& file) {
  if (!file) return kOwnerOnlyMode;
  mode_t access = 0;
  if (file->st_mode & S_IWUSR) access |= S_IRUSR | S_IWUSR;
  if (file->st_mode & S_IWGRP) access |= S_IRGRP | S_IWGRP;
  if (file->st_mode & S_IWOTH) access |= S_IROTH | S_IWOTH;
  return access == 0 ? kOwnerOnlyMode : access;
}

// A lock file that someone who may write the file made: the user, the administrator or the
// file's owner, or a member of a group that may write it, who gave the lock to that group. One
// that others may open is no lock of the file's.
bool IsLockOfTheFile(const FileStatus& lock, const LockPlace& place) {
  if (!S_ISREG(lock.st_mode) || (lock.st_mode & kPermissionBits & ~LockAccessFor(place.file))) {
    return false;
  }
  if (lock.st_uid == geteuid() || lock.st_uid == 0) return true;
  return place.file && (lock.st_uid == place.file->st_uid ||
                        ((place.file->st_mode & S_IWGRP) && lock.st_gid == place.file->st_gid));
}

// A lock file that anyone else laid there is put aside for one of the user's own.
void ReplaceLockFile(const LockPlace& place) {
  Draft draft(place.folder, place.path, kOwnerOnlyMode);
  draft.SetAccess(LockAccessFor(place.file));
  if (place.file && (place.file->st_mode & S_IWGRP)) draft.GiveToGroup(place.file->st_gid);
  draft.Commit({}, place.name, true);
}

// The lock file, open and made by someone who may write the file; nothing when the file system
// cannot hold it.
FileDescriptor OpenLockFile(const LockPlace& place) {
  constexpr int kMostAttempts = 10;
  const mode_t access = LockAccessFor(place.file);
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    FileDescriptor lock(openat(place.folder.get(), place.name.c_str(),
                               O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, access));
    if (!lock) {
      if (errno == EROFS) return lock;  // Nobody changes the file there.
      // A link, or a file that the user may not open, is nobody's lock that counts.
      if (errno != ELOOP && errno != EACCES && errno != EPERM && errno != ENXIO) {
        throw FileError(Step::kOpen, place.path, errno);
      }
      ReplaceLockFile(place);
      continue;
    }
    const FileStatus made = StatusOf(lock, Step::kOpen, place.path);
    if (made.st_uid == geteuid()) {
      // As the umask left it, or as the file's access was before it changed.
      if ((made.st_mode & kPermissionBits) != access) std::ignore = fchmod(lock.get(), access);
      if (place.file && (place.file->st_mode & S_IWGRP) && made.st_gid != place.file->st_gid) {
        std::ignore = fchown(lock.get(), static_cast<uid_t>(-1), place.file->st_gid);
      }
    }
    const FileStatus status = StatusOf(lock, Step::kOpen, place.path);
    if (IsLockOfTheFile(status, place)) return lock;
    ReplaceLockFile(place);
  }
  throw FileError(Step::kOpen, place.path, EAGAIN);
}

}  // namespace

FileLock::FileLock(const Path& path) {
  using std::chrono::steady_clock;
  // The window waits on it: longer than a moment, and the user would think the program stopped.
  constexpr std::chrono::milliseconds kPatience(300);
  constexpr std::chrono::milliseconds kRetryInterval(2);

  const LockPlace place = LockPlaceOf(path);
  for (const auto deadline = steady_clock::now() + kPatience;;) {
    FileDescriptor lock = OpenLockFile(place);
    if (!lock) return;
    if (flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
      // A lock file put aside meanwhile guards nothing any more.
      if (IsStillAt(lock, place.folder, place.name)) {
        file_ = std::move(lock);
        return;
      }
      continue;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      return;  // Some network file systems have no locks; working there is better than not.
    }
    if (steady_clock::now() >= deadline) throw FileError(Step::kOpen, path, EWOULDBLOCK);
    std::this_thread::sleep_for(kRetryInterval);
  }
}

bool IsFileInUse(const Path& path) {
  try {
    const LockPlace place = LockPlaceOf(path);
    const FileDescriptor lock(openat(place.folder.get(), place.name.c_str(),
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!lock) return false;
    FileStatus status{};
    return fstat(lock.get(), &status) == 0 && IsLockOfTheFile(status, place) &&
           flock(lock.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  } catch (const FileError&) {
    return false;
  }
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
