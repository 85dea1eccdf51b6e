#include "platform/storage/files.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "platform/text/numbers.h"
#include "support/faults.h"
#include "support/other_user.h"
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

// Every test runs both ways a draft is made: nameless until it is whole, and named at once, as on
// file systems without nameless files or without /proc.
enum class DraftWay { kNameless, kNamed };

class Files : public testing::TestWithParam<DraftWay> {
 protected:
  void SetUp() override { ForceNamedDrafts(GetParam() == DraftWay::kNamed); }
  void TearDown() override { ForceNamedDrafts(false); }
  bool named() const { return GetParam() == DraftWay::kNamed; }
};

INSTANTIATE_TEST_SUITE_P(Drafts, Files, testing::Values(DraftWay::kNameless, DraftWay::kNamed),
                         [](const testing::TestParamInfo<DraftWay>& way) {
                           return way.param == DraftWay::kNamed ? "Named" : "Nameless";
                         });

std::set<std::string> NamesIn(const TemporaryFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    names.insert(entry.path().filename());
  }
  return names;
}

TEST_P(Files, AFailedWriteLeavesTheOldFileAndNothingElse) {
  const TemporaryFolder folder;
  const Path file = folder.Write("a", "old");
  UpdatableFile in_place(file, IfMissing::kFail);
  const FileSizeLimit full_disk(10);
  EXPECT_THROW(ReplaceFile(file, Bytes(100)), FileError);
  EXPECT_THROW(AppendToFile(file, Bytes(100)), FileError);
  EXPECT_THROW(in_place.Append(Bytes(100)), FileError);
  EXPECT_EQ(folder.Read("a"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1);
}

// A flush to the disk that fails is a failed save, told with the system's reason. The file's own
// flush comes before the rename and leaves the old file whole; the folder's comes after it, and
// leaves the new file at the name, which a crash could still take back.
TEST_P(Files, AFailedFlushToTheDiskIsAFailedSave) {
  const TemporaryFolder folder;
  const Path file = folder / "a";
  struct Save {
    const char* name;
    FailingFlush failing;
    std::function<void()> save;
    std::string left;
  };
  const std::vector<Save> saves = {
      {"replace", FailingFlush::kOfFiles, [&] { ReplaceFile(file, AsBytes("new")); }, "old"},
      {"create", FailingFlush::kOfFiles, [&] { CreateNewFile(folder / "b", AsBytes("new")); },
       "old"},
      {"append", FailingFlush::kOfFiles, [&] { AppendToFile(file, AsBytes("er")); }, "old"},
      {"append in place", FailingFlush::kOfFiles,
       [&] { UpdatableFile(file, IfMissing::kFail).Append(AsBytes("er")); }, "old"},
      {"replace", FailingFlush::kOfFolders, [&] { ReplaceFile(file, AsBytes("new")); }, "new"},
      {"copy", FailingFlush::kOfFolders, [&] { CopyFile(folder.Write("c", "new"), file); }, "new"},
  };
  for (const Save& save : saves) {
    folder.Write("a", "old");
    fs::remove(folder / "c");
    const std::optional<std::string> reason = ReasonWhenFlushesFail(save.failing, save.save);
    if (!reason) GTEST_SKIP() << kCannotFailFlushes;
    const char* flushed = save.failing == FailingFlush::kOfFiles ? "file" : "folder";
    EXPECT_EQ(*reason, std::generic_category().message(EIO)) << save.name << ", " << flushed;
    EXPECT_EQ(folder.Read("a"), save.left) << save.name << ", " << flushed;
    EXPECT_FALSE(FileExists(folder / "b")) << save.name << ", " << flushed;
    fs::remove(folder / "c");
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"a"}) << save.name << ", " << flushed;
  }
}

