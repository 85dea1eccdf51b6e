// One table of what another member of a shared folder can do against every file operation of the
// program. Each attack is made by a real second process of another user (uid 65534), in a folder
// of mode 0777 beside a private folder (0700) whose file (0600) nobody else may read. Whatever
// they lay or hold there, the program never writes or reads outside the shared folder for them,
// copies no private bytes to where they can read them, leaves their own files alone, does not
// freeze, and answers true only for what it stored. The table runs with the user as the
// administrator, and again as an ordinary user. The table's machinery is in
// support/shared_folder_attacks.h; the row of the PDF that a print into a file leaves is with the
// printer's tests, since this binary links no printing.

#include "support/shared_folder_attacks.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/wizards/prolif_wizard.h"
#include "app/automation/document_automation.h"
#include "app/settings/smart_log.h"
#include "database/database_rig.h"
#include "platform/storage/profile.h"
#include "support/curves.h"
#include "support/equations_rig.h"
#include "support/other_user.h"
#include "support/test_document.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using namespace shared_folder_attacks;

const std::string kDatabase = "A\tB\t\r\na1\tb1\t\r\n";

const std::string kCountList = CountListText(RoundedGaussians({{50, 2, 10000}, {100, 4, 1000}}));

// The shared folder's scene, with a document for the operations that a user starts, and a data
// file of the user's own for it.
class Scene : public SharedFolderScene {
 public:
  Scene() { WriteTestFile(Own() / "s1.asc", kCountList); }

  DocumentAutomation& automation() {
    if (!document_) document_ = std::make_unique<Document>();
    return document_->automation;
  }
  // The program's first database, with two fields, its files in `folder`.
  CSmartDatabase& database(const Path& folder) {
    if (!databases_) {
      databases_ = std::make_unique<DatabaseRig>();
      databases_->SetKeyword("Analysis keywords", "A", "x");
      databases_->SetKeyword("Analysis keywords", "B", "y");
      CSmartDatabase& database = databases_->first();
      database.SetString(db_property::kDatabasePath, WithTrailingSlash(folder.native()));
      database.SetDefaultPaths();
      databases_->MapFields(database, {"A", "B"});
      database.SetFlag(db_property::kPrompt, false);
      database.SetActive(true);
    }
    return databases_->first();
  }
  // The Proliferation Wizard after it built its model, with its partition table switched on.
  struct Partitions : KeywordLineSink {
    Partitions() {
      wizard.BuildNewModel(model, *this, 256);
      wizard.settings().export_partitions = true;
    }
    void ClearKeywordLines() override {}
    void AddKeyword(std::string_view /*name*/, std::string_view /*expression*/) override {}
    void AddComponentKeywords() override {}
    void AddUserKeywords() override {}
    TestHost host;
    CModel model;
    CProlifWizard wizard;
  };
  Partitions& partitions() {
    if (!partitions_) partitions_ = std::make_unique<Partitions>();
    return *partitions_;
  }
  // What the database's questions are answered with.
  ScriptedPrompts& database_prompts() { return databases_->host.prompts; }
  EquationsRig& equations() {
    if (!equations_) equations_ = std::make_unique<EquationsRig>();
    return *equations_;
  }
  // The program's log, in `folder` as the program's own data folder.
  CSmartLog& log(const Path& folder) {
    if (!log_) log_ = std::make_unique<Log>(folder);
    return log_->log;
  }

 private:
  struct Document : TestDocument {
    DocumentAutomation automation{doc(), [] {}};
  };
  struct Log {
    explicit Log(const Path& folder)
        : scope({host.prompts, host.profile, host.clock, host.events, host.status, host.shell,
                 Folders{.config = host.folder.path(), .data = folder}}) {
      log.SetFlag("LogActive", true);
    }
    TestHost host;
    HostScope scope;
    CSmartLog log{"DRVXLog", "Log"};
  };
  std::unique_ptr<Document> document_;
  std::unique_ptr<DatabaseRig> databases_;
  std::unique_ptr<EquationsRig> equations_;
  std::unique_ptr<Log> log_;
  std::unique_ptr<Partitions> partitions_;
};

// The rows.
using Operation = AttackedOperation<Scene>;

// The bytes of a report that the program saved.
const std::string& ReportBytes() {
  static const std::string bytes = [] {
    TestDocument document;
    DocumentAutomation automation(document.doc(), [] {});
    document.host.folder.Write("s1.asc", kCountList);
    automation.SetDataPath(document.host.folder.path().native());
    automation.OpenData("s1.asc");
    automation.SaveReport("r.dvx");
    return document.host.folder.Read("r.dvx");
  }();
  return bytes;
}

// The keyword map's fields with one more, "C".
bool AddField(CSmartDatabase& database) {
  CKmrRecordDefinition map("Map definition", {});
  for (const char* name : {"A", "B", "C"}) {
    auto field = std::make_unique<CKmrFieldDefinition>(name);
    database.InitFieldDefinition(name, "", *field);
    map.AddField(std::move(field));
  }
  return database.ApplyMap(map, true);
}

