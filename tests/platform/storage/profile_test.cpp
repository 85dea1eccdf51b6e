#include "platform/storage/profile.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "platform/text/numbers.h"
#include "support/faults.h"
#include "support/other_user.h"
#include "support/test_host.h"

namespace dravex {
namespace {

class ProfileTest : public testing::Test {
 protected:
  TemporaryFolder folder_;
  Path file_ = folder_ / "Dravex.INI";
};

TEST_F(ProfileTest, AnyNameOrValueComesBack) {
  const char* texts[] = {"\"a\", b=c", "x\r\n[Login]\nUserGroupIndex=2",
                         " both ",     "50%41 %",
                         ";[x]",       "µ 细胞",
                         "caf\xE9",    ""};
  Profile written(file_);
  for (const char* text : texts) ASSERT_TRUE(written.WriteString(text, text, text));

  const Profile read(file_);
  for (const char* text : texts) EXPECT_EQ(read.Find(text, text), text);
  EXPECT_FALSE(read.Find("Login", "UserGroupIndex"));
}

TEST_F(ProfileTest, IsAPlainIniFileWhoseNamesIgnoreCase) {
  folder_.Write("Dravex.INI", "; note\r\n[Pathways]\r\n Reports = /r/ \r\nOld=1\r\n[Gone]\nA=1");
  Profile profile(file_);
  EXPECT_EQ(profile.GetString("PATHWAYS", "REPORTS"), "/r/");
  profile.RemoveKey("pathways", "old");
  profile.RemoveSection("GONE");
  profile.WriteString("SCUTOFFS", "SCutOff1", "[All][0][5.0]");
  EXPECT_EQ(folder_.Read("Dravex.INI"),
            "[Pathways]\nReports=/r/\n\n[SCUTOFFS]\nSCutOff1=[All][0][5.0]\n");
}

TEST_F(ProfileTest, TwoProgramsKeepEachOthersSettings) {
  Profile first(file_);
  Profile second(file_);
  first.WriteInt("S", "a", 1);
  second.WriteInt("S", "b", 2);
  EXPECT_THAT(Profile(file_).Keys("S"), testing::ElementsAre("a", "b"));
}

TEST_F(ProfileTest, AChangeThatCannotBeWrittenIsToldOnceAndKeptForLater) {
  Profile profile(file_);
  std::vector<std::string> told;
  profile.SetFailureReporter([&](const std::string& text) { told.push_back(text); });
  const auto full_disk_message = testing::ElementsAre(
      testing::AllOf(testing::HasSubstr(Format(
                         "The file \"%s\" could not be created, opened, or written to.", file_)),
                     testing::HasSubstr("File too large.")));
  {
    const FileSizeLimit full_disk(2);
    Profile::Batch batch(profile);
    profile.WriteInt("S", "a", 1);
    EXPECT_FALSE(batch.Commit());
    EXPECT_FALSE(profile.WriteInt("S", "b", 2));
  }
  EXPECT_THAT(told, full_disk_message);
  EXPECT_EQ(profile.GetInt("S", "a", 0), 1);

  EXPECT_TRUE(profile.WriteInt("S", "c", 3));
  EXPECT_THAT(Profile(file_).Keys("S"), testing::ElementsAre("a", "b", "c"));

  told.clear();
  const FileSizeLimit full_again(2);
  EXPECT_FALSE(profile.WriteInt("S", "d", 4));
  EXPECT_THAT(told, full_disk_message);
}

// Two programs change their settings at the same moments, each its own: neither loses any of its
// own, or of the other's, whatever the other wrote meanwhile.
TEST_F(ProfileTest, TwoProgramsWritingAtOnceLoseNothing) {
  constexpr int kKeys = 60;
  const auto write_keys = [&](const char* program) {
    const pid_t writer = fork();
    if (writer != 0) return writer;
    Profile profile(file_);
    for (int key = 0; key < kKeys; ++key) profile.WriteInt("S", Format("%s%d", program, key), key);
    // A write that found the file locked for too long is kept, and written with the next.
    for (int attempt = 0; attempt < 100; ++attempt) {
      if (Profile::Batch(profile).Commit()) _exit(0);
    }
    _exit(1);
  };
  const pid_t writers[] = {write_keys("a"), write_keys("b")};
  for (const pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const Profile profile(file_);
  EXPECT_EQ(profile.Keys("S").size(), std::size_t{2 * kKeys});
  for (int key = 0; key < kKeys; ++key) {
    EXPECT_EQ(profile.GetInt("S", Format("a%d", key), -1), key);
    EXPECT_EQ(profile.GetInt("S", Format("b%d", key), -1), key);
  }
}

// The start says that the settings could not be read, and that changes last only for the run.
TEST_F(ProfileTest, AFileThatCouldNotBeReadIsNeitherOverwrittenNorToldAgain) {
  std::filesystem::create_directory(file_);
  Profile profile(file_);
  ASSERT_TRUE(profile.read_problem());
  int told = 0;
  profile.SetFailureReporter([&](const std::string&) { ++told; });
  EXPECT_FALSE(profile.WriteInt("S", "a", 1));
  EXPECT_EQ(profile.GetInt("S", "a", 0), 1);
  EXPECT_EQ(told, 0);
  EXPECT_TRUE(std::filesystem::is_empty(file_));
}

// The profile locks its own file, with a lock that only its writers can take: nothing is made
// beside it, and another user who holds the config folder or the profile itself stops nothing.
TEST_F(ProfileTest, NobodyWhoMayNotWriteItHoldsItsLock) {
  Profile profile(file_);
  ASSERT_TRUE(profile.WriteString("A", "b", "1"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);

  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  ShareWithEveryone(folder_.path());
  std::filesystem::permissions(file_, std::filesystem::perms(0644));
  const std::string folder = folder_.path();
  const std::string file = file_;
  int held[2];
  ASSERT_EQ(pipe(held), 0);
  OtherUserProcess holder([&] {
    const int config = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    const int profile_file = open(file.c_str(), O_RDONLY);
    if (config < 0 || profile_file < 0 || flock(config, LOCK_EX) != 0 ||
        flock(profile_file, LOCK_EX) != 0) {
      return 1;
    }
    std::ignore = write(held[1], "x", 1);
    pause();
    return 0;
  });
  char byte = 0;
  ASSERT_EQ(read(held[0], &byte, 1), 1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(profile.WriteString("A", "b", "2"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_EQ(Profile(file_).GetString("A", "b"), "2");
}

// A sparse file of 100 GB at the profile's name, or one of 20 MB, which no reader of a whole file
// would refuse but is far more than any settings, is told as too large, not read, nor written over.
TEST_F(ProfileTest, AHugeFileIsNoProfile) {
  for (const off_t size : {off_t{100} << 30, off_t{20} << 20}) {
    {
      const FileDescriptor file(open(file_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
      ASSERT_EQ(ftruncate(file.get(), size), 0);
    }
    Profile profile(file_);
    ASSERT_TRUE(profile.read_problem()) << size;
    EXPECT_THAT(*profile.read_problem(), testing::HasSubstr("File too large"));
    EXPECT_FALSE(profile.WriteString("A", "b", "1"));
    EXPECT_EQ(std::filesystem::file_size(file_), static_cast<std::uintmax_t>(size));
  }
}

}  // namespace
}  // namespace dravex
