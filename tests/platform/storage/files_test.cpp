#include "platform/storage/files.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <thread>

#include "platform/text/numbers.h"
#include "support/faults.h"
#include "support/test_host.h"

namespace dravex {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;

// A second process that runs `work` until the test ends.
class Rival {
 public:
  template <class Work>
  explicit Rival(Work work) : pid_(fork()) {
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      work();
      _exit(0);
    }
  }
  Rival(const Rival&) = delete;
  Rival& operator=(const Rival&) = delete;
  ~Rival() { Stop(); }

  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(std::exchange(pid_, 0), nullptr, 0);
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_;
};

// A folder where saves are quick, since nothing waits for a disk; in the temporary folder where
// there is no such place.
class FolderInMemory {
 public:
  FolderInMemory() {
    std::string name =
        IsFolder("/dev/shm") ? "/dev/shm/dravex-test-XXXXXX" : "/tmp/dravex-test-XXXXXX";
    if (mkdtemp(name.data())) path_ = name;
  }
  FolderInMemory(const FolderInMemory&) = delete;
  FolderInMemory& operator=(const FolderInMemory&) = delete;
  // The rivals' last drafts may still come and go while they end.
  ~FolderInMemory() {
    std::error_code error;
    for (int attempt = 0; attempt < 100 && fs::remove_all(path_, error) == kFailed; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  Path operator/(const Path& name) const { return path_ / name; }

 private:
  static constexpr auto kFailed = static_cast<std::uintmax_t>(-1);

  Path path_;
};

std::set<std::string> NamesIn(const TemporaryFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    names.insert(entry.path().filename());
  }
  return names;
}

TEST(Files, AFailedWriteLeavesTheOldFileAndNothingElse) {
  const TemporaryFolder folder;
  const Path file = folder.Write("a", "old");
  const FileSizeLimit full_disk(10);
  EXPECT_THROW(ReplaceFile(file, Bytes(100)), FileError);
  EXPECT_THROW(AppendToFile(file, Bytes(100)), FileError);
  EXPECT_EQ(folder.Read("a"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1);
}

TEST(Files, ReplacingFollowsOwnLinksAndKeepsPermissions) {
  const TemporaryFolder folder;
  const Path file = folder.Write("sub/a", "old");
  fs::permissions(file, fs::perms(0660));
  fs::create_symlink("sub/a", folder / "link");
  fs::create_symlink(folder / "link", folder / "sub/link to link");
  ReplaceFile(folder / "sub/link to link", AsBytes("new"));
  AppendToFile(folder / "link", AsBytes("er"));
  EXPECT_EQ(folder.Read("sub/a"), "newer");
  EXPECT_TRUE(fs::is_symlink(folder / "link"));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0660));

  ReplaceFile(file, AsBytes("secret"), FileAccess::kOwnerOnly);
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
}

// In a folder that others may write to, anyone could put a link at the name of a coming save.
TEST(Files, ALinkThatAnotherUserOwnsIsNotFollowed) {
  const TemporaryFolder folder;
  fs::permissions(folder.path(), fs::perms(01777));
  const Path file = folder.Write("precious", "old");
  const bool planted = PlantForeignLink(file, folder / "planted");
  fs::create_symlink(folder / "planted", folder / "own");
  if (!planted) GTEST_SKIP() << kCannotPlantForeignLink;
  for (const char* name : {"planted", "own"}) {
    for (const auto& save : {+[](const Path& path) { ReplaceFile(path, AsBytes("new")); },
                             +[](const Path& path) { AppendToFile(path, AsBytes("new")); }}) {
      try {
        save(folder / name);
        ADD_FAILURE() << name;
      } catch (const FileError& error) {
        EXPECT_EQ(error.what(),
                  Format("%s: Is a symbolic link that another user owns.", folder / "planted"));
        EXPECT_EQ(error.error_number(), EACCES);
      }
    }
  }
  EXPECT_EQ(folder.Read("precious"), "old");
  EXPECT_TRUE(fs::is_symlink(folder / "planted"));
}

