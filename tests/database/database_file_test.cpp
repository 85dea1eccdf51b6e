#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "database_rig.h"
#include "objectmodel/utilities/utilities.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "support/faults.h"

namespace dravex {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

auto ThatFileIsTooLarge() {
  return ::testing::AllOf(
      ::testing::StartsWith("Database Database1 cannot be opened for writing.  It may be in use by "
                            "another application.\n"),
      ::testing::EndsWith("Database1.txt: File too large."));
}

// A second process that runs `work` until it is stopped.
class Rival {
 public:
  explicit Rival(const std::function<void()>& work) : pid_(fork()) {
    if (pid_ == 0) {
      work();
      _exit(0);
    }
  }
  Rival(const Rival&) = delete;
  Rival& operator=(const Rival&) = delete;
  ~Rival() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_;
};

// A database whose file the test writes itself.
class DatabaseFile : public DatabaseRig, public ::testing::Test {
 protected:
  CSmartDatabase& Attach(std::string_view contents) {
    host.folder.Write("data/Database1.txt", contents);
    CSmartDatabase& database = first();
    database.SetFlag(db_property::kPrompt, false);
    EXPECT_TRUE(database.ActivateDatabase(true));
    return database;
  }
  std::string Contents() { return host.folder.Read("data/Database1.txt"); }
  std::vector<RecordRow> Rows() { return first().ReadAllRecords().value(); }

