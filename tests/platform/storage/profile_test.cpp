#include "platform/storage/profile.h"

#include <gmock/gmock.h>

#include "platform/text/numbers.h"
#include "support/faults.h"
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

}  // namespace
}  // namespace dravex
