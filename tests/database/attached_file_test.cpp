#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "database_rig.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "support/faults.h"

namespace dravex {
namespace {

namespace fs = std::filesystem;

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr uid_t kOtherUser = 65534;

// Runs `work` in a second process, as another user when `other_user` is set. Returns whether it
// ended well.
bool InSecondProcess(bool other_user, const std::function<bool()>& work) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (other_user && (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0)) _exit(2);
    _exit(work() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A second process that holds the data file's lock until it is stopped.
class LockHolder {
 public:
  explicit LockHolder(const Path& file) {
    int ready[2];
    if (pipe(ready) != 0) throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ == 0) {
      const FileLock lock(file);
      const char held = 1;
      if (write(ready[1], &held, 1) != 1) _exit(1);
      pause();
      _exit(0);
    }
    char held = 0;
    if (read(ready[0], &held, 1) != 1) throw std::runtime_error("the lock was not taken");
    close(ready[0]);
    close(ready[1]);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  ~LockHolder() { Stop(); }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(std::exchange(pid_, 0), nullptr, 0);
  }

 private:
  pid_t pid_ = 0;
};

unsigned ModeOf(const Path& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A database with two fields mapped to keywords, attached, with a record or more.
class AttachedFile : public DatabaseRig, public ::testing::Test {
 protected:
  AttachedFile() {
    host.folder.Write("data/Database1.txt", "A\tB\t\r\na1\tb1\t\r\n");
    SetKeyword("Analysis keywords", "A", "x");
    SetKeyword("Analysis keywords", "B", "y");
    MapFields(first(), {"A", "B"});
    first().SetFlag(db_property::kPrompt, false);
    first().SetActive(true);
  }
  Path File() const { return host.folder / "data/Database1.txt"; }
  std::string Contents() const { return host.folder.Read("data/Database1.txt"); }
  CSmartDatabase::SaveResult Store() { return first().SaveRecord(false); }
  // The data folder, open to everyone as a lab's shared folder is.
  void ShareFolder() const {
    fs::permissions(host.folder.path(), fs::perms::all);
    fs::permissions(host.folder / "data", fs::perms::all);
  }
};

auto RefusedAsAStrangersFile(const Path& file) {
  return AllOf(StartsWith("Database Database1 cannot be opened for writing.  It may be in use by "
                          "another application.\n"),
               EndsWith(file.native() + ": Was replaced by a file of " + UserName(kOtherUser) +
                        ", who may not write the database; it is not used until the database is "
                        "attached to it again."));
}

// Another user who may write the shared folder renames the attached file away and lays their own
// with the same header. The record is not theirs to have: every store fails and says whose the
// file is, the user's file is kept whole, and so is theirs, a rewrite included.
TEST_F(AttachedFile, AFilePutInPlaceOfTheAttachedOneGetsNoRecordUnseen) {
  if (getuid() != 0) GTEST_SKIP() << kCannotPlantForeignLink;
  ASSERT_EQ(Store(), CSmartDatabase::SaveResult::kSaved);
  ShareFolder();
  const Path moved = host.folder / "data/moved.txt";
  ASSERT_TRUE(InSecondProcess(true, [&] {
    fs::rename(File(), moved);
    ReplaceFile(File(), AsBytes("A\tB\t\r\n"));
    return chmod(File().c_str(), 0666) == 0;
  }));
  for (int store = 0; store < 2; ++store) {
    EXPECT_EQ(Store(), CSmartDatabase::SaveResult::kNotSaved);
    EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre(RefusedAsAStrangersFile(File())));
  }
  EXPECT_FALSE(first().DeleteRecord(0));
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre(RefusedAsAStrangersFile(File())));
  EXPECT_EQ(Contents(), "A\tB\t\r\n");
  EXPECT_EQ(host.folder.Read("data/moved.txt"), "A\tB\t\r\na1\tb1\t\r\nx\ty\t\r\n");
  EXPECT_TRUE(first().IsActive());
}

// Colleagues store into one database on purpose, here one that everyone may write. Their appends
// leave the file in place; a rewrite of theirs gives the file a new identity and owner, but they
// could have written the old one in place anyway: the next store goes into it, without a word, and
// every record of theirs is kept.
TEST_F(AttachedFile, ADatabaseThatOthersMayWriteKeepsWorking) {
  if (getuid() != 0) GTEST_SKIP() << kCannotPlantForeignLink;
  ASSERT_EQ(Store(), CSmartDatabase::SaveResult::kSaved);
  ShareFolder();
  chmod(File().c_str(), 0666);
  const auto colleague = [&](const std::function<bool(CSmartDatabase&)>& work) {
    return InSecondProcess(true, [&] {
      Restart();
      CSmartDatabase& database = first();
      database.SetFlag(db_property::kPrompt, false);
      return database.ActivateDatabase(true) && work(database);
    });
  };
  ASSERT_TRUE(colleague([](CSmartDatabase& database) {
    return database.SaveRecord(false) == CSmartDatabase::SaveResult::kSaved;
  }));
  EXPECT_EQ(Store(), CSmartDatabase::SaveResult::kSaved);
  EXPECT_THAT(host.prompts.TakeTexts(), IsEmpty());

  ASSERT_TRUE(colleague([](CSmartDatabase& database) { return database.DeleteRecord(0); }));
  EXPECT_EQ(Store(), CSmartDatabase::SaveResult::kSaved);
  EXPECT_THAT(host.prompts.TakeTexts(), IsEmpty());
  EXPECT_EQ(Contents(), "A\tB\t\r\nx\ty\t\r\nx\ty\t\r\nx\ty\t\r\nx\ty\t\r\n");
}

// Another process holds the lock for longer than a store waits: the store fails visibly, at the
// attach with the text for a file in use, and the database stays on for the next store.
TEST_F(AttachedFile, ALockHeldElsewhereFailsTheStoreAndTheNextOneGoesIn) {
  // The holder here never lets go, as no writer of ours would.
  struct ShortPatience {
    ShortPatience() { SetWriterLockPatience(std::chrono::milliseconds(400)); }
    ~ShortPatience() { SetWriterLockPatience({}); }
  } const patience;
  {
    const LockHolder holder(File());
    EXPECT_EQ(Store(), CSmartDatabase::SaveResult::kNotSaved);
  }
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre(AllOf(StartsWith("The database, Database1, cannot be opened. Check to "
                                           "be sure the database file exists and is not already "
                                           "in use.\n"),
                                HasSubstr("Resource temporarily unavailable"))));
  EXPECT_TRUE(first().IsActive());
  EXPECT_EQ(Store(), CSmartDatabase::SaveResult::kSaved);
  {
    const LockHolder holder(File());
    EXPECT_EQ(Store(), CSmartDatabase::SaveResult::kNotSaved);
  }
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre(AllOf(StartsWith("Database Database1 cannot be opened for writing."),
                                HasSubstr("Resource temporarily unavailable"))));
  EXPECT_TRUE(first().IsActive());
  EXPECT_EQ(Store(), CSmartDatabase::SaveResult::kSaved);
  EXPECT_EQ(Contents(), "A\tB\t\r\na1\tb1\t\r\nx\ty\t\r\nx\ty\t\r\n");
}

