/*
 * Follows records from a fitted sample into the text file of the first database. A test opens a
 * sample, maps fields to keywords in the results, activates the database, and then fits or uses
 * the viewer to add a record. Mapping comes after the keywords exist, and a fit made before
 * activation stores nothing. The outcome is read back from the file on disk.
 */
#include <gmock/gmock.h>

#include "app/view/status_panes.h"
#include "database/database_properties.h"
#include "database/kmr_db_viewer.h"
#include "platform/text/text.h"
#include "support/curves.h"
#include "support/fcs_builder.h"
#include "support/field_map.h"
#include "support/test_document.h"

namespace dravex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class DatabaseFlow : public testing::Test, public TestDocument {
 protected:
  // Looked up at each call, so after Restart it yields the database of the new document.
  CSmartDatabase& Database1() { return *doc().databases().databases().front(); }
  std::string DataFile() { return host.folder.Read(host.folder.path() / "data" / "Database1.txt"); }

  // The second peak lies at twice the first, so 50 gives peaks at 50 and 100. The name also goes
  // into $FIL, which lets a test tell from a record which sample it holds.
  OpenResult OpenSample(const std::string& name, double g1) {
    const std::vector<int> counts = RoundedGaussians({{g1, 2, 10000}, {2 * g1, 4, 1000}});
    const Path file = host.folder.Write(
        name, FcsBuilder::ListModeOf({counts.begin(), counts.end()}).Set("$FIL", name).Build());
    return command().OpenData(file, ReadErrors::kShown);
  }

  // Maps the fields to the keywords of these names, wherever they are in "Results".
  void Map(const std::vector<std::string>& names) {
    // A missing keyword ends Map before anything is mapped, but the calling test continues.
    for (const std::string& name : names) {
      ASSERT_TRUE(doc().results().FindByName(name, true)) << name;
    }
    MapFields(Database1(), names, KeywordsOf(doc()));
  }
};

// The first "Done when" of the databases: map, activate, analyse, answer Yes, restart.
TEST_F(DatabaseFlow, EachFitIsStoredAfterTheUserAgreesAndTheListOutlivesTheRun) {
  ASSERT_EQ(OpenSample("a.fcs", 50), OpenResult::kOk);
  // The first fit supplies Z_RCS, which Map needs to find. The database is not active yet, so no
  // question is asked.
  ASSERT_TRUE(command().AutoAnalysis());
  Map({"$FIL", "Z_RCS"});
  ASSERT_TRUE(Database1().ActivateDatabase(true));
  Database1().WriteKeyFile();
  EXPECT_EQ(GetStatusPaneTexts(doc())[5], "Db on");

  host.prompts.answers = {Answer::kYes};
  ASSERT_TRUE(command().AutoAnalysis());
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre("Do you want to save the current data in Database1?"));
  const std::vector<std::string> lines = SplitLines(DataFile());
  // One heading and one record. Each field ends in a tab, the last one included, so a line of two
  // fields has two tabs.
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0], "$FIL\tZ_RCS\t");
  EXPECT_THAT(lines[1], StartsWith("a.fcs\t"));
  EXPECT_EQ(lines[1],
            "a.fcs\t" + doc().data_file().analysis_keywords().Find("Z_RCS").value() + "\t");
  EXPECT_EQ(SplitLines(host.folder.Read(host.folder.path() / "data" / "Database1 key.txt")).size(),
            7U);

  // The list must be saved before the restart. The new document starts with the database off, and
  // reading the list both restores it and turns it on.
  doc().SaveDatabaseList();
  Restart();
  EXPECT_EQ(GetStatusPaneTexts(doc())[5], "Db off");
  doc().databases().ReadAndActivate(CDravexDoc::DatabaseListFile());
  EXPECT_EQ(GetStatusPaneTexts(doc())[5], "Db on");
  doc().set_user_group(UserGroup::kStandard);
  EXPECT_FALSE(Database1().MayEditMapping());
  // EditMapping refuses by itself, so the user group counts even if MayEditMapping is not asked
  // first.
  EXPECT_EQ(Database1().EditMapping(), CSmartDatabase::MapEdit::kRefused);
  doc().set_user_group(UserGroup::kAdvanced);
  EXPECT_TRUE(Database1().MayEditMapping());
}

TEST_F(DatabaseFlow, DecliningTheRecordStopsTheFitThatFollows) {
  ASSERT_EQ(OpenSample("a.fcs", 50), OpenResult::kOk);
  Map({"$FIL"});
  ASSERT_TRUE(Database1().ActivateDatabase(true));
  host.prompts.answers = {Answer::kNo};
  command().AutoAnalysis();
  EXPECT_TRUE(doc().fitter().status().stop_requested());
  // The one line is the heading: the file exists once the database is active, but the declined
  // record is not in it.
  EXPECT_EQ(SplitLines(DataFile()).size(), 1U);
}

// A record replaced from the viewer must hold the values of the report that is open now.
TEST_F(DatabaseFlow, AnOpenedReportIsWhatTheNextRecordHolds) {
  ASSERT_EQ(OpenSample("first.fcs", 50), OpenResult::kOk);
  ASSERT_TRUE(command().AutoAnalysis());
  ASSERT_TRUE(command().SaveReport("first.dvx", host.folder.path()));
  ASSERT_EQ(OpenSample("second.fcs", 60), OpenResult::kOk);
  ASSERT_TRUE(command().AutoAnalysis());
  Map({"$FIL"});
  // With the prompt off, the record is added without a question, which the empty prompt list
  // confirms.
  Database1().SetFlag(db_property::kPrompt, false);
  ASSERT_TRUE(Database1().ActivateDatabase(true));

  // Until here the latest values are those of second.fcs, so a record that still held them would
  // name the wrong file.
  ASSERT_TRUE(command().OpenReport(host.folder / "first.dvx"));
  Database1().ShowViewer(true);
  Database1().viewer()->Execute(ViewerCommand::kAddRecord, {});
  EXPECT_EQ(DataFile(), "$FIL\t\r\nfirst.fcs\t\r\n");
  EXPECT_THAT(host.prompts.TakeTexts(), IsEmpty());
}

}  // namespace
}  // namespace dravex
