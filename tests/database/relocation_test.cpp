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

// The namesake in the new folder is someone's data, and ours is the only copy of our records: the
// question whether to remove what "has been copied" would be untrue, and a Yes would lose them.
TEST_F(Relocation, UsingANamesakeLeavesBothDataFilesAsTheyWere) {
  host.folder.Write("other/Database1.txt", kTheirs);
  host.prompts.files = {host.folder / "other"};
  host.prompts.choices = {0};
  host.prompts.answers = {Answer::kYes};
  EXPECT_TRUE(first().ChangeLocation());
  ASSERT_EQ(host.prompts.choices_shown.size(), 1U);
  EXPECT_EQ(host.prompts.choices_shown[0].title, "Database Already Exists");
  EXPECT_THAT(host.prompts.choices_shown[0].items[0], HasSubstr("Use the database in"));
  // Nothing was copied, so nothing is offered for deletion.
  EXPECT_THAT(host.prompts.TakeTexts(), IsEmpty());
  EXPECT_EQ(host.folder.Read("data/Database1.txt"), kOurs);
  EXPECT_EQ(host.folder.Read("data/Database1.map"), old_map);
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
  // The data file was overwritten before the map failed, and has its own records back.
  EXPECT_EQ(host.folder.Read("other/Database1.txt"), kTheirs);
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

// A new name whose files are in the folder is a move onto a namesake: Use, Overwrite or Cancel.
// The files under the old name stay in every case; only Overwrite replaces the namesake's.
TEST_F(Relocation, RenamingOntoANamesakeAsksWhatToDo) {
  constexpr std::string_view kTheirMap = "their keyword map";
  const std::string folder = (host.folder / "data/").native();
  enum Option { kUse, kOverwrite, kCancel };
  const struct {
    Option option;
    bool with_data;  // Else the namesake is a map alone.
    bool renamed;
    std::string_view data_after;  // Empty when there is none.
    std::string_view map_after;
  } cases[] = {
      {kUse, true, true, kTheirs, kTheirMap},
      {kOverwrite, true, true, kOurs, {}},
      {kCancel, true, false, kTheirs, kTheirMap},
      {kCancel, false, false, {}, kTheirMap},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << test.option << test.with_data);
    std::filesystem::remove(host.folder / "data/Trial.txt");
    if (test.with_data) host.folder.Write("data/Trial.txt", kTheirs);
    // A map that reads back, unlike the bytes of kTheirMap, when the namesake is used.
    host.folder.Write("data/Trial.map", test.option == kUse ? old_map : kTheirMap);
    const std::string their_map = host.folder.Read("data/Trial.map");
    host.prompts.choices = {test.option};

    EXPECT_EQ(first().Rename("Trial"), test.renamed);
    ASSERT_EQ(host.prompts.choices_shown.size(), 1U);
    const Choice& shown = host.prompts.choices_shown[0];
    EXPECT_EQ(shown.title, "Database Already Exists");
    EXPECT_EQ(shown.prompt,
              "A database named Trial already exists in " + folder + ". What do you want to do?");
    EXPECT_THAT(shown.items, ElementsAre("Use the database in " + folder + ".",
                                         "Overwrite the database in " + folder + ".",
                                         "Cancel, and leave the database alone."));
    host.prompts.choices_shown.clear();
    EXPECT_THAT(host.prompts.TakeTexts(), IsEmpty());

    EXPECT_EQ(host.folder.Read("data/Database1.txt"), kOurs);
    EXPECT_EQ(host.folder.Read("data/Database1.map"), old_map);
    EXPECT_EQ(FileExists(host.folder / "data/Trial.txt"), !test.data_after.empty());
    if (!test.data_after.empty()) {
      EXPECT_EQ(host.folder.Read("data/Trial.txt"), test.data_after);
    }
    EXPECT_EQ(host.folder.Read("data/Trial.map"), test.map_after.empty() ? old_map : their_map);
    EXPECT_EQ(first().GetName(), test.renamed ? "Trial" : "Database1");
    EXPECT_EQ(first().database_file(), folder + (test.renamed ? "Trial.txt" : "Database1.txt"));
    EXPECT_TRUE(first().IsActive());
    if (test.renamed) {
      EXPECT_EQ(first().ReadAllRecords()->front().front(), test.option == kUse ? "theirs" : "ours");
      ASSERT_TRUE(first().Rename("Database1"));  // Onto the old files: used again.
      host.prompts.choices_shown.clear();
    }
  }
}

// A namesake that is used but cannot be attached, as another user's sparse file of 100 GB or
// files of other fields, is not moved onto: the move and the rename say why and fail, and the
// database stays attached where it was, its records going to its own file.
TEST_F(Relocation, ANamesakeThatCannotBeAttachedIsNotUsed) {
  const struct {
    bool rename;  // Else a move to "other".
    bool huge;    // Else a namesake of other fields, with a map of ours.
    std::vector<std::string_view> told;
  } cases[] = {
      {false, true, {"The database, Database1, cannot be opened.", "File too large"}},
      {true, true, {"The database, Trial, cannot be opened.", "File too large"}},
      {false, false, {"The database, Database1, and its map file have different structures."}},
      {true, false, {"The database, Trial, and its map file have different structures."}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << test.rename << test.huge);
    const std::string folder = test.rename ? "data/" : "other/";
    const std::string name = test.rename ? "Trial" : "Database1";
    constexpr std::string_view kOtherFields = "C\tD\t\r\n";
    const Path namesake = host.folder.Write(folder + name + ".txt", kOtherFields);
    if (test.huge) {
      std::filesystem::resize_file(namesake, std::uintmax_t{100} << 30);
    } else {
      host.folder.Write(folder + name + ".map", old_map);
    }
    first().SetFlag(db_property::kShowViewer, true);
    host.prompts.choices = {0};  // Use the database there.

    EXPECT_FALSE(test.rename ? first().Rename(name)
                             : first().MoveTo((host.folder / folder).native()));
    const std::vector<std::string> told = host.prompts.TakeTexts();
    ASSERT_EQ(told.size(), 1U);
    for (std::string_view part : test.told) EXPECT_THAT(told[0], HasSubstr(part));
    EXPECT_EQ(first().GetName(), "Database1");
    EXPECT_EQ(first().database_file(), (host.folder / "data/Database1.txt").native());
    EXPECT_TRUE(first().IsReady());
    EXPECT_TRUE(first().IsActive());
    EXPECT_TRUE(first().GetFlagProperty(db_property::kShowViewer));
    EXPECT_EQ(first().ReadAllRecords()->front().front(), "ours");
    if (!test.huge) {
      EXPECT_EQ(host.folder.Read(folder + name + ".txt"), kOtherFields);
    }
    EXPECT_EQ(host.folder.Read("data/Database1.txt"), kOurs);
    host.prompts.choices_shown.clear();
    std::filesystem::remove(namesake);
    std::filesystem::remove(host.folder / (folder + name + ".map"));
  }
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
