#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>
#include <tuple>

#include "platform/storage/abandoned_drafts.h"
#include "platform/storage/drafts.h"
#include "platform/storage/files.h"
#include "platform/storage/walk.h"
#include "platform/text/numbers.h"

namespace dravex {

using namespace storage_detail;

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
  NameInFolder reached = OpenFollowingOwnLinks(file, O_PATH, Dangling::kFollowed);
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
  // No clean-up asks what this draft saw of its folder; it is watched as every draft is.
  DraftCleanup unasked(place.folder);
  Draft draft(place.folder, place.path, kOwnerOnlyMode, unasked);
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

}  // namespace dravex