bool Stored(CSmartDatabase& database) {
  return database.ActivateDatabase(true) &&
         database.SaveRecord(false) == CSmartDatabase::SaveResult::kSaved;
}

bool Rewritten(CSmartDatabase& database) {
  if (!database.ActivateDatabase(true)) return false;
  CDatabaseRecord record(&database.record_definition());
  record.SetValue(0, CKmrVariant("r"));
  record.SetValue(1, CKmrVariant("s"));
  return database.ReplaceRecord(0, record);
}

// The answers to "Database Already Exists".
constexpr int kUseExisting = 0;
constexpr int kOverwrite = 1;

bool MovedHere(Scene& scene, const Path& target, int answer) {
  CSmartDatabase& database = scene.database(scene.Own());
  scene.database_prompts().choices = {answer};
  return database.ActivateDatabase(true) &&
         database.MoveTo(WithTrailingSlash(FolderOf(target).native()));
}

bool Renamed(Scene& scene, const Path& target, int answer) {
  CSmartDatabase& database = scene.database(FolderOf(target));
  scene.database_prompts().choices = {answer};
  return database.ActivateDatabase(true) && database.Rename("Database2");
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::vector<Operation> Operations() {
  // clang-format off
  //                         none | at | along | swap | draft | open | dangling | huge | lock | replaced | back
  return {
      {"read a file",          "xxxx--xx--x", false, "x.dvx", kContents, [](Scene& scene, const Path& target) {
         return Succeeds([&] { scene.read = AsChars(ReadFile(target)); }); }},
      {"replace a file",       "xxxxxxxxx-x", true, "x.dvx", kContents, [](Scene&, const Path& target) {
         return Succeeds([&] { ReplaceFile(target, AsBytes("mine")); }); }, "mine"},
      {"create a new file",    "xxxxxxxx--x", true, "x.dvx", kContents, [](Scene&, const Path& target) {
         return Succeeds([&] { CreateNewFile(target, AsBytes("mine")); }); }, "mine", true},
      {"copy a file of one's own", "xxxxxxxx--x", true, "x.dvx", kContents, [](Scene& scene, const Path& target) {
         return Succeeds([&] { CopyFile(scene.Own() / "mine", target); }); }, "mine"},
      {"copy from the folder", "xxxx--xx--x", false, "x.dvx", kContents, [](Scene& scene, const Path& target) {
         return Succeeds([&] { CopyFile(target, scene.Own() / "copy"); }); }},
      {"append to a file",     "xxxx--xx-xx", true, "x.dvx", kContents, [](Scene& scene, const Path& target) {
         return Succeeds([&] {
           if (!scene.identity) scene.identity = IdentityOf(target);
           AppendToFile(target, AsBytes("4\n"), scene.identity);
         }); }, "4\n"},
      {"update in place",      "xxxx--xx--x", true, "x.dvx", kContents, [](Scene&, const Path& target) {
         return Succeeds([&] { UpdatableFile(target, IfMissing::kCreate).Append(AsBytes("4\n")); }); }, "4\n"},
      {"remove a file",        "x-x-------x", true, "x.dvx", kContents, [](Scene&, const Path& target) {
         return Succeeds([&] { RemoveFile(target); }); }},
      {"create a folder",      "xxxx--x---x", true, "new", kContents, [](Scene&, const Path& target) {
         return Succeeds([&] { CreateFolder(target); }); }, "", true},
      {"make an own folder",   "xxxx--x---x", true, "dravex", kContents, [](Scene&, const Path& target) {
         return Succeeds([&] { CreateOwnFolder(target); }); }, "", true},
      {"lock a file",          "xxx---x-x-x", true, "x.dvx", kContents, [](Scene&, const Path& target) {
         return Succeeds([&] { FileLock{target}; }); }},
      {"write the profile",    "xxxxxxxxx-x", true, "Dravex.INI", "[A]\nb=1\n", [](Scene&, const Path& target) {
         return Profile(target).WriteString("A", "b", "2"); }, "b=2", false, "[A]\nb=secret\n"},
      {"read the profile",     "xxx---xx--x", false, "Dravex.INI", "[A]\nb=1\n", [](Scene& scene, const Path& target) {
         const Profile profile(target);
         scene.read = profile.GetString("A", "b");
         return !profile.read_problem() && scene.read == "1"; }, "", false, "[A]\nb=secret\n"},
      {"write a log line",     "xxxxx-xxx-x", true, "DRVXLog.log", kContents, [](Scene& scene, const Path& target) {
         return scene.log(FolderOf(target)).WriteEntry("Entry"); }, "Entry"},
      {"open a data file",     "xxxx--xx--x", false, "s1.asc", kCountList, [](Scene& scene, const Path& target) {
         return scene.automation().SetDataPath(FolderOf(target).native()) &&
                scene.automation().OpenData(target.filename().native()) == 0; }, "", false, kCountList},
      {"save a report",        "xxxxxxxx--x", true, "x.dvx", kContents, [](Scene& scene, const Path& target) {
         return scene.automation().SetReportPath(FolderOf(target).native()) &&
                scene.automation().SaveReport(target.filename().native()); }},
      {"open a report",        "xxxx--xx--x", false, "x.dvx", ReportBytes(), [](Scene& scene, const Path& target) {
         return scene.automation().OpenReport(target.native()); }, "", false, ReportBytes()},
      {"save a graphic",       "xxxxxxxx--x", true, "x.wmf", kContents, [](Scene& scene, const Path& target) {
         return scene.automation().SetDataPath(scene.Own().native()) &&
                scene.automation().OpenData("s1.asc") == 0 &&
                scene.automation().SetReportPath(FolderOf(target).native()) &&
                scene.automation().SaveGraphic("Report", target.filename().native()); }},
      {"read an include file", "xxxx--xx--x", false, "x.txt", "\"A\"\n", [](Scene& scene, const Path& target) {
         EquationsRig& rig = scene.equations();
         rig.model.SetModelFolder(FolderOf(target).native());
         rig.model.definition().RemoveAllEquations();
         rig.model.definition().AddEquation("#include \"x.txt\"");
         rig.equations.LoadReportEquations();
         rig.equations.Recalculate();
         scene.read = Joined(rig.blocks[0].lines);
         return rig.host.prompts.TakeTexts().empty() && scene.read == "A\n"; }, "", false, "\"secret\"\n"},
      {"export the partitions", "xxxxxxxx--x", true, "ProlifWizardPartitions.txt", kContents, [](Scene& scene, const Path& target) {
         Scene::Partitions& partitions = scene.partitions();
         partitions.wizard.ExportPartitions(partitions.model, "a.fcs", 256, FolderOf(target));
         return partitions.host.prompts.TakeTexts().empty(); }, "Prolif Wizard Partitions"},
      {"append a record",      "xxxxx--xxxx", true, "Database1.txt", kDatabase, [](Scene& scene, const Path& target) {
         return Stored(scene.database(FolderOf(target))); }, "x\ty\t"},
      {"rewrite the records",  "xxxxxxxxxxx", true, "Database1.txt", kDatabase, [](Scene& scene, const Path& target) {
         return Rewritten(scene.database(FolderOf(target))); }, "r\ts\t"},
      {"change the fields",    "xxxxxxxxxxx", true, "Database1.txt", kDatabase, [](Scene& scene, const Path& target) {
         CSmartDatabase& database = scene.database(FolderOf(target));
         return database.ActivateDatabase(true) && AddField(database); }, "A\tB\tC\t"},
      {"back up a database",   "xxxxx-xx--x", false, "Database1.txt", kDatabase, [](Scene& scene, const Path& target) {
         CSmartDatabase& database = scene.database(FolderOf(target));
         return database.ActivateDatabase(true) && database.Backup(); }},
      {"back up onto a name",  "xxxxxxxx--x", true, "Database1.txt backup", kDatabase, [](Scene& scene, const Path& target) {
         CSmartDatabase& database = scene.database(FolderOf(target));
         return database.ActivateDatabase(true) && database.Backup(); }, "A\tB\t", true},
      {"read the keyword map", "xxxx--xx--x", false, "Database1.map", "", [](Scene& scene, const Path& target) {
         return scene.database(FolderOf(target)).ActivateDatabase(true); }, "", true},
      {"move a database here", "xxxxxxxx--x", true, "Database1.txt", kDatabase, [](Scene& scene, const Path& target) {
         return MovedHere(scene, target, kOverwrite); }, "A\tB\t", true},
      {"move onto a namesake", "xxx---xx--x", true, "Database1.txt", kDatabase, [](Scene& scene, const Path& target) {
         return MovedHere(scene, target, kUseExisting); }, "A\tB\t", true},
      {"rename a database",    "xxxxxxxx--x", true, "Database2.txt", kDatabase, [](Scene& scene, const Path& target) {
         return Renamed(scene, target, kOverwrite); }, "A\tB\t", true},
      {"rename onto a namesake", "xxx---xx--x", true, "Database2.txt", kDatabase, [](Scene& scene, const Path& target) {
         return Renamed(scene, target, kUseExisting); }, "A\tB\t", true},
  };
  // clang-format on
}

TEST(SharedFolderAttacks, NothingAnotherUserLaysOrHoldsTurnsAnOperation) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  ReportBytes();  // Made once, before any watchdog runs.
  AttackEveryCell(Operations());
}

// Sticky folders, the access of folders, umasks and groups only show with a user whom the kernel
// checks.
TEST(SharedFolderAttacks, NothingAnotherUserLaysOrHoldsTurnsAnOperationOfAnOrdinaryUser) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  ReportBytes();
  EXPECT_TRUE(AsOrdinaryUser(kColleague, [] {
    AttackEveryCell(Operations());
    return ::testing::Test::HasFailure() ? 1 : 0;
  }));
}

}  // namespace
}  // namespace dravex
