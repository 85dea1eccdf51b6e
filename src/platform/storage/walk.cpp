#include "platform/storage/walk.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "platform/storage/descriptor_steps.h"

namespace dravex::storage_detail {
namespace {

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

// One name walked, when the walk goes on with the names that are left (some of them perhaps a
// link's, or the same name again).
struct KeepWalking {};
// What one name of the walk came to: the walk goes on, or it has reached its end.
using WalkStep = std::variant<KeepWalking, NameInFolder>;

class Walk {
 public:
  Walk(const Path& path, int flags, Dangling dangling)
      : path_(path), flags_(flags), dangling_(dangling) {}

  NameInFolder Run() {
    if (!StartAtFolderWithoutLinks()) StartAt(path_);
    if (names_.empty()) names_.push_back(".");  // "/" or "." itself.
    for (;;) {
      const std::string name = std::move(names_.front());
      names_.pop_front();
      if (name == "..") {
        GoBack();
        if (names_.empty()) names_.push_back(".");  // The folder gone back to is the end.
        continue;
      }
      WalkStep step = names_.empty() ? OpenLastName(name) : EnterFolder(name);
      if (NameInFolder* end = std::get_if<NameInFolder>(&step)) return std::move(*end);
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
    FileDescriptor start(openat(AT_FDCWD, absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!start) throw FileError(Step::kOpen, path_, errno);
    entered_.clear();
    entered_.push_back(std::move(start));
    started_at_root_ = absolute;
    folder_path_ = absolute ? Path("/") : Path();
    std::deque<std::string> names = NamesOf(path);
    names_.insert(names_.begin(), names.begin(), names.end());
  }

  // Most paths have no link before their last name. The system walks to that folder in one step
  // where it can, refusing every link on the way (RESOLVE_NO_SYMLINKS), and gives the folder that
  // the walk name by name would have reached; a path with a link along it, or any failure, is
  // walked name by name, which then tells what is there. The system takes ".." to wherever the
  // folder before it stands at that moment, which another user may have moved meanwhile: a path
  // with ".." is walked name by name.
  bool StartAtFolderWithoutLinks() {
    std::deque<std::string> names = NamesOf(path_);
    if (names.size() < 2 || std::ranges::find(names, "..") != names.end()) return false;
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
    entered_.push_back(std::move(opened));
    started_in_one_step_ = true;
    folder_path_ = std::move(folder);
    names_.push_back(std::move(names.back()));
    return true;
  }

  Path Shown(const std::string& name) const { return folder_path_ / name; }

  // The folder that the walk is in.
  const FileDescriptor& Folder() const { return entered_.back(); }

  void Enter(FileDescriptor folder, const std::string& name) {
    entered_.push_back(std::move(folder));
    folder_path_ /= name;
  }

  // "..": back to the folder that the walk came through, wherever it stands now, as the system
  // would have given it at the moment it passed; "/.." is the root itself. Above the working
  // folder, where the walk came through nothing, it is the working folder's own.
  void GoBack() {
    if (entered_.size() > 1) {
      entered_.pop_back();
      folder_path_ = folder_path_.parent_path();
      return;
    }
    if (started_at_root_) return;
    if (started_in_one_step_) {
      // A link at the last name leads above the folder reached in one step: the walk starts again
      // name by name, so that it holds each folder it passes.
      names_.clear();
      link_at_name_.reset();
      links_ = 0;
      started_in_one_step_ = false;
      StartAt(path_);
      return;
    }
    FileDescriptor above(openat(Folder().get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!above) throw FileError(Step::kOpen, path_, errno);
    entered_.back() = std::move(above);
    folder_path_ /= "..";
  }

  // A name before the last: a folder to go into, or a link to follow.
  WalkStep EnterFolder(const std::string& name) {
    // A folder is opened as one at once; only what is not one is looked at more closely.
    FileDescriptor folder(
        openat(Folder().get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder) {
      Enter(std::move(folder), name);
      return KeepWalking{};
    }
    FileDescriptor next(openat(Folder().get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!next) {
      if (errno == ENOENT && EndsAtDanglingLink()) return std::move(*link_at_name_);
      throw FileError(Step::kOpen, path_, errno);
    }
    const FileStatus status = StatusOf(next, Step::kOpen, path_);
    if (S_ISDIR(status.st_mode)) {  // A link swapped for a folder between the two opens.
      Enter(std::move(next), name);
      return KeepWalking{};
    }
    if (S_ISLNK(status.st_mode)) return FollowLink(next, status, name, false);
    throw FileError(Step::kOpen, path_, ENOTDIR);
  }

  // The last name: the file itself, or a link to follow. It is opened as asked, and never through
  // a link in its place; what was refused as a link is looked at more closely.
  WalkStep OpenLastName(const std::string& name) {
    FileDescriptor file(
        openat(Folder().get(), name.c_str(), flags_ | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file) return TakeOpenedLastName(name, std::move(file));
    const int error = errno;
    if (error == ENOENT) return EndAtMissingName(name);
    // A link is refused as ELOOP, or as ENOTDIR where a folder is wanted.
    if (error != ELOOP && error != ENOTDIR) throw FileError(Step::kOpen, path_, error);
    return LookAtRefusedLastName(name, error);
  }

  // The last name opened as asked. Only a name opened as a path, and not as a folder, can be a link
  // itself; any other open refuses a link.
  WalkStep TakeOpenedLastName(const std::string& name, FileDescriptor file) {
    if ((flags_ & O_PATH) == 0 || (flags_ & O_DIRECTORY) != 0) return EndAt(name, std::move(file));
    const FileStatus status = StatusOf(file, Step::kOpen, path_);
    if (!S_ISLNK(status.st_mode)) return EndAt(name, std::move(file));
    return FollowLink(file, status, name, true);
  }

  // Nothing at the last name: the walk ends there, or at the link that led there when such a link
  // is to be replaced itself.
  WalkStep EndAtMissingName(const std::string& name) {
    if (EndsAtDanglingLink()) return std::move(*link_at_name_);
    return EndAt(name, FileDescriptor());
  }

  // The last name refused as a link (`refusal`, as the open said it): a link to follow, unless
  // something else took its place meanwhile.
  WalkStep LookAtRefusedLastName(const std::string& name, int refusal) {
    const FileDescriptor link(
        openat(Folder().get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!link) {
      if (errno != ENOENT) throw FileError(Step::kOpen, path_, errno);
      return RetryAfterSwap(name);
    }
    const FileStatus status = StatusOf(link, Step::kOpen, path_);
    if (S_ISLNK(status.st_mode)) return FollowLink(link, status, name, true);
    if (refusal == ENOTDIR) throw FileError(Step::kOpen, path_, refusal);
    return RetryAfterSwap(name);
  }

  // Something else took the link's place between the two looks: look again.
  KeepWalking RetryAfterSwap(const std::string& name) {
    if (++retries_ > kMostRetries) throw FileError(Step::kOpen, path_, EAGAIN);
    names_.push_front(name);
    return {};
  }

  // Goes on at the link's target, which is read from the descriptor that was checked.
  KeepWalking FollowLink(const FileDescriptor& link, const FileStatus& status,
                         const std::string& name, bool at_last_name) {
    if (!MayBeFollowed(status)) throw FileError(Step::kOpen, Shown(name), Refusal::kForeignLink);
    if (++links_ > kMostLinks) throw FileError(Step::kOpen, path_, ELOOP);
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlinkat(link.get(), "", target.data(), target.size());
    if (length < 0) throw FileError(Step::kOpen, path_, errno);
    if (length == std::ssize(target)) throw FileError(Step::kOpen, path_, ENAMETOOLONG);
    target.resize(length);
    if (at_last_name && !link_at_name_) {
      link_at_name_ = NameInFolder{Duplicate(Folder(), Shown(name)), name, Shown(name)};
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
    return {};
  }

  // Whether the walk, having found nothing, ends at the link that led there.
  bool EndsAtDanglingLink() const { return link_at_name_ && dangling_ == Dangling::kReplaced; }

  // The walk's end: the name in the folder reached, which is handed over with it.
  NameInFolder EndAt(const std::string& name, FileDescriptor file) {
    return NameInFolder{std::move(entered_.back()), name, Shown(name), std::move(file)};
  }

  const Path path_;
  const int flags_;
  const Dangling dangling_;
  // The folders entered, each after the one it was entered from; the last is the walk's folder.
  std::vector<FileDescriptor> entered_;
  bool started_at_root_ = false;
  bool started_in_one_step_ = false;  // At the folder that the system walked to.
  Path folder_path_;
  std::deque<std::string> names_;  // Still to walk.
  int links_ = 0;
  int retries_ = 0;
  // The first link met at the last name, for a link that leads nowhere.
  std::optional<NameInFolder> link_at_name_;
};

}  // namespace

NameInFolder OpenFollowingOwnLinks(const Path& path, int flags, Dangling dangling) {
  if (path.empty()) throw FileError(Step::kOpen, path, ENOENT);
  return Walk(path, flags, dangling).Run();
}

NameInFolder ReachFolderOfName(const Path& path) {
  const Path folder = path.has_parent_path() ? path.parent_path() : Path(".");
  NameInFolder reached = OpenFollowingOwnLinks(folder, O_PATH | O_DIRECTORY, Dangling::kFollowed);
  if (!reached.file) throw FileError(Step::kOpen, reached.path, ENOENT);
  return NameInFolder{std::move(reached.file), path.filename().string(), path};
}

}  // namespace dravex::storage_detail
