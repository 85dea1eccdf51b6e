#include "platform/storage/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <map>
#include <system_error>
#include <thread>
#include <utility>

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
void FlushFolderOf(const Path& file) {
  const Path folder = file.has_parent_path() ? file.parent_path() : ".";
  const FileDescriptor descriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (descriptor) fsync(descriptor.get());
}

// The new contents of a file until they take its place. Removed unless they did.
class Draft {
 public:
  Draft(const Path& target, mode_t mode) : target_(target) {
    for (int attempt = 0; !file_; ++attempt) {
      path_ = target.parent_path() / Format("%s%d-%d%s", kDraftStart, getpid(), attempt, kDraftEnd);
      const int descriptor = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (descriptor < 0 && errno != EEXIST) throw FileError(Step::kOpen, target, errno);
      file_ = FileDescriptor(descriptor);
    }
    // Held while the draft is written, so that no other save takes it for the draft of a killed
    // one. Where the file system has no locks, the draft's age has to tell.
    std::ignore = flock(file_.get(), LOCK_EX | LOCK_NB);
  }
  Draft(const Draft&) = delete;
  Draft& operator=(const Draft&) = delete;
  ~Draft() {
    if (!committed_) unlink(path_.c_str());
  }

  // Colleagues who share a file must still be able to use it. Not every file system allows this.
  void TakeAccessOf(const FileStatus& old_file) const {
    std::ignore = fchown(file_.get(), static_cast<uid_t>(-1), old_file.st_gid);
    fchmod(file_.get(), old_file.st_mode & kPermissionBits);
  }

  void Commit(ByteView contents) {
    WriteAndFlush(file_, contents, target_);
    if (rename(path_.c_str(), target_.c_str()) != 0) throw FileError(Step::kWrite, target_, errno);
    committed_ = true;
    FlushFolderOf(target_);
  }

 private:
  Path target_;
  Path path_;
  FileDescriptor file_;
  bool committed_ = false;
};

bool IsStillAt(const FileDescriptor& file, const Path& path) {
  FileStatus held{};
  FileStatus current{};
  return fstat(file.get(), &held) == 0 && stat(path.c_str(), &current) == 0 &&
         held.st_dev == current.st_dev && held.st_ino == current.st_ino;
}

// Where a write to `path` lands: the path itself, or the end of the chain of links in its place.
// The system follows links in a shared folder only when their owner is the user; here that holds in
// every folder, because any folder may be shared with a group.
Path FollowOwnLinks(const Path& path) {
  constexpr int kMostLinks = 40;  // As the system allows.
  Path target = path;
  for (int links = 0;; ++links) {
    FileStatus status{};
    if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return target;
    if (status.st_uid != geteuid()) {
      throw FileError(Step::kOpen, target, EACCES, "Is a symbolic link that another user owns");
    }
    if (links == kMostLinks) throw FileError(Step::kOpen, path, ELOOP);
    std::error_code error;
    const Path next = std::filesystem::read_symlink(target, error);
    if (error) throw FileError(Step::kOpen, target, error.value());
    target = target.parent_path() / next;
  }
}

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
bool IsAbandoned(const Path& draft, const FileStatus& status) {
  constexpr auto kAbandonedAfter = std::chrono::minutes(10);
  const FileDescriptor file(open(draft.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file) return false;
  if (flock(file.get(), LOCK_EX | LOCK_NB) == 0) return true;
  if (errno == EWOULDBLOCK || errno == EINTR) return false;
  return std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec) <
         std::chrono::system_clock::now() - kAbandonedAfter;
}

// A folder as it was just after this process last saved into it. Until it changes it holds no new
// draft, and a batch that saves one report after another into a folder of thousands of files need
// not read them all again for each.
struct FolderState {
  dev_t device = 0;
  ino_t inode = 0;
  timespec changed{};

  bool operator==(const FolderState& other) const {
    return device == other.device && inode == other.inode &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
  }
};

std::optional<FolderState> StateOf(const Path& folder) {
  FileStatus status{};
  if (stat(folder.c_str(), &status) != 0) return std::nullopt;
  return FolderState{status.st_dev, status.st_ino, status.st_mtim};
}

