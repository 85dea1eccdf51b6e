#include <gmock/gmock.h>

#include "app/automation/document_automation.h"
#include "database/database_properties.h"
#include "database/record_definition.h"
#include "equations/keywords/setting_names.h"
#include "platform/text/numbers.h"
#include "support/curves.h"
#include "support/fcs_builder.h"
#include "support/field_map.h"
#include "support/test_document.h"

namespace dravex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Automation : public testing::Test, public TestDocument {
 protected:
  Automation() {
    host.folder.Write("s1.asc", CountListText(RoundedGaussians({{50, 2, 10000}, {100, 4, 1000}})));
  }

  double ExternalReference() {
    return doc().auto_settings().GetDoubleProperty(auto_setting::kExternalReferenceMean);
  }

  int closes = 0;
  DocumentAutomation automation{doc(), [this] { ++closes; }};
};

TEST_F(Automation, AnalysesAndSavesAFileOfTheDataFolder) {
  EXPECT_EQ(automation.OpenData("s1.asc"), 6) << "no data folder yet";
  ASSERT_TRUE(automation.SetDataPath(host.folder.path().native()));
  EXPECT_EQ(automation.OpenData("missing.asc"), 6);
  EXPECT_FALSE(automation.AutoAnalysis());
  ASSERT_EQ(automation.OpenData("s1.asc"), 0);
  EXPECT_EQ(automation.ProcessEquation("[ANALYSIS]"), "Not analyzed");
  ASSERT_TRUE(automation.AutoAnalysis());
  EXPECT_EQ(automation.ProcessEquation("[ANALYSIS]"), "Automatic analysis");
  EXPECT_EQ(automation.ProcessEquation(""), "");

  ASSERT_TRUE(automation.SaveReport(""));
  EXPECT_TRUE(FileExists(host.folder / "s1_asc.dvx"));
  EXPECT_EQ(doc().current_command(), CommandId::kAutoSaveReport);
  EXPECT_TRUE(automation.SaveGraphic("report", ""));
  EXPECT_TRUE(FileExists(host.folder / "rpt_s1.asc.wmf"));
  EXPECT_TRUE(automation.SaveGraphic("HISTOGRAM", "h.wmf"));
  EXPECT_TRUE(FileExists(host.folder / "h.wmf"));
  EXPECT_FALSE(automation.SaveGraphic("Page", ""));
  host.folder.Write("in the way", "x");
  EXPECT_FALSE(automation.SaveReport("in the way/x.dvx"));
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre(testing::EndsWith(
                  Format("%s: Not a directory.", host.folder / "in the way/x.dvx"))));
  // A graphic says why as a report does, so that a script can learn it.
  EXPECT_FALSE(automation.SaveGraphic("Report", "in the way/x.wmf"));
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre(testing::EndsWith(
                  Format("%s: Not a directory.", host.folder / "in the way/x.wmf"))));

  automation.PrintReport();
  EXPECT_EQ(printer.pages.size(), 1U);
  EXPECT_EQ(doc().current_command(), CommandId::kPrintDirectly);
  EXPECT_THAT(host.prompts.shown, IsEmpty());
}

// Until the file is shown as the report, the page is drawn as for the next file of a batch.
TEST_F(Automation, OpenDataRecordsTheCommandItStandsFor) {
  ASSERT_TRUE(automation.SetDataPath(host.folder.path().native()));
  for (const auto& [name, recorded] :
       {std::pair{"missing.asc", CommandId::kGetNextFile}, {"s1.asc", CommandId::kReport}}) {
    doc().SetCurrentCommand(CommandId::kPositionRanges);
    automation.OpenData(name);
    EXPECT_EQ(doc().current_command(), recorded) << name;
  }
}

// A folder that is not there (yet) is taken all the same, so that a script never goes on with the
// files of the folder before.
TEST_F(Automation, FoldersAreTakenAsGiven) {
  const Path folder = host.folder.path();
  ASSERT_TRUE(automation.SetDataPath(folder.native()));
  const Path missing = folder / "not mounted yet";
  EXPECT_TRUE(automation.SetDataPath(missing.native()));
  EXPECT_TRUE(automation.SetReportPath(missing.native()));
  EXPECT_TRUE(automation.SetModelPath(missing.native()));
  EXPECT_EQ(automation.OpenData("s1.asc"), 6);
  EXPECT_EQ(doc().model().GetModelFolder(), missing.native());
  EXPECT_EQ(host.profile.GetString(kPathwaysSection, kReportFolderKey), missing.native());
  EXPECT_THAT(host.prompts.shown, IsEmpty());

  // With the data folder empty a name is opened as it stands.
  EXPECT_TRUE(automation.SetDataPath(""));
  ASSERT_EQ(automation.OpenData((folder / "s1.asc").native()), 0);
  EXPECT_FALSE(automation.SaveReport(""));
  EXPECT_FALSE(FileExists(folder / "s1_asc.dvx"));
  EXPECT_THAT(host.prompts.TakeTexts(), testing::Not(IsEmpty()));

  // A folder that the profile cannot store is this run's, and the profile has said so.
  std::filesystem::remove(host.profile.file());
  std::filesystem::create_directory(host.profile.file());
  EXPECT_TRUE(automation.SetReportPath(folder.native()));
  EXPECT_EQ(host.prompts.TakeTexts().size(), 1U);
  EXPECT_TRUE(automation.SaveReport(""));
  EXPECT_TRUE(FileExists(folder / "s1_asc.dvx"));

  // No folder is the folder that each start works in, not the one that this run works in.
  std::filesystem::remove(host.profile.file());
  EXPECT_TRUE(automation.SetReportPath(""));
  EXPECT_EQ(host.profile.GetString(kPathwaysSection, kReportFolderKey, "none"), "");
}

