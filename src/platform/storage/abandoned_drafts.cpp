#include "platform/storage/abandoned_drafts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/text.h"

namespace dravex::storage_detail {
namespace {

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

// How far this process has read a folder for drafts, a part with each save. A pass goes from the
// folder's beginning to its end, and counts only when every read of it found the folder as this
// process had left it.
class FolderPass {
 public:
  // A pass went through the whole folder, and nobody changed it since: nothing new is in it.
  bool IsReadThrough() const { return stage_ == Stage::kReadThrough; }
  // Where the next read goes on: 0, the folder's beginning, or where the last read stopped.
  long NextEntry() const { return IsUnderWay() ? next_entry_ : 0; }

  // Someone else changed the folder since this process left it: a pass through it no longer
  // counts, and the pass under way is spoiled.
  void FoundChanged() {
    if (stage_ == Stage::kReadThrough) stage_ = Stage::kAtBeginning;
    if (stage_ == Stage::kUnchangedSoFar) stage_ = Stage::kChangedDuring;
  }
  // The folder no longer knows the position: a new pass from its beginning.
  void StartOver() { stage_ = Stage::kAtBeginning; }
  // A read stopped before the entry at `next`, or at the folder's end when it is 0.
  void StoppedAt(long next) {
    const bool unchanged = stage_ != Stage::kChangedDuring;
    if (next == 0) {
      stage_ = unchanged ? Stage::kReadThrough : Stage::kAtBeginning;
    } else {
      stage_ = unchanged ? Stage::kUnchangedSoFar : Stage::kChangedDuring;
      next_entry_ = next;
    }
  }
  // This process removed drafts from the folder: it has to be read through again.
  void RemovedDrafts() {
    if (stage_ == Stage::kReadThrough) stage_ = Stage::kAtBeginning;
  }

 private:
  enum class Stage {
    kAtBeginning,     // The next read starts a pass.
    kUnchangedSoFar,  // A pass under way, and the folder as this process left it at each read.
    kChangedDuring,   // A pass under way that someone else's change spoiled.
    kReadThrough,     // A pass went through the whole folder unchanged.
  };

  bool IsUnderWay() const {
    return stage_ == Stage::kUnchangedSoFar || stage_ == Stage::kChangedDuring;
  }

  Stage stage_ = Stage::kAtBeginning;
  long next_entry_ = 0;  // Where the last read stopped, while a pass is under way.
};

// A folder as it was just after this process last saved into it, when nobody else changed it
// during that save. Until it changes it holds no new draft, and a batch that saves one report
// after another into a folder of thousands of files need not read them all again for each, once
// the reads of the saves before have gone through the whole of it. The drafts that others were
// writing then are looked at again with every save, since their writers may die without changing
// the folder. A folder new to the process is read from its beginning.
struct KnownFolder {
  std::optional<FolderState> state;
  std::vector<std::string> drafts_being_written;
  FolderPass pass;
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

}  // namespace

void DraftCleanup::RemoveAbandonedDrafts() {
  before_ = StateOf(folder_);
  if (!before_) return;
  const FolderState key = *before_;
  KnownFolder known = KnownFolders::Get().Take(key);
  std::vector<std::string> names = std::move(known.drafts_being_written);
  if (known.state != before_) known.pass.FoundChanged();
  if (!known.pass.IsReadThrough()) {
    std::optional<DraftNames> listed = DraftNamesIn(folder_, known.pass.NextEntry());
    // A position that the folder no longer knows: its beginning then.
    if (!listed && known.pass.NextEntry() != 0) {
      known.pass.StartOver();
      listed = DraftNamesIn(folder_, 0);
    }
    if (!listed) {
      before_.reset();
      return;
    }
    known.pass.StoppedAt(listed->next);
    for (std::string& name : listed->names) {
      if (std::ranges::find(names, name) == names.end()) names.push_back(std::move(name));
    }
  }
  KnownFolder after{.pass = known.pass};
  for (const std::string& name : names) {
    switch (RemoveIfAbandoned(folder_, name)) {
      case DraftFound::kRemoved:
        before_.reset();
        break;
      case DraftFound::kBeingWritten:
        after.drafts_being_written.push_back(name);
        break;
      case DraftFound::kNone:
        break;
    }
  }
  if (!before_) after.pass.RemovedDrafts();
  KnownFolders::Get().Put(key, std::move(after));
}

void DraftCleanup::RememberFolder() {
  const std::optional<FolderState> after = StateOf(folder_);
  if (!after || !before_ || before_ != before_naming_ || !FolderKeptWhileNamed() ||
      MayChangeUnseen(after->changed)) {
    return;
  }
  KnownFolders::Get().Remember(*after);
}

void DraftCleanup::BeforeNaming() { before_naming_ = StateOf(folder_); }

void DraftCleanup::AfterNaming() {
  after_naming_ = StateOf(folder_);
  after_naming_may_hide_a_change_ = !after_naming_ || MayChangeUnseen(after_naming_->changed);
}

void DraftCleanup::BeforeRename() { before_rename_ = StateOf(folder_); }

bool DraftCleanup::FolderKeptWhileNamed() const {
  return after_naming_ && !after_naming_may_hide_a_change_ && after_naming_ == before_rename_;
}

}  // namespace dravex::storage_detail