TEST_P(Files, ReplacingFollowsOwnLinksAndKeepsPermissions) {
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
TEST_P(Files, ALinkThatAnotherUserOwnsIsNotFollowed) {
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
TEST_P(Files, ALinkSwappedWhileItIsCheckedIsNotFollowed) {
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
TEST_P(Files, AFolderIsCreatedThroughOwnLinksOnly) {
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

// A killed save leaves its draft. Where locks work, a draft whose lock is free has no writer,
// wherever that writer ran; only the user's own drafts go.
TEST_P(Files, ASaveRemovesTheDraftsOfKilledSaves) {
  const TemporaryFolder folder;
  const auto draft = [&](const std::string& name) { return folder.Write(name, "draft"); };
  draft(".dravex-0123456789abcdef.tmp");
  draft(".dravex-1-0.tmp");  // Of an earlier version, whose process number says nothing here.
  draft(Format(".dravex-%d-12.tmp", getpid()));
  // Being written, perhaps by a save on another computer that shares the folder.
  const std::string held = ".dravex-00000000000000aa.tmp";
  const FileDescriptor writer(open(draft(held).c_str(), O_WRONLY | O_CLOEXEC));
  ASSERT_EQ(flock(writer.get(), LOCK_EX | LOCK_NB), 0);
  std::set<std::string> kept = {held, ".dravex-1-1.tmp~", "dravex-1-0.tmp", ".dravex-X.tmp", "a"};
  for (const std::string& name : kept) {
    if (name != held) draft(name);
  }
  const std::string others = ".dravex-2-3.tmp";
  if (chown(draft(others).c_str(), kOtherUser, kOtherUser) == 0) {
    kept.insert(others);
  } else {
    fs::remove(folder / others);
  }

  ReplaceFile(folder / "a", AsBytes("new"));
  EXPECT_EQ(NamesIn(folder), kept);

  // One killed after this process saved into the folder goes with the next save as well.
  draft(".dravex-4-4.tmp");
  ReplaceFile(folder / "a", AsBytes("newer"));
  EXPECT_EQ(NamesIn(folder), kept);
}

// Another computer, or a process in another namespace, cannot see this process, only the locks
// it holds: it must never find a draft of this one before it is locked. Its own saves here all fail
// after looking for drafts to remove, so that it looks as often as it can.
TEST_P(Files, ADraftIsNeverSeenUnlocked) {
  constexpr int kRemovers = 4;
  constexpr std::chrono::seconds kMostStressTime(4);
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

  // The removers spin, so a loaded machine gives the saves less time: they stop at a deadline
  // rather than keep the file tests waiting.
  const auto deadline = std::chrono::steady_clock::now() + kMostStressTime;
  for (int save = 0; save < kSaves && std::chrono::steady_clock::now() < deadline; ++save) {
    ASSERT_NO_THROW(ReplaceFile(folder / "mine", AsBytes(Format("%d", save)))) << save;
  }
}

// Where the file system has nameless files, a draft has no name until it is whole; elsewhere the
// next save removes it.
TEST_P(Files, ASaveKilledWhileItWritesLeavesNothingBehind) {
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
  if (named()) {
    EXPECT_EQ(NamesIn(folder).size(), 1U);
    ReplaceFile(folder / "report", AsBytes("whole"));
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"report"});
  } else {
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{});
  }
}

// A draft being written when a save looks may be abandoned later, and one may appear while this
// process saves: neither changes the folder after this process's save, and both go with its next.
TEST_P(Files, ADraftAbandonedAfterASaveGoesWithTheNext) {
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
    // The draft appears while the save goes on: after the save looked at the folder, before its
    // own draft takes the file's place.
    CallBeforeEachRename([&] {
      std::ignore = write(go[1], "x", 1);
      ASSERT_EQ(read(ready[0], &byte, 1), 1);
    });
    ReplaceFile(folder / "a", AsBytes("while the other draft appears"));
    CallBeforeEachRename({});
    EXPECT_EQ(NamesIn(folder).size(), 2U);
  }
  ReplaceFile(folder / "a", AsBytes("after"));
  EXPECT_EQ(NamesIn(folder), std::set<std::string>{"a"});
}