// A member of a shared folder swaps the link at a report's name, as fast as the system lets them,
// between one of the user's own and one of theirs that leads to a file of the user's elsewhere.
TEST(Files, ALinkSwappedWhileItIsCheckedIsNotFollowed) {
  const TemporaryFolder folder;
  const Path precious = folder.Write("precious", "old");
  fs::create_symlink(folder.Write("mine", ""), folder / "report");
  if (!PlantForeignLink(precious, folder / "planted")) GTEST_SKIP() << kCannotPlantForeignLink;
  const std::string report = folder / "report";
  const std::string planted = folder / "planted";
  Rival swapper([&] {
    for (;;) renameat2(AT_FDCWD, report.c_str(), AT_FDCWD, planted.c_str(), RENAME_EXCHANGE);
  });
  int refused = 0;
  for (int save = 0; save < 300 && folder.Read("precious") == "old"; ++save) {
    for (const auto& write : {+[](const Path& path) { ReplaceFile(path, AsBytes("new")); },
                              +[](const Path& path) { AppendToFile(path, AsBytes("er")); }}) {
      try {
        write(report);
      } catch (const FileError&) {
        ++refused;
      }
    }
  }
  swapper.Stop();
  EXPECT_EQ(folder.Read("precious"), "old");
  EXPECT_GT(refused, 0);
}

// The user's own folders are links of their own, or none; "dravex" in them is the program's.
TEST(Files, AFolderIsCreatedThroughOwnLinksOnly) {
  const TemporaryFolder folder;
  fs::create_directory(folder / "elsewhere");
  fs::create_symlink(folder / "elsewhere", folder / "own");
  CreateFolder(folder / "own");
  CreateFolder(folder / "new");
  EXPECT_TRUE(fs::is_symlink(folder / "own"));
  EXPECT_TRUE(IsFolder(folder / "new"));
  EXPECT_THROW(CreateFolder(folder.Write("file", "")), FileError);

  if (!PlantForeignLink(folder / "elsewhere", folder / "planted") ||
      !PlantForeignLink(folder / "nowhere", folder / "planted nowhere")) {
    GTEST_SKIP() << kCannotPlantForeignLink;
  }
  for (const char* name : {"planted", "planted nowhere"}) {
    EXPECT_EQ(FileErrorReason([&] { CreateFolder(folder / name); }), kForeignLinkReason) << name;
  }
  EXPECT_FALSE(FileExists(folder / "nowhere"));
}

// A killed save leaves its draft. Only drafts whose process cannot be running any more, and that
// nobody writes, go.
TEST(Files, ASaveRemovesTheDraftsOfKilledSaves) {
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);

  const TemporaryFolder folder;
  const auto draft = [&](const std::string& name) { return folder.Write(name, "draft"); };
  draft(Format(".dravex-%d-0.tmp", gone));
  draft(Format(".dravex-%d-12.tmp", gone));
  // Being written, perhaps by a save on another computer that shares the folder.
  const std::string held = Format(".dravex-%d-2.tmp", gone);
  const FileDescriptor writer(open(draft(held).c_str(), O_WRONLY | O_CLOEXEC));
  ASSERT_EQ(flock(writer.get(), LOCK_EX | LOCK_NB), 0);
  std::set<std::string> kept = {held,
                                Format(".dravex-%d-0.tmp", getpid()),  // This process's.
                                ".dravex-1-0.tmp",                     // Its process runs.
                                Format(".dravex-%d-1.tmp~", gone),
                                Format(".dravex-0%d-0.tmp", gone),
                                Format("dravex-%d-0.tmp", gone),
                                Format(".dravex-%d-x.tmp", gone),
                                "a"};
  for (const std::string& name : kept) {
    if (name != held) draft(name);
  }
  const std::string others = Format(".dravex-%d-3.tmp", gone);
  if (chown(draft(others).c_str(), kOtherUser, kOtherUser) == 0) {
    kept.insert(others);
  } else {
    fs::remove(folder / others);
  }

  const auto left = [&] {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      names.insert(entry.path().filename());
    }
    return names;
  };
  ReplaceFile(folder / "a", AsBytes("new"));
  EXPECT_EQ(left(), kept);

  // One killed after this process saved into the folder goes with the next save as well.
  draft(Format(".dravex-%d-4.tmp", gone));
  ReplaceFile(folder / "a", AsBytes("newer"));
  EXPECT_EQ(left(), kept);
}

