#include "platform/storage/profile.h"

#include <gmock/gmock.h>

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

TEST_F(ProfileTest, AChangeThatCannotBeWrittenIsReportedAndKeptForLater) {
  Profile profile(file_);
  {
    const FileSizeLimit full_disk(2);
    Profile::Batch batch(profile);
    profile.WriteInt("S", "a", 1);
    EXPECT_FALSE(batch.Commit());
  }
  EXPECT_EQ(profile.GetInt("S", "a", 0), 1);
  EXPECT_TRUE(profile.WriteInt("S", "b", 2));
  EXPECT_EQ(Profile(file_).GetInt("S", "a", 0), 1);
}

}  // namespace
}  // namespace dravex