// A folder of thousands of files that changes before every save is read a part with each save,
// each going on where the last one stopped, so that the user's drafts of killed saves anywhere in
// it still go within a few saves.
TEST_P(Files, DraftsAnywhereInALargeFolderGoWithinAFewSaves) {
  constexpr int kFiles = 20'000;
  constexpr int kDrafts = 8;  // Spread over the folder's order, which the file system chooses.
  const FolderInMemory folder;
  for (int file = 0; file < kFiles; ++file) {
    close(open((folder / Format("s%d.fcs", file)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
  }
  for (int draft = 0; draft < kDrafts; ++draft) {
    const int made = open((folder / Format(".dravex-%016x.tmp", draft)).c_str(),
                          O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    close(made);
  }
  const auto drafts_left = [&] {
    int left = 0;
    for (int draft = 0; draft < kDrafts; ++draft) {
      left += FileExists(folder / Format(".dravex-%016x.tmp", draft)) ? 1 : 0;
    }
    return left;
  };
  int saves = 0;
  for (; drafts_left() > 0 && saves < 100; ++saves) {
    close(open((folder / "touched").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    unlink((folder / "touched").c_str());
    ReplaceFile(folder / "a", AsBytes(Format("%d", saves)));
  }
  EXPECT_EQ(drafts_left(), 0);
  EXPECT_LE(saves, kFiles / 4096 + 2);
  EXPECT_TRUE(FileExists(folder / "s0.fcs"));
}

// A pipe or a device could block a read for ever or never end, a folder is no file.
TEST_P(Files, OnlyRegularFilesAreReadOrReplaced) {
  const TemporaryFolder folder;
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  const FileDescriptor socket_file(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_name = folder / "socket";
  ASSERT_LT(socket_name.size(), sizeof address.sun_path);
  socket_name.copy(address.sun_path, socket_name.size());
  ASSERT_EQ(bind(socket_file.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address),
            0);
  const auto start = std::chrono::steady_clock::now();
  for (const Path& path : {folder / "pipe", folder / "socket", Path("/dev/zero"), folder.path()}) {
    EXPECT_THROW(InputFile{path}, FileError) << path;
    EXPECT_THROW(UpdatableFile(path, IfMissing::kFail), FileError) << path;
    EXPECT_FALSE(TryReadFile(path)) << path;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  for (const Path& path : {folder / "pipe", folder / "socket", folder.path(), Path()}) {
    EXPECT_THROW(ReplaceFile(path, AsBytes("x")), FileError) << path;
  }
  EXPECT_FALSE(TryReadFile(Path()));
}

TEST_P(Files, TemporaryFilesStayAndArePrivate) {
  const Path file = CreateTemporaryFile("DB");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
  fs::remove(file);
}

TEST_P(Files, ALockedFileIsInUse) {
  const TemporaryFolder folder;
  const Path file = folder.Write("a", "");
  {
    const FileLock lock(file);
    EXPECT_TRUE(IsFileInUse(file));
  }
  EXPECT_FALSE(IsFileInUse(file));
}

// A shared folder (0777) beside a private one (0700) whose file (0600) nobody else may read.
class SharedFolder {
 public:
  SharedFolder() {
    ShareWithEveryone(folder_.path());
    fs::create_directory(folder_ / "shared");
    fs::permissions(folder_ / "shared", fs::perms(0777));
    fs::create_directory(folder_ / "private");
    fs::permissions(folder_ / "private", fs::perms(0700));
    fs::permissions(folder_.Write("private/secret", "secret"), fs::perms(0600));
  }
  Path operator/(const Path& name) const { return folder_ / name; }
  std::string Read(const Path& name) const { return folder_.Read(name); }
  const TemporaryFolder& folder() const { return folder_; }

 private:
  TemporaryFolder folder_;
};

Refusal RefusalOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const FileError& error) {
    return error.refusal();
  }
  return Refusal::kNone;
}

// Another user puts a file of theirs at the report's name the moment after the save's rename: the
// save does not answer true for a name that holds another file, and leaves theirs alone.
TEST_P(Files, ASaveIsTrueOnlyWhenItsNameHoldsTheFileWritten) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  const SharedFolder folder;
  const std::string report = folder / "shared/x.dvx";
  const std::string theirs = folder / "shared/theirs";
  int go[2];
  int done[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(done), 0);
  OtherUserProcess layer([&] {
    const int file = open(theirs.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    char byte = 0;
    if (file < 0 || write(file, "theirs", 6) != 6 || close(file) != 0 ||
        read(go[0], &byte, 1) != 1 || rename(theirs.c_str(), report.c_str()) != 0) {
      return 1;
    }
    std::ignore = write(done[1], "x", 1);
    return 0;
  });
  CallAfterEachRename([&] {
    char byte = 0;
    std::ignore = write(go[1], "x", 1);
    std::ignore = read(done[0], &byte, 1);
  });
  EXPECT_EQ(RefusalOf([&] { ReplaceFile(report, AsBytes("mine")); }), Refusal::kReplaced);
  CallAfterEachRename({});
  EXPECT_EQ(layer.Wait(), 0);
  EXPECT_EQ(folder.Read("shared/x.dvx"), "theirs");
}

// Another user's link at a folder along the path leads nowhere, for every way to a file: no read
// takes a private file's bytes through it, and no write lands behind it.
TEST_P(Files, ALinkAlongThePathIsFollowedOnlyWhenItIsTheUsersOwn) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  const SharedFolder folder;
  const std::string private_folder = folder / "private";
  const std::string planted = folder / "shared/sub";
  ASSERT_TRUE(AsOtherUser([&] { return symlink(private_folder.c_str(), planted.c_str()); }));
  fs::create_symlink(folder / "private", folder / "shared/own");

  const Path through = folder / "shared/sub/secret";
  const Path beside = folder / "shared/sub/new";
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"ReadFile", [&] { ReadFile(through); }},
      {"InputFile", [&] { InputFile{through}; }},
      {"ReplaceFile", [&] { ReplaceFile(through, AsBytes("x")); }},
      {"CreateNewFile", [&] { CreateNewFile(beside, AsBytes("x")); }},
      {"CopyFile from", [&] { CopyFile(through, folder / "shared/copy"); }},
      {"CopyFile to", [&] { CopyFile(folder / "private/secret", beside); }},
      {"AppendToFile", [&] { AppendToFile(through, AsBytes("x")); }},
      {"UpdatableFile", [&] { UpdatableFile(beside, IfMissing::kCreate); }},
      {"RemoveFile", [&] { RemoveFile(through); }},
      {"IdentityOf", [&] { IdentityOf(through); }},
      {"CreateFolder", [&] { CreateFolder(folder / "shared/sub/folder"); }},
      {"FileLock", [&] { FileLock{through}; }},
  };
  for (const auto& [name, step] : steps) {
    EXPECT_EQ(RefusalOf(step), Refusal::kForeignLink) << name;
  }
  EXPECT_EQ(folder.Read("private/secret"), "secret");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "private"), {}), 1);
  EXPECT_FALSE(FileExists(folder / "shared/copy"));

  // The user's own link goes where the user meant.
  ReplaceFile(folder / "shared/own/mine", AsBytes("mine"));
  EXPECT_EQ(folder.Read("private/mine"), "mine");
}

