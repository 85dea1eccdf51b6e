/*
 * Follows a record from keyword values in the results tree, through fields mapped to them, into a
 * database's tab-separated text file. A test maps the fields, activates the database and then
 * stores with SaveAnalysis on the list or SaveRecord on one database. Without fields a store does
 * not happen, so mapping comes before activation. Questions are answered from
 * host.prompts.answers, which must be filled before the call that asks. The rig's Restart swaps
 * the list for a new one while the files and keywords stay, which is how the tests imitate a
 * second run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "database_rig.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class RecordFlow : public DatabaseRig, public ::testing::Test {
 protected:
  RecordFlow() {
    SetKeyword("File keywords", "$FIL", "sample1.fcs");
    SetKeyword("Analysis keywords", "Z_RCS", "1.25");
  }

  // Looks the path up at the time of the call, so it follows whichever database is first in the
  // list, also after Restart.
  std::string DataFile() { return host.folder.Read(first().database_file()); }
};

TEST_F(RecordFlow, ANewListHoldsOneInactiveDatabaseInTheDataFolder) {
  ASSERT_EQ(list->GetChildCount(), 1);
  EXPECT_EQ(first().GetName(), "Database1");
  EXPECT_FALSE(first().IsActive());
  EXPECT_EQ(first().database_file(), (host.folder / "data/Database1.txt").native());
  EXPECT_EQ(first().map_file(), (host.folder / "data/Database1.map").native());
  // With no active database there is nothing to store. That counts as success, and the data file
  // is not created.
  EXPECT_EQ(list->SaveAnalysis(), true);
  EXPECT_FALSE(FileExists(first().database_file()));
}

// An administrator maps $FIL and Z_RCS in the keyword map dialog, and the first analysis after
// activation is stored when the user agrees.
TEST_F(RecordFlow, AMappedActiveDatabaseStoresEachAnalysisThatTheUserAccepts) {
  // The script must be queued before Edit, because EditKeywordMap returns false, as for Cancel,
  // when no script is left.
  windows.scripts.push_back([](CKeywordMapDlg& dialog) {
    AddKeyword(dialog, "File keywords", "$FIL");
    AddKeyword(dialog, "Analysis keywords", "Z_RCS");
    return true;
  });
  ASSERT_TRUE(first().Edit(windows.editor()));
  ASSERT_TRUE(first().ActivateDatabase(true));

  // One answer is used by each store: Yes writes the record and returns true, No writes nothing
  // and returns false. The file therefore ends with a single record after two calls.
  host.prompts.answers = {Answer::kYes, Answer::kNo};
  EXPECT_TRUE(list->SaveAnalysis());
  EXPECT_FALSE(list->SaveAnalysis());
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre("Do you want to save the current data in Database1?",
                          "Do you want to save the current data in Database1?"));
  // A tab follows each value, the last one included, and the first line holds the field names.
  EXPECT_EQ(DataFile(), "$FIL\tZ_RCS\t\r\nsample1.fcs\t1.25\t\r\n");
  EXPECT_EQ(list->CountActive(), 1);

  const std::vector<std::string> key = SplitLines(host.folder.Read(first().KeyListingFile()));
  EXPECT_EQ(first().KeyListingFile(), (host.folder / "data/Database1 key.txt").native());
  // The column titles are at index 4 and field ids count from 1, so field 2 is at index 6, the
  // last of the seven lines.
  ASSERT_EQ(key.size(), 7U);
  EXPECT_EQ(key[2], "Database format: Ascii format");
  EXPECT_EQ(key[4], "FieldId\tField\tKeyword\tKeywordPath");
  EXPECT_EQ(key[6], "2\tZ_RCS\tZ_RCS\tRoot Object/Results/Analysis keywords/Z_RCS");
}

TEST_F(RecordFlow, OnlyAdvancedUsersMayChangeAMap) {
  group = UserGroup::kStandard;
  windows.scripts.push_back([](CKeywordMapDlg&) { return true; });
  EXPECT_EQ(first().EditMapping(), CSmartDatabase::MapEdit::kRefused);
  // The script is still queued, which shows that the refusal came before the dialog was opened.
  // The same script then serves the advanced user.
  EXPECT_EQ(windows.scripts.size(), 1U);
  group = UserGroup::kAdvanced;
  EXPECT_EQ(first().EditMapping(), CSmartDatabase::MapEdit::kConfirmed);
}

TEST_F(RecordFlow, WithoutPromptOrFieldsNothingIsAsked) {
  // The active flag alone is not enough: while no fields are mapped, SaveRecord reports kInactive.
  first().SetActive(true);
  EXPECT_EQ(first().SaveRecord(false), CSmartDatabase::SaveResult::kInactive);
  MapFields(first(), {"Z_RCS", "Z_GONE"});
  ASSERT_TRUE(first().ActivateDatabase(true));
  {
    // The braces end this object's life before the flag is checked below: the prompt is off during
    // the store and on again afterwards.
    const ScopedDatabasePrompt quiet(*list, false);
    EXPECT_TRUE(list->SaveAnalysis());
  }
  EXPECT_TRUE(first().GetFlagProperty(db_property::kPrompt));
  EXPECT_TRUE(host.prompts.TakeTexts().empty());
  // A keyword that is no longer there leaves its field empty.
  EXPECT_EQ(DataFile(), "Z_RCS\tZ_GONE\t\r\n1.25\t\t\r\n");
}

// User equations are named freely, so a keyword name may hold the path separator.
TEST_F(RecordFlow, AKeywordWithASlashInItsNameStoresItsOwnValue) {
  // Both names must exist for this test, since a path ending in USER_S/G2 could also be read as a
  // child of USER_S. Mapping them in reverse order makes a mix-up visible: the row must be 3.5,
  // then 12.
  SetKeyword("User Equation keywords", "USER_S", "12");
  SetKeyword("User Equation keywords", "USER_S/G2", "3.5");
  MapFields(first(), {"USER_S/G2", "USER_S"}, "User Equation keywords");
  first().SetFlag(db_property::kPrompt, false);
  ASSERT_TRUE(first().ActivateDatabase(true));
  EXPECT_EQ(first().SaveRecord(false), CSmartDatabase::SaveResult::kSaved);
  EXPECT_THAT(DataFile(), HasSubstr("\r\n3.5\t12\t\r\n"));
}

TEST_F(RecordFlow, AReadListAttachesItsActiveDatabasesAgain) {
  MapFields(first(), {"Z_RCS"});
  first().ActivateDatabase(true);
  first().SetFlag(db_property::kPrompt, false);
  ASSERT_TRUE(list->SaveAnalysis());
  // Makes record 0 the current one, so that the saved list has a position to bring back after the
  // restart.
  ASSERT_TRUE(first().ReadRecord(0));
  const Path file = host.folder / "data/Database.dbs";
  EXPECT_TRUE(list->MayReplaceFile(file));
  ASSERT_TRUE(list->Save(file));

  // The list keeps each database's current record, until its file is attached and read again.
  Restart();
  ASSERT_TRUE(list->ReadFromFile(file));
  EXPECT_EQ(first().CurrentRecord(), 0);
  Restart();
  // A run that has not read the list must not replace it.
  EXPECT_FALSE(list->MayReplaceFile(file));
  ASSERT_TRUE(list->ReadAndActivate(file));
  EXPECT_TRUE(first().IsReady());
  EXPECT_EQ(first().FieldCount(), 1);
  // Restart replaces only the list, not the results tree, so the field that was read back finds
  // this keyword again. The new value is appended after the 1.25 stored before the restart.
  SetKeyword("Analysis keywords", "Z_RCS", "2.5");
  EXPECT_TRUE(list->SaveAnalysis());
  EXPECT_EQ(DataFile(), "Z_RCS\t\r\n1.25\t\r\n2.5\t\r\n");
  EXPECT_TRUE(list->MayReplaceFile(file));
}

// A copy is a database of its own, with files of its own name.
TEST_F(RecordFlow, TheListsButtonsActOnEveryDatabaseAndAskBeforeDeleting) {
  MapFields(first(), {"Z_RCS"});
  ASSERT_TRUE(first().ActivateDatabase(true));
  CSmartDatabase& copy = dynamic_cast<CSmartDatabase&>(list->AddChildCopy(first()));
  EXPECT_EQ(copy.GetName(), "Database2");
  // The source is attached at this point, but its copy starts out unattached.
  EXPECT_FALSE(copy.IsReady());
  EXPECT_EQ(copy.database_file(), (host.folder / "data/Database2.txt").native());

  list->Notify(NOTIFY_DATABASES_DEACTIVATE, kModeDownTree);
  // Activation reaches the copy as well, so two databases are active and the next SaveAnalysis
  // asks two questions.
  list->OnNotify({*list, NOTIFY_DATABASES_ACTIVATE, 0, {}, 0});
  EXPECT_EQ(list->CountActive(), 2);
  host.prompts.answers = {Answer::kYes, Answer::kYes};
  EXPECT_TRUE(list->SaveAnalysis());
  EXPECT_EQ(host.folder.Read(copy.database_file()), "Z_RCS\t\r\n1.25\t\r\n");

  // No to the question about the total ends the deletion before any single database is asked
  // about.
  host.prompts.answers = {Answer::kNo};
  list->DeleteAllFiles();
  EXPECT_TRUE(FileExists(copy.database_file()));
  // Yes accepts the total, No keeps Database1 and Yes deletes Database2, so refusing one database
  // does not stop the rest.
  host.prompts.answers = {Answer::kYes, Answer::kNo, Answer::kYes};
  list->DeleteAllFiles();
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre(HasSubstr("save the current data in Database1"),
                          HasSubstr("save the current data in Database2"),
                          "Do you really want to delete 2 database files?",
                          "Do you really want to delete 2 database files?",
                          "Continuing will delete files for Database1.  Are you sure?",
                          "Continuing will delete files for Database2.  Are you sure?"));
  EXPECT_EQ(DataFile(), "Z_RCS\t\r\n1.25\t\r\n");
  // The file itself remains, with an empty title line: neither field names nor records are left in
  // it.
  EXPECT_EQ(host.folder.Read(copy.database_file()), "\r\n");
}

// In the list a database is added by copying one, and renamed by editing its label.
TEST_F(RecordFlow, TheListDialogCopiesAndRenamesDatabases) {
  MapFields(first(), {"Z_RCS"});
  ASSERT_TRUE(first().ActivateDatabase(true));
  windows.object_editor.OnList([](CSmartListDlg& dialog) {
    // Copy acts on the selected item. The new database is appended, which is why the label edited
    // next is at index 1.
    dialog.list().SelectItem(0);
    EXPECT_TRUE(dialog.IsShown(CSmartListDlg::Command::kCopy));
    dialog.Execute(CSmartListDlg::Command::kCopy);
    dialog.list().EditLabel(1, "Trial A");
    return true;
  });
  ASSERT_TRUE(list->Edit(windows.editor()));
  ASSERT_EQ(list->GetChildCount(), 2);
  CSmartDatabase& copy = *list->databases()[1];
  EXPECT_EQ(copy.GetName(), "Trial A");
  EXPECT_EQ(copy.database_file(), (host.folder / "data/Trial A.txt").native());
  // The copy was made after the mapping, so it has the field without a keyword map dialog of its
  // own.
  EXPECT_EQ(copy.map_definition().FieldNames(), (std::vector<std::string>{"Z_RCS"}));
  copy.SetFlag(db_property::kPrompt, false);
  // The copy needs its own activation even though its source is active, and its record then goes
  // to the file named after the new label.
  ASSERT_TRUE(copy.ActivateDatabase(true));
  EXPECT_EQ(copy.SaveRecord(false), CSmartDatabase::SaveResult::kSaved);
  EXPECT_EQ(host.folder.Read("data/Trial A.txt"), "Z_RCS\t\r\n1.25\t\r\n");
  EXPECT_TRUE(list->MayReplaceFile(host.folder / "data/Database.dbs"));
}

}  // namespace
}  // namespace dravex