// What a scripted batch is run for is the record, so a fit whose record was not stored is no
// success.
TEST_F(Automation, AnAnalysisWhoseRecordWasNotStoredAnswersFalse) {
  ASSERT_TRUE(automation.SetDataPath(host.folder.path().native()));
  ASSERT_EQ(automation.OpenData("s1.asc"), 0);
  ASSERT_TRUE(automation.AutoAnalysis());
  CSmartDatabase& database = *doc().databases().databases().front();
  ASSERT_TRUE(doc().results().FindByName("Z_RCS", true));
  MapFields(database, {"Z_RCS"}, KeywordsOf(doc()));
  database.SetFlag(db_property::kPrompt, false);
  ASSERT_TRUE(database.ActivateDatabase(true));
  ASSERT_TRUE(automation.AutoAnalysis());

  const Path records = database.database_file();
  std::filesystem::remove(records);
  std::filesystem::create_directory(records);
  EXPECT_FALSE(automation.AutoAnalysis());
  EXPECT_EQ(automation.ProcessEquation("[ANALYSIS]"), "Automatic analysis");
  EXPECT_THAT(host.prompts.TakeTexts(), testing::Contains(testing::HasSubstr(records.native())));
}

// A script goes on from the answer, and must not go on with a report that it did not get.
TEST_F(Automation, ReportsThatCannotBeReadAnswerFalse) {
  EXPECT_FALSE(automation.OpenReport(""));
  host.folder.Write("damaged.dvx", "not a report");
  for (const char* name : {"none.dvx", "damaged.dvx"}) {
    EXPECT_FALSE(automation.OpenReport((host.folder / name).native())) << name;
    EXPECT_EQ(host.prompts.TakeTexts().size(), 1U) << name << " is said once";
  }
  ASSERT_TRUE(automation.SetDataPath(host.folder.path().native()));
  ASSERT_EQ(automation.OpenData("s1.asc"), 0);
  ASSERT_TRUE(automation.SaveReport("r.dvx"));
  doc().SetModified();
  EXPECT_TRUE(automation.OpenReport((host.folder / "r.dvx").native()));
  EXPECT_THAT(host.prompts.shown, IsEmpty()) << "a script is never asked to save";
}

TEST_F(Automation, SetsTheExternalReferenceInTheHistogramsChannels) {
  EXPECT_FALSE(automation.SetProperty("ExternalReference", "120"));
  EXPECT_EQ(ExternalReference(), -1.0) << "without a histogram nothing is stored";

  ASSERT_TRUE(automation.SetDataPath(host.folder.path().native()));
  ASSERT_EQ(automation.OpenData("s1.asc"), 0);
  const struct {
    const char* value;
    double stored;
  } cases[] = {{"120,1024", 30.0}, {"300", 255.0}, {"-5", 0.0}, {"64.5,0", 64.5}, {"x", 0.0}};
  for (const auto& [value, stored] : cases) {
    EXPECT_TRUE(automation.SetProperty("externalreference", value));
    EXPECT_EQ(ExternalReference(), stored) << value;
  }
}

TEST_F(Automation, SwitchesTheModelsPartsByName) {
  EXPECT_TRUE(automation.SetProperty("STANDARDS", "2"));
  EXPECT_EQ(doc().model().number_of_standards(), 2);
  EXPECT_TRUE(automation.SetProperty("Standards", "3"));
  EXPECT_EQ(doc().model().number_of_standards(), 0);
  EXPECT_TRUE(automation.SetProperty("AutoDebris", "OFF"));
  EXPECT_FALSE(doc().model().auto_debris());
  EXPECT_TRUE(automation.SetProperty("autodebris", "yes"));
  EXPECT_TRUE(doc().model().auto_debris());
  EXPECT_FALSE(automation.SetProperty("Colour", "Red"));
}

