#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <tuple>

#include "platform/storage/bounded_read.h"
#include "platform/storage/descriptor_steps.h"
#include "platform/storage/files.h"
#include "platform/storage/walk.h"

namespace dravex {

using namespace storage_detail;

namespace {

// The window waits on it: longer than a moment, and the user would think the program stopped.
// A reader's lock, which anyone who may read the file can take, is waited for that moment alone.
constexpr std::chrono::milliseconds kPatience(300);
// An exclusive lock needs the file open for writing, so only those who may write the file hold
// one, and they hold it for a rewrite, which takes about a second for a large file: that is
// waited for, up to a bound, rather than refused.
constexpr std::chrono::milliseconds kWriterPatience(30'000);
std::atomic<std::chrono::milliseconds::rep> writer_patience = kWriterPatience.count();
constexpr std::chrono::milliseconds kRetryInterval(2);
// Rewrites that put another file at the name while the lock was being taken.
constexpr int kMostRelocks = 100;

// The file at the name, open as the lock needs it: for writing when exclusive, since only those who
// may write the file may exclude others from it.
NameInFolder OpenForLock(const Path& path, FileLock::Kind kind, IfMissing missing) {
  constexpr int kMostAttempts = 10;
  const int flags = kind == FileLock::Kind::kExclusive ? O_RDWR : O_RDONLY;
  for (int attempt = 0;; ++attempt) {
    NameInFolder reached = OpenFollowingOwnLinks(path, flags, Dangling::kFollowed);
    if (reached.file) return reached;
    if (missing == IfMissing::kFail) throw FileError(Step::kOpen, reached.path, ENOENT);
    reached.file =
        FileDescriptor(openat(reached.folder.get(), reached.name.c_str(),
                              flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kDefaultMode));
    if (reached.file) return reached;
    // Something was put at the name meanwhile: walk to it again.
    if (errno != EEXIST || attempt >= kMostAttempts) {
      throw FileError(Step::kOpen, reached.path, errno);
    }
  }
}

enum class Taken { kTaken, kHeld, kNoLocks };

// The whole file, as the system locks an open file: the lock belongs to this descriptor, whatever
// else this process has open, and goes when it is closed.
Taken TryLock(const FileDescriptor& file, FileLock::Kind kind) {
  struct flock lock {};
  lock.l_type = kind == FileLock::Kind::kExclusive ? F_WRLCK : F_RDLCK;
  lock.l_whence = SEEK_SET;
  if (fcntl(file.get(), F_OFD_SETLK, &lock) == 0) return Taken::kTaken;
  if (errno == EAGAIN || errno == EACCES || errno == EINTR) return Taken::kHeld;
  // Some network file systems have no locks; working there is better than not.
  return Taken::kNoLocks;
}

// Whether the lock that keeps `kind` from being taken is an exclusive one. False also when it has
// been let go meanwhile, so that the next try is made at once.
bool IsHeldExclusively(const FileDescriptor& file, FileLock::Kind kind) {
  struct flock probe {};
  probe.l_type = kind == FileLock::Kind::kExclusive ? F_WRLCK : F_RDLCK;
  probe.l_whence = SEEK_SET;
  return fcntl(file.get(), F_OFD_GETLK, &probe) == 0 && probe.l_type == F_WRLCK;
}

}  // namespace

FileLock::FileLock(const Path& path, Kind kind, IfMissing missing) : path_(path), kind_(kind) {
  using std::chrono::steady_clock;
  const auto start = steady_clock::now();
  const auto deadline = start + kPatience;
  const auto writers_deadline = start + std::chrono::milliseconds(writer_patience.load());
  for (int relocks = 0;;) {
    NameInFolder reached = OpenForLock(path, kind, missing);
    const FileStatus status = StatusOfRegularFile(reached.file, reached.path);
    Taken taken = Taken::kHeld;
    while ((taken = TryLock(reached.file, kind)) == Taken::kHeld) {
      const auto now = steady_clock::now();
      if (now >= (IsHeldExclusively(reached.file, kind) ? writers_deadline : deadline)) {
        throw FileError(Step::kOpen, path, EWOULDBLOCK);
      }
      std::this_thread::sleep_for(kRetryInterval);
    }
    // The holder that was waited for may have put another file in its place: the lock of a file
    // that is no longer at the name guards nothing, and that one is locked instead.
    if (taken == Taken::kTaken && !IsStillAt(reached.file, reached.folder, reached.name)) {
      if (++relocks > kMostRelocks) throw FileError(Step::kOpen, path, EAGAIN);
      continue;
    }
    file_ = std::move(reached.file);
    identity_ = IdentityOfStatus(status);
    owners_ = OwnershipOfStatus(status);
    folder_owners_ = FolderOwnershipOfStatus(StatusOf(reached.folder, Step::kOpen, reached.path));
    return;
  }
}

std::uint64_t FileLock::Size() const { return StatusOf(file_, Step::kRead, path_).st_size; }

std::size_t FileLock::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
  return ReadUpTo(file_, path_, offset, buffer);
}

void FileLock::Append(ByteView contents) { AppendAndFlush(file_, Size(), contents, path_); }

void SetWriterLockPatience(std::chrono::milliseconds patience) {
  writer_patience = (patience.count() > 0 ? patience : kWriterPatience).count();
}

bool IsFileInUse(const Path& path) {
  try {
    const NameInFolder reached = OpenFollowingOwnLinks(path, O_RDONLY, Dangling::kFollowed);
    if (!reached.file) return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    return fcntl(reached.file.get(), F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  } catch (const FileError&) {
    return false;
  }
}

std::optional<Ownership> OwnershipOf(const Path& path, const FileIdentity& identity) {
  try {
    const NameInFolder reached = OpenFollowingOwnLinks(path, O_PATH, Dangling::kFollowed);
    if (!reached.file) return std::nullopt;
    const FileStatus status = StatusOf(reached.file, Step::kOpen, reached.path);
    if (IdentityOfStatus(status) != identity) return std::nullopt;
    return OwnershipOfStatus(status);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

}  // namespace dravex