// The other user swaps the report folder for their link to the private folder and back, as fast as
// the system lets them, while the user saves and reads the report there.
TEST_P(Files, AFolderSwappedForALinkDuringSavesLeadsNowhere) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  const SharedFolder folder;
  fs::create_directory(folder / "shared/sub");
  folder.folder().Write("shared/sub/x.dvx", "report");
  fs::permissions(folder.folder().Write("private/x.dvx", "private"), fs::perms(0600));
  const std::string sub = folder / "shared/sub";
  const std::string decoy = folder / "shared/decoy";
  const std::string private_folder = folder / "private";
  OtherUserProcess swapper([&] {
    if (symlink(private_folder.c_str(), decoy.c_str()) != 0) return 1;
    for (;;) renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, decoy.c_str(), RENAME_EXCHANGE);
  });
  int refused = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
  for (int save = 0; std::chrono::steady_clock::now() < until; ++save) {
    try {
      ReplaceFile(folder / "shared/sub/x.dvx", AsBytes(Format("save %d", save)));
      const Bytes read = ReadFile(folder / "shared/sub/x.dvx");
      EXPECT_NE(AsChars(read), "private");
    } catch (const FileError& error) {
      ++refused;
    }
  }
  swapper.Stop();
  EXPECT_EQ(folder.Read("private/x.dvx"), "private");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "private"), {}), 2);
  EXPECT_GT(refused, 0);
}

// With nobody moving anything, ".." leads where the system would take it: back along the names
// walked, those of a link's target among them, and at the root to the root itself.
TEST_P(Files, GoingBackLeadsWhereTheSystemWould) {
  const TemporaryFolder folder;
  folder.Write("a/c/file", "");
  fs::create_directory(folder / "a/b");
  fs::create_directory_symlink("../c", folder / "a/b/to c");
  fs::create_directory_symlink(folder / "a/b/..", folder / "up from b");
  const std::string from_root = Format("/../..%s", folder.path());
  for (const Path& path :
       {folder / "a/b/../c/file", folder / "a/b/to c/file", folder / "a/b/to c",
        folder / "a/b/to c/..", folder / "up from b/c/../c/file", Path(from_root) / "a/c/file",
        folder / "a/b/../../a/b/..", Path("/..")}) {
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0) << path;
    EXPECT_EQ(IdentityOf(path), (FileIdentity{status.st_dev, status.st_ino})) << path;
  }
  EXPECT_EQ(FileErrorReason([&] { IdentityOf(folder / "a/c/file/.."); }),
            std::generic_category().message(ENOTDIR));
}

// The report folder is "shared/sub/..", and `sub` is another user's folder, which they exchange, as
// fast as the system lets them, with one inside a folder of their own: ".." leads back to the
// folder that the walk came through, wherever `sub` stands when the walk passes it. Both where the
// path has no link, and where the user's own link along it makes the walk go name by name.
TEST_P(Files, GoingBackFromAFolderThatIsMovedLeadsWhereTheWalkCameFrom) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  constexpr int kSaves = 200;
  constexpr int kLooks = 3'000;
  const SharedFolder folder;
  const std::string sub = folder / "shared/sub";
  const std::string theirs = folder / "theirs";
  const std::string inner = folder / "theirs/inner";
  ASSERT_TRUE(AsOtherUser([&] {
    const bool made = mkdir(sub.c_str(), 0755) == 0 && mkdir(theirs.c_str(), 0700) == 0 &&
                      mkdir(inner.c_str(), 0755) == 0;
    return made && close(open((theirs + "/probe").c_str(), O_WRONLY | O_CREAT, 0644)) == 0 ? 0 : 1;
  }));
  fs::create_directory_symlink(folder / "shared", folder / "own way");
  const auto reports_in = [&](const Path& at) {
    int reports = 0;
    for (const auto& entry : fs::recursive_directory_iterator(at)) {
      reports += entry.path().extension() == ".dvx" ? 1 : 0;
    }
    return reports;
  };
  for (const char* way : {"shared", "own way"}) {
    OtherUserProcess exchanger([&]() -> int {
      for (;;) renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, inner.c_str(), RENAME_EXCHANGE);
    });
    int answered = 0;
    for (int save = 0; save < kSaves; ++save) {
      try {
        ReplaceFile(folder / way / "sub/.." / Format("r%d.dvx", save), AsBytes("report"));
        ++answered;
      } catch (const FileError&) {
      }
    }
    // A look costs far less than a save, and meets many more moments of the exchange.
    const FileIdentity probe = *IdentityOf(folder.folder().Write("shared/probe", ""));
    int looked_astray = 0;
    for (int look = 0; look < kLooks; ++look) {
      looked_astray += IdentityOf(folder / way / "sub/../probe") == probe ? 0 : 1;
    }
    exchanger.Stop();
    EXPECT_EQ(looked_astray, 0) << way << ": of " << kLooks << " looks";
    const int astray = reports_in(theirs);
    EXPECT_EQ(astray, 0) << way << ": of " << kSaves << " saves";
    EXPECT_EQ(answered, kSaves) << way;
    EXPECT_EQ(reports_in(folder / "shared"), answered - astray) << way;
    for (const Path& at : {Path(theirs), folder / "shared"}) {
      for (const auto& entry : fs::recursive_directory_iterator(at)) {
        if (entry.path().extension() == ".dvx") fs::remove(entry.path());
      }
    }
  }
}