  // Each record of `count` has the values "a<n>" and "b<n>".
  static std::string FileOf(int count) {
    std::string text = "A\tB\t\r\n";
    for (int n = 1; n <= count; ++n) text += Format("a%d\tb%d\t\r\n", n, n);
    return text;
  }
};

TEST_F(DatabaseFile, RecordLinesReadBackInTheirOwnColumns) {
  struct Case {
    std::string file;
    std::vector<RecordRow> rows;
    bool warns;
  };
  const std::vector<Case> cases = {
      {"A\tB\t\r\n1.5\t\t\r\n", {{"1.5", ""}}, false},
      {"A\tB\t\r\n\tx\t\r\n", {{"", "x"}}, false},
      {"A\tB\tC\t\nx\ty\t\n", {{"x", "y", ""}}, false},
      {"A\tB\t\rx\ty\t\r", {{"x", "y"}}, false},
      {"A\tB\t\r\nx\r\n\r\n", {{"x", ""}, {"", ""}}, true},
      {"A\tB\tC\tD\t\r\nx\ty\t\r\n", {{"x", "y", "", ""}}, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.file);
    Restart();
    CSmartDatabase& database = Attach(test.file);
    EXPECT_EQ(database.RecordCount(), SizeOf(test.rows));
    EXPECT_EQ(Rows(), test.rows);
    database.ReadAllRecords();
    const std::vector<std::string> told = host.prompts.TakeTexts();
    EXPECT_EQ(told.size(), test.warns ? 1U : 0U);
  }
}

TEST_F(DatabaseFile, ValuesCannotShiftColumnsOrJoinRecords) {
  CSmartDatabase& database = Attach("A\tB\t\r\nold\tline\t");
  CDatabaseRecord record(&database.record_definition());
  record.SetValue(0, CKmrVariant("one\ttwo"));
  record.SetValue(1, CKmrVariant("three\r\nfour"));
  ASSERT_EQ(database.AddRecord(record), 1);
  EXPECT_EQ(Contents(), "A\tB\t\r\nold\tline\t\r\none two\tthree  four\t\r\n");
  EXPECT_EQ(database.RecordCount(), 2);

  const std::string long_value(100000, 'x');
  record.SetValue(0, CKmrVariant(long_value));
  ASSERT_TRUE(database.AddRecord(record));
  EXPECT_EQ(Rows().back().front(), long_value);
}

// The user changes fields A, B to B, C in the keyword map dialog.
TEST_F(DatabaseFile, NewFieldsKeepTheValuesOfTheirNamesakesAndTheOldFileIsBackedUp) {
  CSmartDatabase& database = Attach(FileOf(5));
  // Another program adds a record after this one last looked.
  AppendToFile(host.folder / "data/Database1.txt", AsBytes("a6\tb6\t\r\n"));
  const std::string before = Contents();
  SetKeyword("Analysis keywords", "C", "3");
  windows.scripts.push_back([](CKeywordMapDlg& dialog) {
    dialog.Delete(std::vector{0});
    AddKeyword(dialog, "Analysis keywords", "C");
    return true;
  });
  host.prompts.answers = {Answer::kYes};
  ASSERT_EQ(database.EditMapping(), CSmartDatabase::MapEdit::kConfirmed);
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre("The changes you are about to make will affect 6 records. Do you want "
                          "to continue?"));
  EXPECT_EQ(Contents(),
            "B\tC\t\r\nb1\t??\t\r\nb2\t??\t\r\nb3\t??\t\r\nb4\t??\t\r\nb5\t??\t\r\nb6\t??\t\r\n");
  EXPECT_EQ(host.folder.Read("data/Database1.txt backup"), before);
  EXPECT_EQ(database.record_definition().FieldNames(), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(database.map_definition().FieldNames(), (std::vector<std::string>{"B", "C"}));
}

TEST_F(DatabaseFile, ARenamedFieldKeepsItsValuesAndANameInUseIsRefused) {
  CSmartDatabase& database = Attach(FileOf(2));
  windows.scripts.push_back([](CKeywordMapDlg& dialog) {
    EXPECT_FALSE(dialog.Rename(0, "b"));
    dialog.map().AddField(std::make_unique<CKmrFieldDefinition>("New"));
    EXPECT_FALSE(dialog.Rename(0, "new"));
    EXPECT_TRUE(dialog.Rename(1, "Second"));
    return true;
  });
  ASSERT_EQ(database.EditMapping(), CSmartDatabase::MapEdit::kConfirmed);
  EXPECT_EQ(Contents(), "A\tSecond\tNew\t\r\na1\tb1\t??\t\r\na2\tb2\t??\t\r\n");
  EXPECT_FALSE(database.map_definition().GetField(1)->Find(db_property::kFormerName));
  const std::vector<std::string> told = host.prompts.TakeTexts();
  ASSERT_EQ(told.size(), 3U);
  EXPECT_EQ(told[0], "The field name you entered, b cannot be used. It may already be in use.");
}

TEST_F(DatabaseFile, TheViewerDeletesRowsWithoutRenumberingThem) {
  CSmartDatabase& database = Attach(FileOf(5));
  database.ShowViewer(true);
  CKmrDbViewer& viewer = *database.viewer();
  ASSERT_EQ(viewer.rows().size(), 5U);
  EXPECT_EQ(viewer.columns().front().title, "Id");
  host.prompts.answers = {Answer::kYes};
  viewer.Execute(ViewerCommand::kDeleteRecord, std::vector{2});
  std::vector<std::string> ids;
  for (const CKmrDbViewer::Row& row : viewer.rows()) ids.push_back(row.id);
  EXPECT_THAT(ids, ElementsAre("1", "2", "4", "5"));
  EXPECT_THAT(Contents(), ::testing::Not(HasSubstr("a3")));
  EXPECT_EQ(database.RecordCount(), 4);

  // Selecting every row deletes all, but not a record that someone else has added meanwhile.
  AppendToFile(host.folder / "data/Database1.txt", AsBytes("a6\tb6\t\r\n"));
  host.prompts.answers = {Answer::kYes};
  viewer.Execute(ViewerCommand::kDeleteRecord, std::vector{0, 1, 2, 3});
  EXPECT_EQ(Contents(), "A\tB\t\r\na6\tb6\t\r\n");
}

// The window is there before the records are read, and the text changes every 45 / 20 + 1 rows.
// The database was switched on as "Activate all" does it, without attaching its files.
TEST_F(DatabaseFile, TheViewerShowsHowFarItHasReadAboutTwentyTimes) {
  host.folder.Write("data/Database1.txt", FileOf(45));
  first().SetActive(true);
  first().ShowViewer(true);
  std::vector<std::string> expected = {"shown"};
  for (const int percent : {0, 6, 13, 20, 26, 33, 40, 46, 53, 60, 66, 73, 80, 86, 93}) {
    expected.push_back(Format("Reading the database.  %d %% complete...", percent));
  }
  expected.emplace_back();
  EXPECT_EQ(windows.viewer_told, expected);
  EXPECT_EQ(first().viewer()->columns().size(), 3U);
  EXPECT_EQ(first().viewer()->rows().size(), 45U);

  // Without records there is nothing to wait for.
  first().DestroyViewer();
  windows.viewer_told.clear();
  first().DeleteAllRecords();
  first().ShowViewer(true);
  EXPECT_EQ(windows.viewer_told, (std::vector<std::string>{"shown", ""}));
}

// Being told something or shown progress may run events, in which a save of this program would
// wait for the file's lock; so nothing is said while the lock is held.
TEST_F(DatabaseFile, NothingIsSaidWhileTheFileIsLocked) {
  struct LockWatchingPrompts final : UnattendedPrompts {
    void Tell(const Message& message) override { Note(message.text); }
    void Note(const std::string& text) {
      said.push_back(text);
      while_locked |= IsFileInUse(file);
    }
    Path file;
    std::vector<std::string> said;
    bool while_locked = false;
  };
  CKmrRecordDefinition new_fields("Map definition", {});
  new_fields.AddField(std::make_unique<CKmrFieldDefinition>("C"));
  const std::vector<std::pair<std::string, std::function<void(CSmartDatabase&)>>> cases = {
      {"all records, short", [](CSmartDatabase& database) { database.ReadAllRecords(); }},
      {"one record, short", [](CSmartDatabase& database) { database.ReadRecord(0); }},
      {"new fields, no backup",
       [&](CSmartDatabase& database) { database.ChangeFields(new_fields); }},
  };
  for (const auto& [name, operation] : cases) {
    SCOPED_TRACE(name);
    Restart();
    std::filesystem::create_directories(host.folder / "data/Database1.txt backup");
    CSmartDatabase& database = Attach("A\tB\t\r\nx\r\n");
    LockWatchingPrompts prompts;
    prompts.file = database.database_file();
    const HostScope watched(
        {prompts, host.profile, host.clock, host.events, host.status, host.shell, Host().folders});
    operation(database);
    database.ReadAllRecords([&](int /*read*/, int /*count*/) { prompts.Note("progress"); });
    EXPECT_GE(prompts.said.size(), 2U);
    EXPECT_FALSE(prompts.while_locked);
  }
}

// The header was lost, but not the records under it. The attach only reads; the header comes
// with the next change of fields.
TEST_F(DatabaseFile, AFileWithoutHeaderGetsTheMapsAndKeepsItsRecords) {
  host.folder.Write("data/Database1.txt", "\r\nx\ty\t\r\n");
  MapFields(first(), {"A", "B"});
  ASSERT_TRUE(first().ActivateDatabase(true));
  EXPECT_EQ(first().RecordCount(), 1);
  EXPECT_EQ(Contents(), "\r\nx\ty\t\r\n");
  SetKeyword("Analysis keywords", "C", "3");
  windows.scripts.push_back([](CKeywordMapDlg& dialog) {
    AddKeyword(dialog, "Analysis keywords", "C");
    return true;
  });
  host.prompts.answers = {Answer::kYes};
  ASSERT_EQ(first().EditMapping(), CSmartDatabase::MapEdit::kConfirmed);
  EXPECT_EQ(Contents(), "A\tB\tC\t\r\nx\ty\t??\t\r\n");
}

// The message says which file and why: a full disk is not a file that someone else holds.
TEST_F(DatabaseFile, AFileThatCannotBeOpenedIsNamedWithTheReasonAndNothingTakesItsPlace) {
  const Path file = host.folder / "data/Database1.txt";
  const Path elsewhere = host.folder / "elsewhere.txt";
  struct Case {
    std::string name;
    std::function<bool()> plant;  // False when it cannot be planted here.
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"a folder in the way", [&] { return std::filesystem::create_directories(file); },
       "Is a directory"},
      {"a full disk", [] { return true; }, "File too large"},
      {"another user's link", [&] { return PlantForeignLink(elsewhere, file); },
       "Is a symbolic link that another user owns"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Restart();
    std::filesystem::remove_all(file);
    if (!test.plant()) continue;
    first().SetActive(true);
    {
      const FileSizeLimit disk_full(1);
      EXPECT_FALSE(first().ActivateDatabase(true));
    }
    EXPECT_FALSE(IsRegularFile(file));
    EXPECT_FALSE(FileExists(elsewhere));
    EXPECT_THAT(host.prompts.TakeTexts(),
                ElementsAre("The database, Database1, cannot be opened. Check to be sure the "
                            "database file exists and is not already in use.\n" +
                            file.native() + ": " + test.reason + "."));
  }
}

// Cancelled, the database must not take the file's columns for the map's.
TEST_F(DatabaseFile, ADatabaseWhoseMapDisagreesStaysDetachedUntilTheUserDecides) {
  host.folder.Write("data/Database1.txt", FileOf(1));
  MapFields(first(), {"X", "Y"});
  ASSERT_TRUE(first().map_definition().WriteToFile((host.folder / "data/Database1.map").native()));
  first().SetFlag(db_property::kPrompt, false);
  first().SetActive(true);
  host.prompts.choices = {2};
  EXPECT_FALSE(first().ActivateDatabase(true));
  EXPECT_FALSE(first().IsReady());
  EXPECT_EQ(Contents(), FileOf(1));

  host.prompts.choices = {0};
  EXPECT_TRUE(first().ActivateDatabase(true));
  EXPECT_EQ(first().map_definition().FieldNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Contents(), FileOf(1));
}

// The message gives the system's reason, which a full disk does not share with a held file.
TEST_F(DatabaseFile, AFullDiskCostsNoRecord) {
  CSmartDatabase& database = Attach(FileOf(50));
  const std::string before = Contents();
  CDatabaseRecord record(&database.record_definition());
  record.SetValue(0, CKmrVariant(std::string(4000, 'z')));
  {
    const FileSizeLimit disk_full(before.size() + 10);
    EXPECT_FALSE(database.AddRecord(record));
    EXPECT_FALSE(database.ReplaceRecord(3, record));
  }
  EXPECT_EQ(Contents(), before);
  EXPECT_EQ(database.RecordCount(), 50);
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre(ThatFileIsTooLarge(), ThatFileIsTooLarge()));
}

