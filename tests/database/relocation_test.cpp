#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "database_rig.h"

namespace dravex {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class Relocation : public DatabaseRig, public ::testing::Test {
 protected:
  Relocation() {
    host.folder.Write("data/Database1.txt", kOurs);
    first().SetFlag(db_property::kPrompt, false);
    EXPECT_TRUE(first().ActivateDatabase(true));
    old_map = host.folder.Read("data/Database1.map");
  }

  static constexpr std::string_view kOurs = "A\tB\t\r\nours\t1\t\r\n";
  static constexpr std::string_view kTheirs = "A\tB\t\r\ntheirs\t2\t\r\n";
  std::string old_map;
};

// The namesake in the new folder is someone's data, and ours is the only copy of our records.
TEST_F(Relocation, UsingANamesakeLeavesBothDataFilesAsTheyWere) {
  host.folder.Write("other/Database1.txt", kTheirs);
  host.prompts.files = {host.folder / "other"};
  host.prompts.choices = {0};
  EXPECT_TRUE(first().ChangeLocation());
  ASSERT_EQ(host.prompts.choices_shown.size(), 1U);
  EXPECT_EQ(host.prompts.choices_shown[0].title, "Database Already Exists");
  EXPECT_THAT(host.prompts.choices_shown[0].items[0], HasSubstr("Use the database in"));
  // Nothing was copied, so nothing is offered for deletion.
  EXPECT_THAT(host.prompts.TakeTexts(), IsEmpty());
  EXPECT_EQ(host.folder.Read("data/Database1.txt"), kOurs);
  EXPECT_EQ(host.folder.Read("other/Database1.txt"), kTheirs);
  EXPECT_EQ(first().database_file(), (host.folder / "other/Database1.txt").native());
  EXPECT_TRUE(first().IsActive());
}

TEST_F(Relocation, AMoveCopiesBothFilesAndOffersToRemoveTheOldOnes) {
  std::filesystem::create_directories(host.folder / "other");
  host.prompts.files = {host.folder / "other"};
  host.prompts.answers = {Answer::kYes};
  EXPECT_TRUE(first().ChangeLocation());
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre(HasSubstr("Do you want to remove it")));
  EXPECT_EQ(host.folder.Read("other/Database1.txt"), kOurs);
  EXPECT_EQ(host.folder.Read("other/Database1.map"), old_map);
  EXPECT_FALSE(FileExists(host.folder / "data/Database1.txt"));
  EXPECT_TRUE(first().IsReady());
}

TEST_F(Relocation, OverwritingACopyThatFailsUndoesTheMove) {
  host.folder.Write("other/Database1.txt", kTheirs);
  std::filesystem::permissions(host.folder / "other/Database1.txt",
                               std::filesystem::perms::owner_read);
  std::filesystem::create_directories(host.folder / "other/Database1.map");
  host.prompts.files = {host.folder / "other"};
  host.prompts.choices = {1};
  const std::string before = first().database_file();
  EXPECT_FALSE(first().ChangeLocation());
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre(HasSubstr("Unable to overwrite")));
  EXPECT_EQ(first().database_file(), before);
  EXPECT_EQ(host.folder.Read("data/Database1.txt"), kOurs);
}

TEST_F(Relocation, NeutralizedFilesAreInTheProgramsFolder) {
  host.folder.Write("other/Database1.txt", kTheirs);
  first().SetString(db_property::kDatabasePath, (host.folder / "other/").native());
  first().Detach();
  first().SetDefaultPaths();
  ASSERT_TRUE(first().EnsureReady());
  host.prompts.choices = {0};
  first().Neutralize();
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre(HasSubstr("has been neutralized")));
  EXPECT_EQ(first().GetStringProperty(db_property::kDatabasePath, "absent"), "");
  EXPECT_EQ(first().database_file(), (host.folder / "data/Database1.txt").native());
  EXPECT_EQ(host.folder.Read("data/Database1.txt"), kOurs);
}

TEST_F(Relocation, ARenamedDatabaseHasCopiesUnderItsNewName) {
  EXPECT_FALSE(first().Rename("bad/name"));
  EXPECT_TRUE(first().Rename("Results 2024"));
  EXPECT_EQ(host.folder.Read("data/Results 2024.txt"), kOurs);
  EXPECT_TRUE(FileExists(host.folder / "data/Results 2024.map"));
  EXPECT_EQ(host.folder.Read("data/Database1.txt"), kOurs);
  EXPECT_TRUE(first().IsReady());
}

TEST_F(Relocation, AChosenDataFileNamesTheDatabase) {
  host.folder.Write("other/Trial.txt", kTheirs);
  host.prompts.files = {host.folder / "other/Trial.txt"};
  EXPECT_TRUE(first().ChooseDatabase());
  EXPECT_EQ(first().GetName(), "Trial");
  EXPECT_TRUE(first().IsReady());
  EXPECT_EQ(first().ReadAllRecords()->front().front(), "theirs");
}

}  // namespace
}  // namespace dravex