// `c.dvx -> sub/` and `-> sub` are one link to a folder, refused as a folder; a link of the user's
// own that leads nowhere, to a missing file or into a missing folder, is replaced itself.
TEST_P(Files, OwnLinksAreFollowedAsPromised) {
  const TemporaryFolder folder;
  fs::create_directory(folder / "sub");
  fs::create_symlink("sub/", folder / "slash.dvx");
  fs::create_symlink("sub", folder / "plain.dvx");
  for (const char* name : {"slash.dvx", "plain.dvx"}) {
    EXPECT_EQ(FileErrorReason([&] { ReplaceFile(folder / name, AsBytes("x")); }),
              std::generic_category().message(EISDIR))
        << name;
    EXPECT_TRUE(fs::is_symlink(folder / name)) << name;
  }
  fs::create_symlink("missing/x.dvx", folder / "into missing.dvx");
  fs::create_symlink("nothing.dvx", folder / "dangling.dvx");
  for (const char* name : {"into missing.dvx", "dangling.dvx"}) {
    EXPECT_EQ(FileErrorReason([&] { CreateNewFile(folder / name, AsBytes("x")); }),
              std::generic_category().message(EEXIST))
        << name;
    ReplaceFile(folder / name, AsBytes("new"));
    EXPECT_FALSE(fs::is_symlink(folder / name)) << name;
    EXPECT_EQ(folder.Read(name), "new");
  }
  EXPECT_FALSE(FileExists(folder / "missing") || FileExists(folder / "nothing.dvx"));
}

// Another user's wide-open file at a save's name or a copy's name gives the result none of its
// access; a file of the user's own keeps its own, and a copy is never wider than its source.
TEST_P(Files, AccessIsTheUsersOwn) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  const SharedFolder folder;
  const std::string theirs = folder / "shared/theirs.dvx";
  const std::string their_copy = folder / "shared/copy.dvx";
  ASSERT_TRUE(AsOtherUser([&] {
    for (const std::string& name : {theirs, their_copy}) {
      const int file = open(name.c_str(), O_WRONLY | O_CREAT, 0666);
      if (file < 0 || fchmod(file, 0666) != 0) return 1;
      close(file);
    }
    return 0;
  }));
  const mode_t old_mask = umask(077);
  ReplaceFile(theirs, AsBytes("report"));
  umask(022);
  CopyFile(folder / "private/secret", their_copy);
  CopyFile(folder / "private/secret", folder / "shared/new copy.dvx", IfExists::kFail);
  const Path own = folder.folder().Write("shared/own.dvx", "");
  fs::permissions(own, fs::perms(0640));
  ReplaceFile(own, AsBytes("own"));
  umask(old_mask);

  const auto access = [](const Path& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return std::pair(status.st_uid, status.st_mode & 0777);
  };
  EXPECT_EQ(access(theirs), std::pair(geteuid(), mode_t{0600}));
  EXPECT_EQ(access(their_copy), std::pair(geteuid(), mode_t{0600}));
  EXPECT_EQ(access(folder / "shared/new copy.dvx"), std::pair(geteuid(), mode_t{0600}));
  EXPECT_EQ(access(own), std::pair(geteuid(), mode_t{0640}));
}

// The other user lays files at every name a draft used to get, and keeps laying them: each save
// leaves its own bytes at the name, and a new file is created only where nothing is.
TEST_P(Files, AFileLaidAtADraftsNameIsNeverTakenForTheDraft) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  const SharedFolder folder;
  const std::string shared = folder / "shared";
  const pid_t saver = getpid();
  OtherUserProcess layer([&]() -> int {
    for (int round = 0;; ++round) {
      for (int attempt = 0; attempt < 50; ++attempt) {
        const std::string name = Format("%s/.dravex-%d-%d.tmp", shared, saver, attempt);
        const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (file >= 0) {
          std::ignore = write(file, "theirs", 6);
          close(file);
        }
      }
    }
  });
  for (int save = 0; save < 100; ++save) {
    const std::string mine = Format("mine %d", save);
    ReplaceFile(folder / "shared/t.dvx", AsBytes(mine));
    ASSERT_EQ(folder.Read("shared/t.dvx"), mine);
  }
  layer.Stop();
  EXPECT_EQ(FileErrorReason([&] { CreateNewFile(folder / "shared/t.dvx", AsBytes("x")); }),
            std::generic_category().message(EEXIST));
  CreateNewFile(folder / "shared/u.dvx", AsBytes("new"));
  EXPECT_EQ(folder.Read("shared/u.dvx"), "new");
}

