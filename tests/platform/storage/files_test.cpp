#include "platform/storage/files.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>

#include "platform/text/numbers.h"
#include "support/faults.h"
#include "support/test_host.h"

namespace dravex {
namespace {

namespace fs = std::filesystem;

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
  constexpr uid_t kOtherUser = 65534;
  const TemporaryFolder folder;
  fs::permissions(folder.path(), fs::perms(01777));
  const Path file = folder.Write("precious", "old");
  fs::create_symlink(file, folder / "planted");
  fs::create_symlink(folder / "planted", folder / "own");
  if (lchown((folder / "planted").c_str(), kOtherUser, kOtherUser) != 0) {
    GTEST_SKIP() << "Only the administrator can give a link to another user";
  }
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
  if (chown(draft(others).c_str(), 65534, 65534) == 0) {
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