// A store stopped while it wrote leaves the start of a line (here 10.05 cut to 1). It is not taken
// for a whole record without a word, also once a later store has ended the line, and it is kept,
// since a line written by hand may end the same way.
TEST_F(AttachedFile, ARecordCutShortIsToldMarkedAndKept) {
  std::string whole = "A\tB\t\r\n";
  for (int n = 1; n <= 6; ++n) whole += Format("a%d\t%d.5\t\r\n", n, n);
  host.folder.Write("data/Database1.txt", whole + "a7\t1");
  ASSERT_TRUE(first().ActivateDatabase(true));
  EXPECT_EQ(Store(), CSmartDatabase::SaveResult::kSaved);
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre(StartsWith("Record 7 in \"Database1\" had no line end")));
  EXPECT_EQ(Contents(), whole + "a7\t1\r\nx\ty\t\r\n");

  first().ShowViewer(true);
  const CKmrDbViewer& viewer = *first().viewer();
  ASSERT_EQ(viewer.rows().size(), 8U);
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre("Some records in \"Database1\" have the wrong number of fields (record 7 "
                          "of 8).\nThe database may not be valid."));
  EXPECT_EQ(viewer.CellText(6, 0), "a7");
  EXPECT_EQ(viewer.CellText(6, 1), "1 (cut?)");
  EXPECT_EQ(viewer.CellText(7, 1), "y");
  EXPECT_EQ(first().ReadAllRecords()->at(6), (RecordRow{"a7", "1"}));

  // Several are named as the user counts them, the first few of them.
  Restart();
  std::string many = "A\tB\t\r\n";
  for (int n = 1; n <= 9; ++n)
    many += n % 2 == 0 ? Format("c%d\r\n", n) : Format("c%d\td\t\r\n", n);
  host.folder.Write("data/Database1.txt", many);
  MapFields(first(), {"A", "B"});
  ASSERT_TRUE(first().ActivateDatabase(true));
  EXPECT_EQ(first().ReadAllRecords()->size(), 9U);
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre(HasSubstr("have the wrong number of fields (records 2, 4, 6 and 8 of "
                                    "9).")));

  // A whole record without its line end is a record like any other.
  Restart();
  host.folder.Write("data/Database1.txt", "A\tB\t\r\na1\tb1\t");
  MapFields(first(), {"A", "B"});
  first().SetFlag(db_property::kPrompt, false);
  first().SetActive(true);
  EXPECT_EQ(Store(), CSmartDatabase::SaveResult::kSaved);
  EXPECT_THAT(host.prompts.TakeTexts(), IsEmpty());
  EXPECT_EQ(Contents(), "A\tB\t\r\na1\tb1\t\r\nx\ty\t\r\n");
  EXPECT_THAT(first().cut_values(), IsEmpty());
}