// Others' drafts are never touched, and however many of them lie in the folder, each save looks at
// only a few; the user's own abandoned draft among them still goes within a bounded number of
// saves.
TEST_P(Files, OthersDraftsCostASaveLittle) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  constexpr int kTheirs = 2000;
  const SharedFolder folder;
  const std::string shared = folder / "shared";
  ASSERT_TRUE(AsOtherUser([&] {
    for (int draft = 0; draft < kTheirs; ++draft) {
      const int file =
          open(Format("%s/.dravex-1-%d.tmp", shared, draft).c_str(), O_WRONLY | O_CREAT, 0666);
      if (file < 0) return 1;
      close(file);
    }
    return 0;
  }));
  folder.folder().Write("shared/.dravex-00000000000000ff.tmp", "mine, abandoned");
  int saves = 0;
  while (FileExists(folder / "shared/.dravex-00000000000000ff.tmp") && saves < kTheirs) {
    ReplaceFile(folder / "shared/a", AsBytes("x"));
    ++saves;
  }
  EXPECT_FALSE(FileExists(folder / "shared/.dravex-00000000000000ff.tmp"));
  EXPECT_LE(saves, kTheirs / 64 + 2);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "shared"), {}), kTheirs + 1);
}

// The lock is the system's lock of the file itself: an exclusive one needs the file open for
// writing, so another user who may only read it can hold a shared lock at most, which makes the
// lock wait a moment and fail while it is held; nothing they lay or lock beside the file counts.
// Nothing is made beside the file either, so a folder that the user may not write takes no part.
TEST_P(Files, OnlyThoseWhoMayWriteAFileCanHoldItsLockExclusively) {
  const TemporaryFolder folder;
  fs::permissions(folder.Write("read by all", ""), fs::perms(0644));
  { const FileLock lock(folder / "read by all"); }
  { const FileLock lock(folder / "read by all", FileLock::Kind::kShared); }
  EXPECT_EQ(FileErrorReason([&] { FileLock{folder / "missing"}; }),
            std::generic_category().message(ENOENT));
  { const FileLock lock(folder / "made", FileLock::Kind::kExclusive, IfMissing::kCreate); }
  EXPECT_EQ(NamesIn(folder), (std::set<std::string>{"made", "read by all"}));

  // Another holder is waited for a moment only; shared locks share.
  {
    const Path file = folder / "read by all";
    int held[2];
    ASSERT_EQ(pipe(held), 0);
    Rival holder([&] {
      const FileLock lock(file, FileLock::Kind::kShared);
      std::ignore = write(held[1], "x", 1);
      pause();
    });
    char byte = 0;
    ASSERT_EQ(read(held[0], &byte, 1), 1);
    EXPECT_TRUE(IsFileInUse(file));
    EXPECT_NO_THROW(FileLock(file, FileLock::Kind::kShared));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FileErrorReason([&] { FileLock{file}; }),
              std::generic_category().message(EWOULDBLOCK));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  }
  EXPECT_FALSE(IsFileInUse(folder / "read by all"));

  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  ShareWithEveryone(folder.path());
  const std::string file = folder / "read by all";
  const std::string laid = folder / ".read by all.lock";
  int held[2];
  ASSERT_EQ(pipe(held), 0);
  {
    OtherUserProcess holder([&] {
      const int readable = open(file.c_str(), O_RDONLY);
      const int theirs = open(laid.c_str(), O_RDWR | O_CREAT, 0666);
      const int whole_folder = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
      struct flock exclusive {};
      exclusive.l_type = F_WRLCK;
      if (readable < 0 || theirs < 0 || whole_folder < 0 || flock(readable, LOCK_EX) != 0 ||
          flock(theirs, LOCK_EX) != 0 || flock(whole_folder, LOCK_EX) != 0 ||
          fcntl(readable, F_OFD_SETLK, &exclusive) == 0 || errno != EBADF ||
          fcntl(theirs, F_OFD_SETLK, &exclusive) != 0) {
        return 1;
      }
      std::ignore = write(held[1], "x", 1);
      pause();
      return 0;
    });
    char byte = 0;
    ASSERT_EQ(read(held[0], &byte, 1), 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(FileLock{file});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  }
  {
    OtherUserProcess reader([&] {
      const int readable = open(file.c_str(), O_RDONLY);
      struct flock shared {};
      shared.l_type = F_RDLCK;
      if (readable < 0 || fcntl(readable, F_OFD_SETLK, &shared) != 0) return 1;
      std::ignore = write(held[1], "x", 1);
      pause();
      return 0;
    });
    char byte = 0;
    ASSERT_EQ(read(held[0], &byte, 1), 1);
    EXPECT_EQ(FileErrorReason([&] { FileLock{file}; }),
              std::generic_category().message(EWOULDBLOCK));
    EXPECT_NO_THROW(FileLock(file, FileLock::Kind::kShared));
  }
  EXPECT_NO_THROW(FileLock{file});
}