// Another computer, or a process in another namespace, cannot see this process, only the locks
// it holds: it must never find a draft of this one before it is locked. Its own saves here all fail
// after looking for drafts to remove, so that it looks as often as it can.
TEST(Files, ADraftIsNeverSeenUnlocked) {
  constexpr int kRemovers = 4;
  constexpr int kSaves = 8000;
  const FolderInMemory folder;
  int started[2];
  ASSERT_EQ(pipe(started), 0);
  Rival elsewhere([&] {
    if (unshare(CLONE_NEWPID) != 0) _exit(1);
    const Rival namespace_start([&] {
      std::vector<std::unique_ptr<Rival>> removers;
      for (int remover = 0; remover < kRemovers; ++remover) {
        removers.push_back(std::make_unique<Rival>([&] {
          const FileSizeLimit full_disk(10);
          std::ignore = write(started[1], "x", 1);
          for (;;) {
            try {
              ReplaceFile(folder / "theirs", Bytes(100));
            } catch (const FileError&) {
            }
          }
        }));
      }
      pause();
    });
    pause();
  });
  close(started[1]);
  char byte = 0;
  if (read(started[0], &byte, 1) != 1) GTEST_SKIP() << "No process namespace of its own";
  close(started[0]);

  for (int save = 0; save < kSaves; ++save) {
    ASSERT_NO_THROW(ReplaceFile(folder / "mine", AsBytes(Format("%d", save)))) << save;
  }
}

// Where the file system has nameless files, a draft has no name until it is whole.
TEST(Files, ASaveKilledWhileItWritesLeavesNothingBehind) {
  const TemporaryFolder folder;
  int started[2];
  ASSERT_EQ(pipe(started), 0);
  Rival saver([&] {
    const Bytes contents(std::size_t{256} << 20);
    std::ignore = write(started[1], "x", 1);
    ReplaceFile(folder / "report", contents);
  });
  char byte = 0;
  ASSERT_EQ(read(started[0], &byte, 1), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  saver.Stop();
  EXPECT_EQ(NamesIn(folder), std::set<std::string>{});
}

// A draft being written when a save looks may be abandoned later, and one may appear while this
// process saves: neither changes the folder after this process's save, and both go with its next.
TEST(Files, ADraftAbandonedAfterASaveGoesWithTheNext) {
  const TemporaryFolder folder;
  ReplaceFile(folder / "a", AsBytes("known"));
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // Made as a killed save of another process left it, locked while the process lived.
  const auto leave_draft = [&](int wait_for) {
    char byte = 0;
    if (wait_for >= 0 && read(wait_for, &byte, 1) != 1) _exit(1);
    if (wait_for >= 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int draft = open((folder / Format(".dravex-%d-0.tmp", getpid())).c_str(),
                           O_WRONLY | O_CREAT | O_EXCL, 0600);
    flock(draft, LOCK_EX);
    std::ignore = write(ready[1], "x", 1);
    pause();
  };
  char byte = 0;
  {
    Rival writer([&] { leave_draft(-1); });
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ReplaceFile(folder / "a", AsBytes("while it is written"));
    EXPECT_EQ(NamesIn(folder).size(), 2U);
  }
  ReplaceFile(folder / "a", AsBytes("after"));
  EXPECT_EQ(NamesIn(folder), std::set<std::string>{"a"});

  int go[2];
  ASSERT_EQ(pipe(go), 0);
  {
    Rival writer([&] { leave_draft(go[0]); });
    // Long enough a write that the draft appears while it goes on.
    std::ignore = write(go[1], "x", 1);
    ReplaceFile(folder / "a", Bytes(64 << 20));
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
  }
  ReplaceFile(folder / "a", AsBytes("after"));
  EXPECT_EQ(NamesIn(folder), std::set<std::string>{"a"});
}

TEST(Files, OnlyRegularFilesAreReadOrReplaced) {
  const TemporaryFolder folder;
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  for (const Path& path : {folder / "pipe", folder.path(), Path()}) {
    EXPECT_FALSE(TryReadFile(path)) << path;
    EXPECT_THROW(ReplaceFile(path, AsBytes("x")), FileError) << path;
  }
}

TEST(Files, TemporaryFilesStayAndArePrivate) {
  const Path file = CreateTemporaryFile("DB");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
  fs::remove(file);
}

TEST(Files, ALockedFileIsInUse) {
  const TemporaryFolder folder;
  const Path file = folder.Write("a", "");
  {
    const FileLock lock(file);
    EXPECT_TRUE(IsFileInUse(file));
  }
  EXPECT_FALSE(IsFileInUse(file));
}

TEST(Files, PatternsIgnoreCase) {
  EXPECT_TRUE(MatchesPattern("s1.a.FCS", "*.fcs"));
  EXPECT_TRUE(MatchesPattern("noext", "*.*"));
  EXPECT_TRUE(MatchesPattern("abab1", "*ab?*"));
  EXPECT_FALSE(MatchesPattern("a.fcsx", "*.fcs"));
}

}  // namespace
}  // namespace dravex
