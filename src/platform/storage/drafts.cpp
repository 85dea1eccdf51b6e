#include "platform/storage/drafts.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/text/numbers.h"

namespace dravex {
namespace storage_detail {
namespace {

std::atomic<bool> named_drafts_forced = false;
std::function<void()> before_each_rename;  // Set by the tests alone.
std::function<void()> after_each_rename;   // Likewise.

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

}  // namespace

Draft::Draft(const FileDescriptor& folder, const Path& target, mode_t mode, DraftWatcher& watcher)
    : folder_(folder), target_(target), watcher_(watcher) {
  if (!(CanNameNamelessFiles() && StartNameless(mode))) StartNamed(mode);
}

Draft::~Draft() {
  if (!committed_ && !name_.empty() && IsStillAt(file_, folder_, name_)) {
    unlinkat(folder_.get(), name_.c_str(), 0);
  }
}

void Draft::TakeAccessOf(const FileStatus& old_file, bool with_group) const {
  if (with_group) GiveToGroup(old_file.st_gid);
  std::ignore = fchmod(file_.get(), old_file.st_mode & kPermissionBits);
}

void Draft::GiveToGroup(gid_t group) const {
  std::ignore = fchown(file_.get(), static_cast<uid_t>(-1), group);
}

void Draft::ShareWithGroup(gid_t group, mode_t access) const {
  GiveToGroup(group);
  FileStatus status{};
  if (fstat(file_.get(), &status) != 0) return;
  std::ignore =
      fchmod(file_.get(), (status.st_mode & kPermissionBits & ~S_IRWXG) | (access & S_IRWXG));
}

void Draft::SetAccess(mode_t mode) const {
  if (fchmod(file_.get(), mode & kPermissionBits) != 0) {
    throw FileError(Step::kWrite, target_, errno);
  }
}

void Draft::NarrowAccessTo(mode_t most) const {
  FileStatus status{};
  if (fstat(file_.get(), &status) == 0 && (status.st_mode & kPermissionBits & ~most) != 0) {
    SetAccess(status.st_mode & most);
  }
}

void Draft::LetGroupWrite() const {
  FileStatus status{};
  if (fstat(file_.get(), &status) == 0 && (status.st_mode & S_IRGRP) != 0) {
    std::ignore = fchmod(file_.get(), (status.st_mode & kPermissionBits) | S_IWGRP);
  }
}

FileIdentity Draft::Commit(ByteView contents, const std::string& name, bool replace) {
  WriteAndFlush(file_, contents, target_);
  if (name_.empty()) NameNameless();
  if (before_each_rename) before_each_rename();
  watcher_.BeforeRename();
  const int moved = replace ? renameat(folder_.get(), name_.c_str(), folder_.get(), name.c_str())
                            : renameat2(folder_.get(), name_.c_str(), folder_.get(), name.c_str(),
                                        RENAME_NOREPLACE);
  if (moved != 0) throw FileError(Step::kWrite, target_, errno);
  committed_ = true;
  if (after_each_rename) after_each_rename();
  FlushFolder(folder_, target_);
  const FileIdentity written = IdentityOfStatus(StatusOf(file_, Step::kWrite, target_));
  if (!IsStillAt(written, folder_, name)) {
    throw FileError(Step::kWrite, target_, Refusal::kReplaced);
  }
  return written;
}

// False when the file system has no nameless files.
bool Draft::StartNameless(mode_t mode) {
  file_ = FileDescriptor(openat(folder_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
  if (!file_) {
    if (errno == EOPNOTSUPP || errno == EISDIR) return false;
    throw FileError(Step::kOpen, target_, errno);
  }
  LockDraft(file_);
  return true;
}

// Locked at once. A save elsewhere may take it for abandoned before the lock and remove it; then a
// new one is made.
void Draft::StartNamed(mode_t mode) {
  for (int attempt = 0; attempt < kMostNames; ++attempt) {
    watcher_.BeforeNaming();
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
      watcher_.AfterNaming();
      return;
    }
  }
  throw FileError(Step::kOpen, target_, EEXIST);
}

// A nameless draft is linked into the folder once it is whole and locked.
void Draft::NameNameless() {
  const std::string self = Format("/proc/self/fd/%d", file_.get());
  for (int attempt = 0; attempt < kMostNames; ++attempt) {
    watcher_.BeforeNaming();
    std::string name = NewDraftName(target_);
    if (linkat(AT_FDCWD, self.c_str(), folder_.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      name_ = std::move(name);
      watcher_.AfterNaming();
      return;
    }
    if (errno != EEXIST) throw FileError(Step::kWrite, target_, errno);
  }
  throw FileError(Step::kWrite, target_, EEXIST);
}

}  // namespace storage_detail

void ForceNamedDrafts(bool forced) { storage_detail::named_drafts_forced = forced; }

void CallBeforeEachRename(std::function<void()> call) {
  storage_detail::before_each_rename = std::move(call);
}

void CallAfterEachRename(std::function<void()> call) {
  storage_detail::after_each_rename = std::move(call);
}

}  // namespace dravex