// A holder that rewrites the file renames a new one over it, and then may lock that one at once.
// A lock taken on the old file after it let go guards nothing: it is taken again on the file at
// the name, and there the holder is still waited for, as a writer, until its change is done.
TEST_P(Files, ALockIsAlwaysThatOfTheFileAtTheName) {
  const TemporaryFolder folder;
  const Path file = folder.Write("x", "old");
  int held[2];
  ASSERT_EQ(pipe(held), 0);
  Rival rewriter([&] {
    auto old_lock = std::make_unique<FileLock>(file);
    std::ignore = write(held[1], "x", 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ReplaceFile(file, AsBytes("new"));
    auto new_lock = std::make_unique<FileLock>(file);
    old_lock.reset();
    // Longer than a reader's lock is waited for: a writer's is waited for as long as a rewrite of
    // a large file takes.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    new_lock->Append(AsBytes(", then more"));
    new_lock.reset();
    pause();
  });
  char byte = 0;
  ASSERT_EQ(read(held[0], &byte, 1), 1);
  const FileLock lock(file);
  EXPECT_EQ(lock.Identity(), IdentityOf(file));
  std::string seen(32, '\0');
  seen.resize(lock.ReadAt(0, {reinterpret_cast<std::uint8_t*>(seen.data()), seen.size()}));
  EXPECT_EQ(seen, "new, then more");
}

// The identity is what makes the replacement safe where a change of several files is put back:
// whatever was put at the name since is left as it is.
TEST_P(Files, AReplacementIfUnchangedLeavesAnyOtherFileAlone) {
  const TemporaryFolder folder;
  const Path file = folder.Write("x", "old");
  const FileIdentity old = *IdentityOf(file);
  fs::rename(file, folder / "away");
  folder.Write("x", "theirs");
  EXPECT_EQ(FileErrorReason([&] { ReplaceFileIfUnchanged(file, AsBytes("new"), old); }),
            kReplacedReason);
  EXPECT_EQ(folder.Read("x"), "theirs");
  EXPECT_EQ(folder.Read("away"), "old");
  const FileIdentity now = *IdentityOf(file);
  EXPECT_NE(ReplaceFileIfUnchanged(file, AsBytes("new"), now), now);
  EXPECT_EQ(folder.Read("x"), "new");
}

// Colleagues who share a file through its group keep sharing it whatever their umask: a
// replacement keeps its group and the group's access, and a copy of it is the group's as much as
// its source. What others may do with a colleague's file never carries over, and a copy is never
// wider than its source.
TEST_P(Files, AFileSharedThroughItsGroupStaysTheGroups) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  const TemporaryFolder top;
  fs::permissions(top.path(), fs::perms(0755));
  const Path lab = top / "lab";
  fs::create_directory(lab);
  ASSERT_EQ(chown(lab.c_str(), 0, kLabGroup), 0);
  ASSERT_EQ(chmod(lab.c_str(), 02770), 0);
  const auto owners = [](const Path& path) {
    struct stat status {};
    lstat(path.c_str(), &status);
    std::ostringstream text;
    text << status.st_uid << ":" << status.st_gid << " " << std::oct << (status.st_mode & 0777);
    return text.str();
  };
  ASSERT_TRUE(AsUser(kColleague, [&] {
    ReplaceFile(lab / "shared", AsBytes("1"));
    ReplaceFile(lab / "open to all", AsBytes("1"));
    ReplaceFile(lab / "narrow", AsBytes("1"));
    return chmod((lab / "open to all").c_str(), 0666) == 0 &&
                   chmod((lab / "narrow").c_str(), 0660) == 0
               ? 0
               : 1;
  }));
  ASSERT_EQ(owners(lab / "shared"),
            std::to_string(kColleague.uid) + ":" + std::to_string(kLabGroup) + " 664");
  ASSERT_TRUE(AsUser(kSecondColleague, [&] {
    ReplaceFile(lab / "shared", AsBytes("2"));
    ReplaceFile(lab / "open to all", AsBytes("2"));
    CopyFile(lab / "narrow", lab / "narrow copy");
    CopyFile(lab / "shared", lab / "copy");
    return 0;
  }));
  EXPECT_EQ(owners(lab / "shared"),
            std::to_string(kSecondColleague.uid) + ":" + std::to_string(kLabGroup) + " 664");
  EXPECT_EQ(owners(lab / "open to all"),
            std::to_string(kSecondColleague.uid) + ":" + std::to_string(kLabGroup) + " 664");
  EXPECT_EQ(owners(lab / "narrow copy"),
            std::to_string(kSecondColleague.uid) + ":" + std::to_string(kLabGroup) + " 660");
  EXPECT_EQ(owners(lab / "copy"),
            std::to_string(kSecondColleague.uid) + ":" + std::to_string(kLabGroup) + " 664");
  // And back: each can still write what the other wrote last.
  EXPECT_TRUE(AsUser(kColleague, [&] {
    ReplaceFile(lab / "copy", AsBytes("3"));
    AppendToFile(lab / "shared", AsBytes("3"));
    return 0;
  }));
  EXPECT_EQ(top.Read("lab/shared"), "23");

  // A file of a member's own group, copied into the folder from a folder of theirs (as a database
  // is moved there), is the folder's group's, as anything made in the folder is.
  const Path own = top / "own";
  fs::create_directory(own);
  ASSERT_EQ(chown(own.c_str(), kColleague.uid, kColleague.gid), 0);
  ASSERT_TRUE(AsUser(kColleague, [&] {
    ReplaceFile(own / "mine", AsBytes("4"));
    CopyFile(own / "mine", lab / "brought");
    return 0;
  }));
  EXPECT_EQ(owners(own / "mine"),
            std::to_string(kColleague.uid) + ":" + std::to_string(kColleague.gid) + " 664");
  EXPECT_EQ(owners(lab / "brought"),
            std::to_string(kColleague.uid) + ":" + std::to_string(kLabGroup) + " 664");
}