// What is laid at a database's or a map's name is refused with its reason before it is read
// whole: a sparse file costs its maker nothing and would fill the memory.
TEST_F(AttachedFile, WhatNoDatabaseCouldBeIsRefusedWithItsReason) {
  const Path map = host.folder / "data/Database1.map";
  struct Case {
    std::string name;
    Path at;
    std::function<void(const Path&)> lay;
    std::string told;
    std::string reason;
  };
  const auto sparse = [](const Path& path) {
    fs::remove(path);
    ReplaceFile(path, AsBytes(""));
    fs::resize_file(path, std::uintmax_t{100} << 30);
  };
  const auto zeros = [](const Path& path) {
    fs::remove(path);
    ReplaceFile(path, Bytes(3 << 20, 0));
  };
  const std::string data_text =
      "The database, Database1, cannot be opened. Check to be sure the database file exists and "
      "is not already in use.\n";
  const std::string map_text =
      "The program was unable to attach to the map file for the database, Database1. Check to be "
      "sure the map file exists and is not already in use.\n";
  const std::vector<Case> cases = {
      {"a huge sparse database", File(), sparse, data_text, "File too large"},
      {"a database of zeros", File(), zeros, data_text, "Is not a database file"},
      {"a huge sparse map", map, sparse, map_text, "File too large"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Restart();
    host.folder.Write("data/Database1.txt", "A\tB\t\r\n");
    fs::remove(map);
    MapFields(first(), {"A", "B"});
    first().SetActive(true);
    ASSERT_TRUE(first().ActivateDatabase(true));
    test.lay(test.at);
    const std::uintmax_t size = fs::file_size(test.at);
    Restart();
    first().SetActive(true);
    EXPECT_FALSE(first().ActivateDatabase(true));
    EXPECT_THAT(host.prompts.TakeTexts(),
                ElementsAre(test.told + test.at.native() + ": " + test.reason + "."));
    EXPECT_EQ(fs::file_size(test.at), size);
  }
}

// Copies of a database that only its user may read are no wider than it: the viewer's backup, the
// backup of a change of fields, and the copies of a move.
TEST_F(AttachedFile, CopiesAreNoWiderThanTheDatabase) {
  ASSERT_TRUE(first().ActivateDatabase(true));
  chmod(File().c_str(), 0600);
  chmod((host.folder / "data/Database1.map").c_str(), 0600);
  ASSERT_TRUE(first().Backup((host.folder / "data/mine").native(), true));
  EXPECT_EQ(ModeOf(host.folder / "data/mine"), 0600U);
  // A backup that may not replace what is there is refused, and nothing is written.
  host.folder.Write("data/theirs", "theirs");
  EXPECT_FALSE(first().Backup((host.folder / "data/theirs").native(), true));
  EXPECT_EQ(host.folder.Read("data/theirs"), "theirs");

  fs::create_directories(host.folder / "other");
  host.prompts.files = {host.folder / "other"};
  host.prompts.answers = {Answer::kNo};
  ASSERT_TRUE(first().ChangeLocation());
  EXPECT_EQ(ModeOf(host.folder / "other/Database1.txt"), 0600U);
  EXPECT_EQ(ModeOf(host.folder / "other/Database1.map"), 0600U);

  CKmrRecordDefinition fields("Map definition", {});
  fields.AddField(std::make_unique<CKmrFieldDefinition>("C"));
  ASSERT_TRUE(first().ChangeFields(fields));
  EXPECT_EQ(ModeOf(host.folder / "other/Database1.txt backup"), 0600U);
  EXPECT_EQ(ModeOf(host.folder / "other/Database1.txt"), 0600U);
}

// A database of the list whose file has gone since the last run (moved away, or on a share that is
// not mounted) is made anew only once the user has been told which file was not found.
TEST_F(AttachedFile, ADatabaseWhoseFileHasGoneIsMadeAnewOnlyAfterSayingSo) {
  const Path list_file = host.folder / "data/Database.dbs";
  ASSERT_EQ(Store(), CSmartDatabase::SaveResult::kSaved);
  ASSERT_TRUE(list->Save(list_file));
  fs::remove(File());
  Restart();
  ASSERT_TRUE(list->ReadAndActivate(list_file));
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre("The file of the database Database1, which held 2 records, was not "
                          "found:\n" +
                          File().native() + "\nA new, empty database file is made in its place."));
  EXPECT_EQ(Contents(), "A\tB\t\r\n");

  // A new database has nothing to lose, and its new file is no news.
  Restart();
  fs::remove(File());
  MapFields(first(), {"A", "B"});
  EXPECT_TRUE(first().ActivateDatabase(true));
  EXPECT_THAT(host.prompts.TakeTexts(), IsEmpty());
}