// Each child process runs its own database on the same file, as a second instance would.
TEST_F(DatabaseFile, TwoProgramsAppendingAtOnceLoseNoRecord) {
  constexpr int kEach = 150;
  Attach("A\tB\t\r\n");
  std::vector<pid_t> children;
  for (int child = 0; child < 2; ++child) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Restart();
      CSmartDatabase& database = first();
      bool all = database.ActivateDatabase(true);
      CDatabaseRecord record(&database.record_definition());
      for (int n = 0; n < kEach && all; ++n) {
        record.SetValue(0, CKmrVariant(Format("%d", child)));
        record.SetValue(1, CKmrVariant(Format("%d", n)));
        all = database.AddRecord(record).has_value();
      }
      _exit(all ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::vector<RecordRow> rows = Rows();
  ASSERT_EQ(rows.size(), 2U * kEach);
  for (const std::string child : {"0", "1"}) {
    int next = 0;
    for (const RecordRow& row : rows) {
      if (row[0] == child) {
        EXPECT_EQ(row[1], Format("%d", next++));
      }
    }
    EXPECT_EQ(next, kEach);
  }
}

// Another program's records come before the next one of this program: the position that a store
// answers is the one the record has in the file, also after the other program rewrote it.
TEST_F(DatabaseFile, AnotherProgramsRecordsAreCountedBeforeTheNextStore) {
  CSmartDatabase& database = Attach(FileOf(2));
  CDatabaseRecord record(&database.record_definition());
  record.SetValue(0, CKmrVariant("mine"));
  ASSERT_EQ(database.AddRecord(record), 2);
  const auto elsewhere = [&](const std::function<bool(CSmartDatabase&)>& work) {
    const pid_t pid = fork();
    if (pid == 0) {
      Restart();
      CSmartDatabase& other = first();
      _exit(other.ActivateDatabase(true) && work(other) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  ASSERT_TRUE(elsewhere([](CSmartDatabase& other) {
    CDatabaseRecord theirs(&other.record_definition());
    for (int n = 0; n < 3; ++n) {
      if (!other.AddRecord(theirs)) return false;
    }
    return true;
  }));
  EXPECT_EQ(database.AddRecord(record), 6);
  EXPECT_EQ(database.RecordCount(), 7);
  ASSERT_TRUE(elsewhere([](CSmartDatabase& other) { return other.DeleteRecord(0); }));
  EXPECT_EQ(database.AddRecord(record), 6);
  EXPECT_EQ(Rows()[6][0], "mine");
}

// A backup is read through the database's lock: a record that another program is writing is in it
// whole or not at all.
TEST_F(DatabaseFile, ABackupHoldsNoRecordByHalves) {
  CSmartDatabase& database = Attach(FileOf(1));
  const Path file = database.database_file();
  Rival writer([&] {
    const std::string half(2000, 'h');
    for (;;) {
      {
        FileLock lock(file);
        lock.Append(AsBytes(half));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock.Append(AsBytes(half + "\tend\t\r\n"));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const Path backup = host.folder / "data/copy";
  for (int copy = 0; copy < 20; ++copy) {
    ASSERT_TRUE(database.Backup(backup.native()));
    std::string text = host.folder.Read("data/copy");
    std::string_view rest = text;
    ReadTextLine(rest);
    ReadTextLine(rest);
    while (const std::optional<std::string_view> line = ReadTextLine(rest)) {
      ASSERT_TRUE(line->ends_with("\tend\t"))
          << "copy " << copy << " ends " << line->substr(line->size() - 10);
    }
    ASSERT_TRUE(text.ends_with("\r\n"));
  }
}

// The data file itself is no backup: copied onto itself it would be another file than the one
// attached, whichever spelling names it.
TEST_F(DatabaseFile, ABackupIsNeverMadeOntoTheDataFile) {
  CSmartDatabase& database = Attach(FileOf(2));
  const std::string before = Contents();
  const std::optional<FileIdentity> identity = IdentityOf(database.database_file());
  std::filesystem::create_symlink(database.database_file(), host.folder / "link");
  for (const Path& target : {Path(database.database_file()), host.folder / "data/./Database1.txt",
                             host.folder / "link"}) {
    SCOPED_TRACE(target.native());
    EXPECT_FALSE(database.Backup(target.native()));
    EXPECT_EQ(IdentityOf(database.database_file()), identity);
    EXPECT_EQ(Contents(), before);
  }
}

// Killed at any moment of a rewrite, the file holds either all the old records or the new ones.
TEST_F(DatabaseFile, KilledDuringARewriteItKeepsEveryRecord) {
  constexpr int kRecords = 20000;
  const std::string before = FileOf(kRecords);
  for (const int delay_us : {0, 2000, 8000, 30000}) {
    SCOPED_TRACE(delay_us);
    Restart();
    CSmartDatabase& database = Attach(before);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int n = 0; n < 50; ++n) database.DeleteRecord(kRecords - 1 - n % 2);
      _exit(0);
    }
    usleep(delay_us);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    const std::string after = Contents();
    ASSERT_TRUE(after.starts_with("A\tB\t\r\n"));
    ASSERT_TRUE(after.ends_with("\t\r\n"));
    const std::vector<std::string> lines = SplitLines(after);
    EXPECT_GE(lines.size(), kRecords + 1 - 50);
    EXPECT_EQ(lines[kRecords - 60], Format("a%d\tb%d\t", kRecords - 60, kRecords - 60));
    Attach(after);
    EXPECT_EQ(SizeOf(Rows()) + 1, SizeOf(lines));
  }
}

// Takes a picture of the files at every message and question, as a user who stops the program
// there (a kill, a logout) would leave them; a question is answered Yes.
struct FilesAtEachMessage final : UnattendedPrompts {
  void Tell(const Message& message) override { Note(message.text); }
  Answer Ask(const Question& question) override {
    Note(question.text);
    return Answer::kYes;
  }
  void Note(const std::string& text) {
    said.push_back(text);
    pictures.push_back(files());
  }
  std::function<std::vector<std::string>()> files;
  std::vector<std::string> said;
  std::vector<std::vector<std::string>> pictures;
};

// The keyword map's OK writes the data file, the key listing and the map: either all of them are
// new or all are as they were. Each step fails in turn; the dialog stays open, and only once every
// file is back as it was, one message says what failed and that nothing was changed.
TEST_F(DatabaseFile, AChangeOfFieldsIsOneStep) {
  const std::string key_listing = "data/Database1 key.txt";
  struct Case {
    std::string step;
    std::function<void()> fail;  // Lays what makes the step fail, once the files are attached.
    std::optional<rlim_t> disk;  // The bytes that may be written, as on a full disk.
    std::string told;
    int records = 3;  // More than the map's bytes, for the data file's rewrite alone to fail.
  };
  const auto folder_at = [&](const std::string& name) {
    return [this, name] {
      std::filesystem::remove(host.folder / name);
      std::filesystem::create_directories(host.folder / name);
    };
  };
  const std::vector<Case> cases = {
      {"backup", folder_at("data/Database1.txt backup"), {}, "Database1.txt backup"},
      {"rewrite", [] {}, FileOf(300).size() + 8, "Database Database1 cannot be opened for writing.",
       300},
      {"key listing", folder_at(key_listing), {}, "Database1 key.txt"},
      // The listing's own write fails, and so would writing it back: it was never changed.
      {"key listing too large", [] {}, 50, "Database1 key.txt: File too large."},
      {"map", folder_at("data/Database1.map"), {}, "Database1.map"},
      // A map of three fields takes some 900 bytes, its listing some 240.
      {"map too large", [] {}, 500, "Database1.map: File too large."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.step);
    Restart();
    for (const char* name : {"data/Database1.txt backup", "data/Database1 key.txt"}) {
      std::filesystem::remove_all(host.folder / name);
    }
    std::filesystem::remove_all(host.folder / "data/Database1.map");
    host.folder.Write("data/Database1.txt backup", "an earlier backup");
    CSmartDatabase& database = Attach(FileOf(test.records));
    ASSERT_TRUE(database.WriteKeyFile());
    test.fail();
    FilesAtEachMessage prompts;
    prompts.files = [&] {
      std::vector<std::string> bytes;
      for (const char* name : {"data/Database1.txt", "data/Database1.txt backup",
                               "data/Database1 key.txt", "data/Database1.map"}) {
        bytes.push_back(IsRegularFile(host.folder / name) ? host.folder.Read(name) : "-");
      }
      return bytes;
    };
    const std::vector<std::string> before = prompts.files();
    SetKeyword("Analysis keywords", "C", "3");
    windows.scripts.push_back([](CKeywordMapDlg& dialog) {
      AddKeyword(dialog, "Analysis keywords", "C");
      return true;
    });
    {
      const HostScope watched({prompts, host.profile, host.clock, host.events, host.status,
                               host.shell, Host().folders});
      std::optional<FileSizeLimit> disk_full;
      if (test.disk) disk_full.emplace(*test.disk);
      EXPECT_EQ(database.EditMapping(), CSmartDatabase::MapEdit::kCancelled);
    }
    EXPECT_EQ(prompts.files(), before);
    for (const std::vector<std::string>& picture : prompts.pictures) EXPECT_EQ(picture, before);
    EXPECT_EQ(database.record_definition().FieldNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(database.map_definition().FieldNames(), (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(prompts.said.size(), 2U);
    EXPECT_THAT(prompts.said[0], HasSubstr(Format("will affect %d records", test.records)));
    EXPECT_THAT(prompts.said[1], HasSubstr(test.told));
    EXPECT_THAT(prompts.said[1],
                EndsWith("\n\nThe keyword map of Database1 was not changed: the database and its "
                         "files are as they were."));
    EXPECT_TRUE(database.IsReady());
  }
}

// What the viewer shows is the file as it is before anything is deleted or replaced: another
// program may have saved the file anew, with lines added by hand, as editors and spreadsheets do.
// What goes is the record the user chose, or nothing, with the reason.
TEST_F(DatabaseFile, TheViewerDeletesAndReplacesWhatTheUserChose) {
  CSmartDatabase& database = Attach(FileOf(5));
  SetKeyword("Analysis keywords", "A", "tetraploid");
  SetKeyword("Analysis keywords", "B", "56.16");
  MapFields(database, {"A", "B"});
  database.ShowViewer(true);
  const CKmrDbViewer& viewer = *database.viewer();
  const auto save_anew = [&](const std::string& contents) {
    host.folder.Write("data/edited", contents);
    std::filesystem::rename(host.folder / "data/edited", host.folder / "data/Database1.txt");
  };
  const auto edit_in_place = [&](const std::string& contents) {
    host.folder.Write("data/Database1.txt", contents);
  };
  const auto shown = [&] {
    std::vector<std::string> cells;
    for (const CKmrDbViewer::Row& row : viewer.rows()) cells.push_back(row.cells.front());
    return cells;
  };
  const auto execute = [&](ViewerCommand command, int row) {
    host.prompts.answers = {Answer::kYes, Answer::kYes};
    database.viewer()->Execute(command, std::vector{row});
  };

  // Saved anew with a line by hand, by the user's own editor: the file at the name is the user's,
  // so the next store goes into it, and the viewer shows that file whole.
  save_anew(FileOf(5) + "by hand\tb\t\r\n");
  EXPECT_EQ(database.SaveRecord(false), CSmartDatabase::SaveResult::kSaved);
  host.prompts.TakeTexts();
  EXPECT_THAT(shown(), ElementsAre("a1", "a2", "a3", "a4", "a5", "by hand", "tetraploid"));
  // Attached again on purpose, as its properties do, it shows the file at once.
  save_anew(FileOf(5) + "by hand\tb\t\r\n" + "tetraploid\t56.16\t\r\n");
  database.Detach();
  ASSERT_TRUE(database.ActivateDatabase(true));
  EXPECT_THAT(shown(), ElementsAre("a1", "a2", "a3", "a4", "a5", "by hand", "tetraploid"));
  save_anew(FileOf(5) + "by hand\tb\t\r\n");
  database.Detach();
  ASSERT_TRUE(database.ActivateDatabase(true));
  EXPECT_THAT(shown(), ElementsAre("a1", "a2", "a3", "a4", "a5", "by hand"));
  EXPECT_EQ(database.SaveRecord(false), CSmartDatabase::SaveResult::kSaved);
  EXPECT_THAT(shown(), ElementsAre("a1", "a2", "a3", "a4", "a5", "by hand", "tetraploid"));

  // A line put in before the last one, unseen: deleting the last row shown deletes that record.
  edit_in_place(FileOf(5) + "by hand\tb\t\r\nanother\tb\t\r\ntetraploid\t56.16\t\r\n");
  execute(ViewerCommand::kDeleteRecord, 6);
  EXPECT_EQ(Contents(), FileOf(5) + "by hand\tb\t\r\nanother\tb\t\r\n");
  EXPECT_THAT(shown(), ElementsAre("a1", "a2", "a3", "a4", "a5", "by hand", "another"));
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre(HasSubstr("Are you sure")));

  // The chosen record changed by hand: nothing is deleted, and the viewer shows it as it is now.
  edit_in_place(FileOf(4) + "a5\tchanged\t\r\nby hand\tb\t\r\nanother\tb\t\r\n");
  execute(ViewerCommand::kDeleteRecord, 4);
  EXPECT_EQ(Contents(), FileOf(4) + "a5\tchanged\t\r\nby hand\tb\t\r\nanother\tb\t\r\n");
  EXPECT_EQ(viewer.rows()[4].cells.back(), "changed");
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre(HasSubstr("Are you sure"),
                          "Record 5, which you chose, is no longer in the database Database1: "
                          "another program has changed or deleted it.\nNothing was deleted. The "
                          "viewer shows the database as it is now."));

  // Replace takes the chosen record, wherever another program has moved it.
  edit_in_place("A\tB\t\r\nnew first\tb\t\r\n" + FileOf(4).substr(6) +
                "a5\tchanged\t\r\nby hand\tb\t\r\nanother\tb\t\r\n");
  execute(ViewerCommand::kReplaceRecord, 5);
  EXPECT_THAT(Contents(), HasSubstr("a4\tb4\t\r\na5\tchanged\t\r\ntetraploid\t56.16\t\r\nanother"));
  EXPECT_THAT(shown(),
              ElementsAre("new first", "a1", "a2", "a3", "a4", "a5", "tetraploid", "another"));

  // A change made between the reading and the writing refuses the delete, with its reason.
  const RecordRow seen = viewer.rows()[0].cells;
  edit_in_place("A\tB\t\r\nnewer first\tb\t\r\n");
  host.prompts.TakeTexts();
  EXPECT_FALSE(database.DeleteRecord(0, &seen));
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre(EndsWith("Database1.txt: Was changed by another program since it was "
                                   "shown.")));
  EXPECT_EQ(Contents(), "A\tB\t\r\nnewer first\tb\t\r\n");
}

// The progress window is gone before a failure is told: it would say that the work goes on.
TEST_F(DatabaseFile, AFailedDeleteIsToldOnceItsProgressIsGone) {
  struct TellingTheViewer final : UnattendedPrompts {
    void Tell(const Message& message) override { told->push_back("told: " + message.text); }
    Answer Ask(const Question& /*question*/) override { return Answer::kYes; }
    std::vector<std::string>* told = nullptr;
  };
  CSmartDatabase& database = Attach(FileOf(3));
  database.ShowViewer(true);
  TellingTheViewer prompts;
  prompts.told = &windows.viewer_told;
  const HostScope watched(
      {prompts, host.profile, host.clock, host.events, host.status, host.shell, Host().folders});
  for (const ViewerCommand command :
       {ViewerCommand::kDeleteRecord, ViewerCommand::kDeleteAllRecords}) {
    windows.viewer_told.clear();
    {
      const FileSizeLimit disk_full(3);
      database.viewer()->Execute(command, std::vector{1});
    }
    ASSERT_EQ(windows.viewer_told.size(), 3U);
    EXPECT_THAT(windows.viewer_told[0], ::testing::StartsWith("Deleting "));
    EXPECT_EQ(windows.viewer_told[1], "");
    EXPECT_THAT(windows.viewer_told[2], ::testing::AllOf(::testing::StartsWith("told: Database "
                                                                               "Database1 cannot"),
                                                         EndsWith("File too large.")));
  }
  EXPECT_EQ(Contents(), FileOf(3));
}

// A failed backup says so once, with the system's reason; a backup onto the data file itself is
// refused, since the copy would empty it.
TEST_F(DatabaseFile, AFailedBackupIsToldOnce) {
  CSmartDatabase& database = Attach(FileOf(2));
  database.ShowViewer(true);
  const Path folder = host.folder / "data/a folder";
  std::filesystem::create_directories(folder);
  for (const Path& target : {folder, Path(database.database_file())}) {
    SCOPED_TRACE(target);
    host.prompts.files = {target};
    database.viewer()->Execute(ViewerCommand::kBackup, {});
    const std::string reason =
        target == folder ? "Is a directory." : "Is the database file itself.";
    EXPECT_THAT(host.prompts.TakeTexts(),
                ElementsAre(Format("The file \"%s\" could not be created, opened, or written "
                                   "to.\n%s: %s",
                                   target, target, reason)));
  }
  EXPECT_EQ(Contents(), FileOf(2));
}

}  // namespace
}  // namespace dravex