std::map<Path, FolderState>& FoldersAfterSaves() {
  static std::map<Path, FolderState> folders;
  return folders;
}

// A save that was killed leaves its draft behind. One is removed when this user wrote it, its
// process has gone and nobody writes it.
void RemoveAbandonedDrafts(const Path& folder) {
  const auto known = FoldersAfterSaves().find(folder);
  if (known != FoldersAfterSaves().end() && StateOf(folder) == known->second) return;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const Path& draft = entries->path();
    const std::optional<pid_t> writer = DraftWriter(draft.filename().native());
    FileStatus status{};
    if (!writer || *writer == getpid() || lstat(draft.c_str(), &status) != 0 ||
        !S_ISREG(status.st_mode) || status.st_uid != geteuid()) {
      continue;
    }
    if (kill(*writer, 0) != 0 && errno == ESRCH && IsAbandoned(draft, status)) {
      unlink(draft.c_str());
    }
  }
}

}  // namespace

FileError::FileError(Step step, const Path& path, int error_number)
    : FileError(step, path, error_number, std::generic_category().message(error_number)) {}

FileError::FileError(Step step, const Path& path, int error_number, std::string_view reason)
    : std::runtime_error(Format("%s: %s.", path, reason)),
      step_(step),
      error_number_(error_number),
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

InputFile::InputFile(const Path& path)
    : path_(path), file_(Open(path, O_RDONLY)), size_(StatusOfRegularFile(file_, path).st_size) {}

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

Bytes ReadFile(const Path& path) {
  const InputFile file(path);
  Bytes contents(file.Size());
  contents.resize(file.ReadAt(0, contents));
  return contents;
}

std::optional<Bytes> TryReadFile(const Path& path) {
  try {
    return ReadFile(path);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

std::optional<std::string> TryReadTextFile(const Path& path) {
  const std::optional<Bytes> contents = TryReadFile(path);
  if (!contents) return std::nullopt;
  return DecodeStoredText(AsChars(*contents));
}

std::string WithSystemReason(std::string_view text, const FileError& error) {
  return Format("%s\n%s", text, error.what());
}

std::string WithSystemReason(std::string_view text, const Path& path, std::string_view reason) {
  return WithSystemReason(text, FileError(FileError::Step::kWrite, path, 0, reason));
}

std::string UnwritableFileText(const Path& path, std::string_view reason) {
  const std::string text =
      Format("The file \"%s\" could not be created, opened, or written to.", path);
  return reason.empty() ? text : WithSystemReason(text, path, reason);
}

void ReplaceFile(const Path& path, ByteView contents, FileAccess access) {
  if (!path.has_filename()) throw FileError(Step::kOpen, path, path.empty() ? ENOENT : EISDIR);

  // A link that leads nowhere is replaced itself.
  Path target = FollowOwnLinks(path);
  if (!FileExists(target)) target = path;

  // Opening the old file refuses one that is read-only or no regular file, as a rename would not.
  std::optional<FileStatus> old_file;
  if (FileExists(target)) {
    old_file = StatusOfRegularFile(Open(target, O_WRONLY | O_NOFOLLOW), target);
  }

  const Path folder = target.has_parent_path() ? target.parent_path() : Path(".");
  RemoveAbandonedDrafts(folder);
  const bool owner_only = access == FileAccess::kOwnerOnly;
  Draft draft(target, owner_only ? kOwnerOnlyMode : kDefaultMode);
  if (old_file && !owner_only) draft.TakeAccessOf(*old_file);
  draft.Commit(contents);
  if (const std::optional<FolderState> state = StateOf(folder))
    FoldersAfterSaves()[folder] = *state;
}

void AppendToFile(const Path& path, ByteView contents) {
  const Path target = FollowOwnLinks(path);
  const FileDescriptor file = Open(target, O_WRONLY | O_APPEND | O_NOFOLLOW);
  const off_t old_size = StatusOfRegularFile(file, target).st_size;
  try {
    WriteAndFlush(file, contents, target);
  } catch (const FileError&) {
    std::ignore = ftruncate(file.get(), old_size);
    throw;
  }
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