// A failed move or rename says what failed, the file and the system's reason; only a namesake that
// could not be overwritten is told as that.
TEST_F(AttachedFile, AFailedMoveOrRenameSaysWhatFailedAndWhy) {
  ASSERT_TRUE(first().ActivateDatabase(true));
  fs::create_directories(host.folder / "other");
  const std::string before = Contents();
  const std::string other = WithTrailingSlash((host.folder / "other").native());
  const std::string data = WithTrailingSlash((host.folder / "data").native());
  struct Case {
    std::string name;
    std::function<bool()> operation;
    std::string told;
    bool full_disk = true;
  };
  // Another user's link in a shared folder, to a file that only this user may read.
  const Path shared = host.folder / "shared";
  const Path secret = host.folder / "private/secret.txt";
  host.folder.Write("private/secret.txt", "secret");
  fs::create_directories(shared);
  const bool planted = PlantForeignLink(secret, shared / "Database1.txt");
  const std::string shared_folder = WithTrailingSlash(shared.native());
  std::vector<Case> cases = {
      {"a move", [&] { return first().MoveTo(other); },
       File().native() + " could not be copied to " + other + "Database1.txt.\n" + other +
           "Database1.txt: File too large."},
      {"a rename", [&] { return first().Rename("Trial"); },
       File().native() + " could not be copied to " + data + "Trial.txt.\n" + data +
           "Trial.txt: File too large."},
  };
  if (planted) {
    cases.push_back(
        {"a move onto another user's link", [&] { return first().MoveTo(shared_folder); },
         File().native() + " could not be copied to " + shared_folder + "Database1.txt.\n" +
             shared_folder + "Database1.txt: Is a symbolic link that another user owns.",
         false});
  }
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    {
      std::optional<FileSizeLimit> disk_full;
      if (test.full_disk) disk_full.emplace(4);
      EXPECT_FALSE(test.operation());
    }
    EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre(test.told));
    EXPECT_EQ(first().GetName(), "Database1");
    EXPECT_EQ(first().database_file(), File().native());
    EXPECT_EQ(Contents(), before);
    EXPECT_FALSE(FileExists(host.folder / "other/Database1.txt"));
    EXPECT_FALSE(FileExists(host.folder / "data/Trial.txt"));
    EXPECT_EQ(host.folder.Read("private/secret.txt"), "secret");
  }
}

// A rewrite of records holds the lock from its reading to its writing: no record that another
// program appends meanwhile is lost.
TEST_F(AttachedFile, ARewriteLosesNoRecordAppendedWhileItRuns) {
  constexpr int kAppends = 150;
  ASSERT_TRUE(first().ActivateDatabase(true));
  const pid_t appender = fork();
  ASSERT_GE(appender, 0);
  if (appender == 0) {
    Restart();
    CSmartDatabase& database = first();
    // The other program's rewrite may hold the lock at the first attach, which then leaves the
    // database switched on but without its fields: the record is made once they are read.
    bool all = false;
    for (int attempt = 0; attempt < 1000 && !all; ++attempt) {
      all = database.ActivateDatabase(true) && database.EnsureReady();
    }
    CDatabaseRecord record(&database.record_definition());
    for (int n = 0; n < kAppends && all; ++n) {
      record.SetValue(0, CKmrVariant("appended"));
      record.SetValue(1, CKmrVariant(Format("%d", n)));
      // A rewrite of the other program gives the file a new identity: attached again, the store
      // is made again.
      bool stored = false;
      for (int attempt = 0; attempt < 1000 && !stored; ++attempt) {
        stored = database.EnsureReady() && database.AddRecord(record).has_value();
      }
      all = stored;
    }
    _exit(all ? 0 : 1);
  }
  CDatabaseRecord record(&first().record_definition());
  record.SetValue(0, CKmrVariant("replaced"));
  for (int n = 0; n < 150; ++n) {
    record.SetValue(1, CKmrVariant(Format("%d", n)));
    first().ReplaceRecord(0, record);
  }
  int status = 0;
  waitpid(appender, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  int appended = 0;
  const std::vector<RecordRow> rows = first().ReadAllRecords().value();
  EXPECT_EQ(rows.front(), (RecordRow{"replaced", "149"}));
  for (const RecordRow& row : rows) {
    if (row[0] == "appended") {
      EXPECT_EQ(row[1], Format("%d", appended++));
    }
  }
  EXPECT_EQ(appended, kAppends);
}

}  // namespace
}  // namespace dravex
