#include "platform/storage/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

TEST(Files, ReplacingFollowsLinksAndKeepsPermissions) {
  const TemporaryFolder folder;
  const Path file = folder.Write("a", "old");
  fs::permissions(file, fs::perms(0660));
  fs::create_symlink("a", folder / "link");
  ReplaceFile(folder / "link", AsBytes("new"));
  EXPECT_EQ(folder.Read("a"), "new");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0660));

  ReplaceFile(file, AsBytes("secret"), FileAccess::kOwnerOnly);
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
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