// A sparse file of 100 GB costs its maker no disk space; every read refuses it before holding it.
TEST_P(Files, AHugeSparseFileIsRefusedUnread) {
  const TemporaryFolder folder;
  const Path huge = folder / "huge";
  {
    const FileDescriptor file(open(huge.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    ASSERT_EQ(ftruncate(file.get(), off_t{100} << 30), 0);
  }
  const auto start = std::chrono::steady_clock::now();
  for (const auto& read : std::vector<std::function<void()>>{
           [&] { ReadFile(huge); }, [&] { CopyFile(huge, folder / "copy"); }}) {
    EXPECT_EQ(FileErrorReason(read), std::generic_category().message(EFBIG));
  }
  EXPECT_FALSE(TryReadFile(huge, 1000));
  EXPECT_EQ(InputFile(huge).Size(), std::uint64_t{100} << 30);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_FALSE(FileExists(folder / "copy"));
}

// The system gives the files of /proc the size 0 and hands them out a part at a time: they are read
// to their end all the same, within the caller's buffer and the bound.
TEST_P(Files, AFileOfSizeZeroIsReadToItsEnd) {
  const Path numbers = "/proc/self/statm";
  if (!IsRegularFile(numbers)) GTEST_SKIP() << "No /proc";
  const auto statm_text = testing::MatchesRegex("([0-9]+ ){6}[0-9]+\n");
  const InputFile file(numbers);
  EXPECT_EQ(file.Size(), 0U);
  Bytes read(256);
  read.resize(file.ReadAt(0, read));
  EXPECT_THAT(std::string(AsChars(read)), statm_text);
  Bytes two(2);
  EXPECT_EQ(file.ReadAt(0, two), 2U);
  EXPECT_THAT(std::string(AsChars(ReadFile(numbers))), statm_text);
  EXPECT_EQ(FileErrorReason([&] { ReadFile(numbers, 4); }), std::generic_category().message(EFBIG));

  // Longer than the first part read and than one page that the system hands out.
  const Bytes maps = ReadFile("/proc/self/smaps");
  ASSERT_GT(maps.size(), 4096U);
  EXPECT_EQ(maps.back(), '\n');
}

// The old file is closed before the draft takes its place: readers on file systems that keep an
// open file that was replaced under another name would miss the file for a moment otherwise.
TEST_P(Files, NothingHoldsTheOldFileAtTheRename) {
  const TemporaryFolder folder;
  std::vector<std::string> holders;  // Descriptors of this process on the old file.
  std::optional<FileIdentity> old;
  int renames = 0;
  CallBeforeEachRename([&] {
    ++renames;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
      struct stat status {};
      if (stat(entry.path().c_str(), &status) == 0 &&
          FileIdentity{status.st_dev, status.st_ino} == *old) {
        holders.push_back(entry.path().filename());
      }
    }
  });
  const std::vector<std::pair<std::string, std::function<void(const Path&)>>> saves = {
      {"ReplaceFile", [](const Path& at) { ReplaceFile(at, AsBytes("new")); }},
      {"ReplaceFileIfUnchanged",
       [&](const Path& at) { ReplaceFileIfUnchanged(at, AsBytes("new"), *old); }},
      {"CopyFile", [&](const Path& at) { CopyFile(folder.Write("source", "new"), at); }},
  };
  for (const auto& [name, save] : saves) {
    const Path file = folder.Write("report.dvx", "old");
    old = IdentityOf(file);
    holders.clear();
    renames = 0;
    save(file);
    EXPECT_EQ(renames, 1) << name;
    EXPECT_THAT(holders, testing::IsEmpty()) << name;
    EXPECT_EQ(folder.Read("report.dvx"), "new") << name;
  }
  CallBeforeEachRename({});
}

TEST_P(Files, PatternsIgnoreCase) {
  EXPECT_TRUE(MatchesPattern("s1.a.FCS", "*.fcs"));
  EXPECT_TRUE(MatchesPattern("noext", "*.*"));
  EXPECT_TRUE(MatchesPattern("abab1", "*ab?*"));
  EXPECT_FALSE(MatchesPattern("a.fcsx", "*.fcs"));
}

}  // namespace
}  // namespace dravex