// A fit lets events through, and with them the calls of a script. What would change the data, the
// model or the report under the fit is refused; what only draws or reads the page and the results
// is done.
TEST_F(Automation, RefusesWhileAFitRunsWhatWouldChangeItAndQuitsAfterIt) {
  ASSERT_TRUE(automation.SetDataPath(host.folder.path().native()));
  ASSERT_EQ(automation.OpenData("s1.asc"), 0);
  ASSERT_TRUE(automation.SaveReport("before.dvx"));
  clipboard.contents = {.text = "Pasted during the fit"};
  int calls = 0;
  fit_observer.during_fit = [&] {
    if (calls++ > 0) return;
    EXPECT_FALSE(automation.AutoAnalysis());
    EXPECT_EQ(automation.OpenData("s1.asc"), 6);
    EXPECT_FALSE(automation.OpenReport((host.folder / "before.dvx").native()));
    EXPECT_FALSE(automation.SetProperty("Standards", "1"));
    EXPECT_FALSE(automation.SetProperty("AutoDebris", "Off"));
    EXPECT_FALSE(automation.SaveReport(""));

    EXPECT_TRUE(automation.SetProperty("ExternalReference", "60"));
    EXPECT_EQ(automation.ProcessEquation("[ANALYSIS]"), "Automatic analysis");
    EXPECT_TRUE(automation.SaveGraphic("Report", "during.wmf"));
    automation.Paste();
    automation.Copy("Graph");
    const int repaints = window.repaints;
    automation.Refresh();
    EXPECT_GT(window.repaints, repaints);
    automation.InsertAnalysisKeyword("DURING", "fit");
    // A folder is no part of the fit, and a script that sets one must not go on with the old.
    EXPECT_TRUE(automation.SetModelPath("/models of today"));
    EXPECT_TRUE(automation.SetDataPath("/data of today"));
    EXPECT_TRUE(automation.SetReportPath("/reports of today"));
    // The print ends while the fit goes on, which must still turn others away.
    automation.PrintReport();
    EXPECT_EQ(printer.pages.size(), 1U);
    EXPECT_TRUE(command().IsBusy());
    EXPECT_EQ(automation.OpenData("s1.asc"), 6);
    automation.Quit();
    host.events.Tick();
  };
  ASSERT_TRUE(automation.AutoAnalysis());
  EXPECT_GT(calls, 0);
  EXPECT_EQ(doc().model().number_of_standards(), 0);
  EXPECT_TRUE(doc().model().auto_debris());
  EXPECT_EQ(ExternalReference(), 60.0);
  EXPECT_TRUE(FileExists(host.folder / "during.wmf"));
  EXPECT_TRUE(clipboard.contents.metafile.has_value());
  EXPECT_THAT(PageTexts(), testing::Contains("Pasted during the fit"));
  EXPECT_EQ(doc().data_file().GetAnalysisKeyword("DURING"), "fit");
  EXPECT_EQ(doc().model().GetModelFolder(), "/models of today");
  EXPECT_EQ(command().GetDataPath(), "/data of today");
  EXPECT_EQ(doc().GetReportFolder(), "/reports of today/");
  EXPECT_EQ(closes, 0);
  host.events.Tick();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(doc().modified());
}

TEST_F(Automation, StoresKeywordsAmongTheResults) {
  ASSERT_TRUE(automation.SetDataPath(host.folder.path().native()));
  ASSERT_EQ(automation.OpenData("s1.asc"), 0);
  automation.InsertAnalysisKeyword("OPERATOR", "J. Doe");
  EXPECT_EQ(automation.ProcessEquation("[OPERATOR]"), "J. Doe");
  EXPECT_TRUE(automation.SetUpdate(false));
  EXPECT_FALSE(automation.SetUpdate(true));
  automation.Quit();
  EXPECT_EQ(closes, 1);
}

TEST_F(Automation, ReadsListModeAtTheParameterThatTheOpenedReportChose) {
  // The DNA content comes after the place of the parameter that is preselected.
  FcsBuilder fcs = FcsBuilder::ListMode({"FSC", "SSC", "TIME", "DNA"}, {256, 16});
  const std::vector<int> counts = RoundedGaussians({{50, 2, 10000}, {100, 4, 1000}});
  for (int channel = 0; channel < 256; ++channel) {
    fcs.AddEvents({100, 100, 7, static_cast<double>(channel)}, counts[channel]);
  }
  const Path file = host.folder.Write("nuclei.fcs", fcs.Build());
  const auto analysed = [this] { return doc().data_file().list_mode().analysis_parameter(); };
  ASSERT_TRUE(automation.SetDataPath(host.folder.path().native()));
  ASSERT_EQ(automation.OpenData("nuclei.fcs"), 0);
  EXPECT_EQ(analysed(), 2);

  // Chosen once in the program, and kept by the report.
  list_mode_dialogs.parameter = 3;
  ASSERT_EQ(command().OpenData(file, ReadErrors::kShown), OpenResult::kOk);
  ASSERT_TRUE(command().SaveReport("dna.dvx"));
  list_mode_dialogs.parameter.reset();
  Restart();
  DocumentAutomation script(doc(), [] {});
  ASSERT_TRUE(script.SetDataPath(host.folder.path().native()));
  ASSERT_TRUE(script.OpenReport((host.folder / "dna.dvx").native()));
  ASSERT_EQ(script.OpenData("nuclei.fcs"), 0);
  EXPECT_EQ(analysed(), 3);
  ASSERT_TRUE(script.AutoAnalysis());
  EXPECT_EQ(script.ProcessEquation("[Z_Dip_G1_Mean]").substr(0, 2), "50");
}

}  // namespace
}  // namespace dravex
