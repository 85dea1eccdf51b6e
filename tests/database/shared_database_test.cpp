// A result database in a folder that others share: colleagues of one group store into it at once
// whatever their umask, nothing that another user lays beside it switches it off, a file that
// someone else put at its name is never written into unasked, and it works wherever its file may
// be read or written. Each user is a real process of that user; the tests that need no second
// user run both as the administrator and as an ordinary user.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "database_rig.h"
#include "objectmodel/utilities/utilities.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "support/other_user.h"

namespace dravex {
namespace {

namespace fs = std::filesystem;

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The database of a laboratory in `folder`, as one colleague's program has it: fields A and B
// filled from the keywords of the same names, stored without a question.
class LabDatabase : public DatabaseRig {
 public:
  explicit LabDatabase(const Path& folder, std::string_view name = "Database1") {
    SetKeyword("Analysis keywords", "A", "a");
    SetKeyword("Analysis keywords", "B", "0");
    CSmartDatabase& database = first();
    if (name != database.GetName()) database.SetString(property::kName, name);
    database.SetString(db_property::kDatabasePath, WithTrailingSlash(folder.native()));
    database.SetDefaultPaths();
    MapFields(database, {"A", "B"});
    database.SetFlag(db_property::kPrompt, false);
    database.SetActive(true);
  }
  bool Store(std::string_view a, std::string_view b) {
    SetKeyword("Analysis keywords", "A", a);
    SetKeyword("Analysis keywords", "B", b);
    return first().SaveRecord(false) == CSmartDatabase::SaveResult::kSaved;
  }
};

// A file of the user's, with `access` whatever the umask.
void WriteTestFileOf(const Path& path, std::string_view contents, unsigned access) {
  std::ofstream(path, std::ios::binary) << contents;
  fs::permissions(path, fs::perms(access));
}

std::string ReadAll(const Path& path) {
  const std::optional<Bytes> bytes = TryReadFile(path);
  return bytes ? std::string(AsChars(*bytes)) : std::string();
}

struct Owners {
  uid_t owner = 0;
  gid_t group = 0;
  unsigned access = 0;
  bool operator==(const Owners&) const = default;
};
Owners OwnersOf(const Path& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return {};
  return {status.st_uid, status.st_gid, status.st_mode & 07777};
}
void PrintTo(const Owners& owners, std::ostream* out) {
  *out << owners.owner << ":" << owners.group << " " << std::oct << owners.access;
}

// Runs `body` as the administrator, and again as an ordinary user, who then meets every check of
// the kernel that the administrator passes.
void AsEachUser(const std::function<void()>& body) {
  {
    SCOPED_TRACE("as the administrator");
    body();
  }
  if (!CanActAsOtherUser()) return;
  SCOPED_TRACE("as an ordinary user");
  EXPECT_TRUE(AsOrdinaryUser(kColleague, [&] {
    body();
    return ::testing::Test::HasFailure() ? 1 : 0;
  }));
}

// A folder of the administrator's that everyone may search, for the tests' own folders.
class Top {
 public:
  Top() { fs::permissions(folder_.path(), fs::perms(0755)); }
  Path operator/(const Path& name) const { return folder_ / name; }
  // A folder of `owner` and `group` with `access`.
  Path Folder(const Path& name, uid_t owner, gid_t group, unsigned access) const {
    const Path folder = folder_ / name;
    fs::create_directories(folder);
    if (chown(folder.c_str(), owner, group) != 0 || chmod(folder.c_str(), access) != 0) {
      ADD_FAILURE() << "cannot give " << folder << " away";
    }
    return folder;
  }

 private:
  TemporaryFolder folder_;
};

// Two colleagues of one group, with the umasks 002 and 022, store into the group's database in a
// setgid folder of mode 2770 at the same time; one of them deletes records and backs the database
// up, the other changes its fields back and forth. Every rewrite gives the file to whoever wrote
// it, yet it keeps the group and the group's write access, and the other's next store takes it as
// the database: no store is refused, and every record of each is in the file.
TEST(SharedDatabase, ColleaguesOfOneGroupStoreDeleteChangeAndBackUpAtOnce) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  constexpr int kEach = 60;
  const Top top;
  const Path lab = top.Folder("lab", 0, kLabGroup, 02770);
  const Path data = lab / "Database1.txt";
  ASSERT_TRUE(AsUser(kColleague, [&] {
    LabDatabase database(lab);
    return database.first().ActivateDatabase(true) ? 0 : 1;
  }));
  ASSERT_EQ(OwnersOf(data), (Owners{kColleague.uid, kLabGroup, 0664}));

  // Each returns the number of its steps that failed.
  OtherUserProcess first(kColleague, [&] {
    LabDatabase database(lab);
    int failed = database.first().ActivateDatabase(true) ? 0 : 1;
    for (int n = 0; n < kEach; ++n) {
      failed += !database.Store("first", Format("%d", n));
      if (n % 15 == 7) {
        CKmrRecordDefinition map("Map definition", {});
        map.CopyDefinitionFrom(&database.first().map_definition());
        if (map.FieldCount() == 2) {
          map.AddField(std::make_unique<CKmrFieldDefinition>("C"));
        } else {
          map.RemoveField(2);
        }
        failed += !database.first().ApplyMap(map, true);
      }
    }
    return std::min(failed + static_cast<int>(database.host.prompts.TakeTexts().size()), 100);
  });
  OtherUserProcess second(kSecondColleague, [&] {
    LabDatabase database(lab);
    CSmartDatabase& shared = database.first();
    int failed = shared.ActivateDatabase(true) ? 0 : 1;
    for (int n = 0; n < kEach; ++n) {
      failed += !database.Store("second", Format("%d", n));
      if (n % 10 == 3) {
        failed += !database.Store("unwanted", Format("%d", n));
        // Only this colleague deletes, and records are only ever appended after it, so the
        // position read is the position deleted.
        const std::optional<std::vector<RecordRow>> rows = shared.ReadAllRecords();
        int index = -1;
        for (int row = 0; rows && row < SizeOf(*rows); ++row) {
          if ((*rows)[row][0] == "unwanted") index = row;
        }
        failed += index < 0 || !shared.DeleteRecord(index);
      }
      if (n % 20 == 11) failed += !shared.Backup();
    }
    return std::min(failed + static_cast<int>(database.host.prompts.TakeTexts().size()), 100);
  });
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(second.Wait(), 0);

  std::set<std::string> stored;
  std::string text = ReadAll(data);
  std::string_view rest = text;
  int lines = 0;
  while (const std::optional<std::string_view> line = ReadTextLine(rest)) {
    if (lines++ == 0) continue;
    const std::vector<std::string> values = Split(std::string(*line), '\t');
    ASSERT_GE(values.size(), 2U) << *line;
    EXPECT_TRUE(stored.insert(values[0] + " " + values[1]).second) << *line;
  }
  std::set<std::string> expected;
  for (int n = 0; n < kEach; ++n) {
    expected.insert(Format("first %d", n));
    expected.insert(Format("second %d", n));
  }
  EXPECT_EQ(stored, expected);
  for (const char* name : {"Database1.txt", "Database1.map", "Database1.txt backup"}) {
    const Owners owners = OwnersOf(lab / name);
    EXPECT_EQ(owners.group, kLabGroup) << name;
    EXPECT_EQ(owners.access, 0664U) << name;
  }
}

// A colleague whose umask keeps new files to themselves makes the map and the key listing that
// were missing: both are the group's, as the data file is, so the other colleague can change the
// fields. The first colleague's next store then takes the new fields, with their keywords, from
// the file and its map, and writes a whole record for them.
TEST(SharedDatabase, FilesThatAColleagueMakesAreTheGroupsAndTheirFieldsAreTakenByTheNextStore) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  const Top top;
  const Path lab = top.Folder("lab", 0, kLabGroup, 02770);
  ASSERT_TRUE(AsUser(kColleague, [&] {
    LabDatabase database(lab);
    return database.first().ActivateDatabase(true) ? 0 : 1;
  }));
  fs::remove(lab / "Database1.map");
  int attached[2];
  int changed[2];
  ASSERT_EQ(pipe(attached), 0);
  ASSERT_EQ(pipe(changed), 0);
  OtherUserProcess second(kSecondColleague, [&] {
    LabDatabase database(lab);
    CSmartDatabase& shared = database.first();
    if (!shared.ActivateDatabase(true) || !shared.WriteKeyFile()) return 1;
    char byte = 'x';
    if (write(attached[1], &byte, 1) != 1 || read(changed[0], &byte, 1) != 1) return 2;
    database.SetKeyword("Analysis keywords", "C", "c");
    if (!database.Store("second", "1")) return 3;
    const std::vector<std::string> fields{"A", "B", "C"};
    return shared.map_definition().FieldNames() == fields &&
                   database.host.prompts.TakeTexts().empty()
               ? 0
               : 4;
  });
  char byte = 0;
  ASSERT_EQ(read(attached[0], &byte, 1), 1);
  for (const char* name : {"Database1.map", "Database1 key.txt"}) {
    EXPECT_EQ(OwnersOf(lab / name), (Owners{kSecondColleague.uid, kLabGroup, 0664})) << name;
  }
  EXPECT_TRUE(AsUser(kColleague, [&] {
    LabDatabase database(lab);
    CSmartDatabase& shared = database.first();
    database.SetKeyword("Analysis keywords", "C", "c");
    if (!shared.ActivateDatabase(true)) return 1;
    CKmrRecordDefinition map("Map definition", {});
    map.CopyDefinitionFrom(&shared.map_definition());
    auto field = std::make_unique<CKmrFieldDefinition>("C");
    shared.InitFieldDefinition("C", database.PathOf("Analysis keywords", "C"), *field);
    map.AddField(std::move(field));
    return shared.ApplyMap(map, true) ? 0 : 2;
  }));
  ASSERT_EQ(write(changed[1], &byte, 1), 1);
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_EQ(ReadAll(lab / "Database1.txt"), "A\tB\tC\t\r\nsecond\t1\tc\t\r\n");
}

// Another user, of no group of the user's, renames the database away in a folder that everyone
// may write and lays a copy of their own, open to all. It is their file, which they can read and
// change: every store refuses it and says whose it is, until the user attaches it on purpose.
TEST(SharedDatabase, AFileThatAStrangerLaysIsNeverWrittenIntoUnasked) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  AsEachUser([] {
    const TemporaryFolder top;
    const Path shared = top / "shared";
    fs::create_directory(shared);
    ShareWithEveryone(shared);
    LabDatabase database(shared);
    ASSERT_TRUE(database.Store("mine", "1"));
    const Path data = shared / "Database1.txt";
    const std::string theirs = "A\tB\t\r\ntheirs\t2\t\r\n";
    ASSERT_TRUE(AsOtherUser([&] {
      if (rename(data.c_str(), (shared / "moved.txt").c_str()) != 0) return 1;
      const int file = open(data.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
      return file >= 0 && write(file, theirs.data(), theirs.size()) == std::ssize(theirs) &&
                     fchmod(file, 0666) == 0 && close(file) == 0
                 ? 0
                 : 1;
    }));
    const std::string refusal = Format(
        "%s: Was replaced by a file of %s, who may not write the database; it is not used "
        "until the database is attached to it again.",
        data.native(), UserName(kOtherUserId));
    for (int store = 0; store < 3; ++store) {
      EXPECT_FALSE(database.Store("mine", "2"));
      EXPECT_THAT(database.host.prompts.TakeTexts(), ElementsAre(HasSubstr(refusal)));
    }
    EXPECT_FALSE(database.first().DeleteRecord(0));
    EXPECT_THAT(database.host.prompts.TakeTexts(), ElementsAre(HasSubstr(refusal)));
    EXPECT_EQ(ReadAll(data), theirs);
    EXPECT_EQ(ReadAll(shared / "moved.txt"), "A\tB\t\r\nmine\t1\t\r\n");
    EXPECT_TRUE(database.first().IsActive());

    // Accepting the database's properties is the user's choice of the file at the name.
    database.windows.object_editor.OnPage([](PageUser&) {});
    ASSERT_TRUE(database.first().EditProperties(database.windows.editor()));
    EXPECT_TRUE(database.Store("mine", "3"));
    EXPECT_EQ(ReadAll(data), theirs + "mine\t3\t\r\n");
  });
}

// In a sticky folder that everyone may write, as /tmp is, another user lays something at the name
// that a lock file beside the database once had, before the user's first store, and holds every
// lock they can take on it, on the folder and on the database that they may read. Nothing of it
// is looked at: every store goes in, and what they laid stays theirs and as it was.
TEST(SharedDatabase, NothingLaidBesideTheDatabaseSwitchesItOff) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  AsEachUser([] {
    struct Laid {
      const char* name;
      std::function<bool(const std::string& at, const std::string& secret)> lay;
    };
    const auto file_of = [](unsigned access) {
      return [access](const std::string& at, const std::string&) {
        const int file = open(at.c_str(), O_RDWR | O_CREAT | O_EXCL, access);
        return file >= 0 && fchmod(file, access) == 0 && flock(file, LOCK_EX) == 0;
      };
    };
    const std::vector<Laid> kinds = {
        {"a file open to all", file_of(0666)},
        {"a file of their own alone", file_of(0600)},
        {"a folder with a file in it",
         [](const std::string& at, const std::string&) {
           return mkdir(at.c_str(), 0755) == 0 && close(creat((at + "/x").c_str(), 0644)) == 0;
         }},
        {"a fifo",
         [](const std::string& at, const std::string&) { return mkfifo(at.c_str(), 0666) == 0; }},
        {"a link to the user's private file",
         [](const std::string& at, const std::string& secret) {
           return symlink(secret.c_str(), at.c_str()) == 0;
         }},
        {"a link to /dev/zero",
         [](const std::string& at, const std::string&) {
           return symlink("/dev/zero", at.c_str()) == 0;
         }},
        {"a link to nowhere",
         [](const std::string& at, const std::string&) {
           return symlink("/nowhere/at/all", at.c_str()) == 0;
         }},
        {"a sparse file of 100 GB",
         [](const std::string& at, const std::string&) {
           const int file = open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
           return file >= 0 && ftruncate(file, off_t{100} << 30) == 0;
         }},
    };
    for (const Laid& kind : kinds) {
      SCOPED_TRACE(kind.name);
      const TemporaryFolder top;
      const Path shared = top / "shared";
      fs::create_directory(shared);
      ShareWithEveryone(shared, fs::perms(01777));
      const Path secret = top / "private/secret";
      fs::create_directory(secret.parent_path());
      fs::permissions(secret.parent_path(), fs::perms(0700));
      // A database from before: the other user may read it, not write it.
      WriteTestFileOf(shared / "Database1.txt", "A\tB\t\r\nold\t0\t\r\n", 0644);
      WriteTestFileOf(secret, "secret", 0600);
      const std::string at = shared / ".Database1.txt.lock";
      const std::string data = shared / "Database1.txt";
      const std::string folder = shared;
      int ready[2];
      ASSERT_EQ(pipe(ready), 0);
      OtherUserProcess other([&] {
        const int readable = open(data.c_str(), O_RDONLY);
        const int shared_folder = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (!kind.lay(at, secret) || readable < 0 || flock(readable, LOCK_EX) != 0 ||
            flock(shared_folder, LOCK_EX) != 0) {
          return 1;
        }
        std::ignore = write(ready[1], "x", 1);
        pause();
        return 0;
      });
      close(ready[1]);
      char byte = 0;
      ASSERT_EQ(read(ready[0], &byte, 1), 1);
      close(ready[0]);
      struct stat laid_before {};
      ASSERT_EQ(lstat(at.c_str(), &laid_before), 0);

      LabDatabase database(shared);
      EXPECT_TRUE(database.Store("mine", "1"));
      EXPECT_TRUE(database.Store("mine", "2"));
      EXPECT_THAT(database.host.prompts.TakeTexts(), IsEmpty());
      EXPECT_EQ(ReadAll(data), "A\tB\t\r\nold\t0\t\r\nmine\t1\t\r\nmine\t2\t\r\n");
      struct stat laid_after {};
      ASSERT_EQ(lstat(at.c_str(), &laid_after), 0);
      EXPECT_EQ(laid_after.st_ino, laid_before.st_ino);
      EXPECT_EQ(laid_after.st_uid, kOtherUserId);
      EXPECT_EQ(ReadAll(secret), "secret");
    }
  });
}

// A reader's lock is the most that another user who may only read the database can hold: a store
// waits a moment and fails, saying so, and the next one after they let go goes in.
TEST(SharedDatabase, AReadersLockMakesAStoreFailOnlyWhileItIsHeld) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  AsEachUser([] {
    const TemporaryFolder top;
    const Path shared = top / "shared";
    fs::create_directory(shared);
    ShareWithEveryone(shared, fs::perms(0755));
    LabDatabase database(shared);
    ASSERT_TRUE(database.Store("mine", "1"));
    const std::string data = shared / "Database1.txt";
    fs::permissions(data, fs::perms(0644));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    {
      OtherUserProcess reader([&] {
        const int readable = open(data.c_str(), O_RDONLY);
        struct flock exclusive {};
        exclusive.l_type = F_WRLCK;
        // An exclusive lock is not theirs to take; a shared one is.
        if (readable < 0 || fcntl(readable, F_OFD_SETLK, &exclusive) == 0) return 1;
        struct flock shared_lock {};
        shared_lock.l_type = F_RDLCK;
        if (fcntl(readable, F_OFD_SETLK, &shared_lock) != 0) return 1;
        std::ignore = write(ready[1], "x", 1);
        pause();
        return 0;
      });
      char byte = 0;
      ASSERT_EQ(read(ready[0], &byte, 1), 1);
      const auto start = std::chrono::steady_clock::now();
      EXPECT_FALSE(database.Store("mine", "2"));
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
      EXPECT_THAT(database.host.prompts.TakeTexts(),
                  ElementsAre(HasSubstr("Resource temporarily unavailable")));
      // Reading goes on beside their lock.
      EXPECT_EQ(database.first().ReadAllRecords()->size(), 1U);
    }
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(database.first().IsActive());
    EXPECT_TRUE(database.Store("mine", "3"));
    EXPECT_EQ(ReadAll(data), "A\tB\t\r\nmine\t1\t\r\nmine\t3\t\r\n");
  });
}

// A store needs nothing but the right to write the data file, whatever the folder allows; an
// attach and the viewer need nothing but the right to read it. A name as long as a file's name may
// be is a database's name like any other.
TEST(SharedDatabase, ADatabaseWorksWhereverItsFileMayBeWritten) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  const Top top;
  // A fixed folder of the laboratory that only the administrator may write, with the maps that
  // the administrator made there.
  const Path fixed = top.Folder("fixed", 0, 0, 0755);
  WriteTestFileOf(fixed / "Group.txt", "A\tB\t\r\n", 0664);
  WriteTestFileOf(fixed / "Everyone.txt", "A\tB\t\r\n", 0666);
  for (const char* name : {"Group", "Everyone"}) {
    LabDatabase maps(fixed, name);
    ASSERT_TRUE(maps.first().ActivateDatabase(true));
  }
  ASSERT_EQ(chown((fixed / "Group.txt").c_str(), kSecondColleague.uid, kLabGroup), 0);
  const Path own = top.Folder("own", kColleague.uid, kColleague.gid, 0755);
  const std::string long_name(246, 'd');
  EXPECT_TRUE(AsOrdinaryUser(kColleague, [&] {
    for (const char* name : {"Group", "Everyone"}) {
      SCOPED_TRACE(name);
      LabDatabase database(fixed, name);
      for (int store = 0; store < 4; ++store) EXPECT_TRUE(database.Store("mine", "1"));
      EXPECT_THAT(database.host.prompts.TakeTexts(), IsEmpty());
    }
    {
      SCOPED_TRACE("read-only database and folder");
      WriteTestFileOf(own / "ReadOnly.txt", "A\tB\t\r\nold\t0\t\r\n", 0444);
      WriteTestFileOf(own / "Writable.txt", "A\tB\t\r\nold\t0\t\r\n", 0644);
      for (const char* name : {"ReadOnly", "Writable"}) {
        LabDatabase maps(own, name);
        EXPECT_TRUE(maps.first().ActivateDatabase(true));
      }
      fs::permissions(own, fs::perms(0555));
      LabDatabase read_only(own, "ReadOnly");
      EXPECT_TRUE(read_only.first().ActivateDatabase(true));
      read_only.first().ShowViewer(true);
      EXPECT_EQ(read_only.first().viewer()->rows().size(), 1U);
      EXPECT_FALSE(read_only.Store("mine", "1"));
      EXPECT_THAT(read_only.host.prompts.TakeTexts(),
                  ElementsAre(HasSubstr("ReadOnly.txt: Permission denied.")));
      LabDatabase writable(own, "Writable");
      EXPECT_TRUE(writable.Store("mine", "1"));
      EXPECT_EQ(ReadAll(own / "Writable.txt"), "A\tB\t\r\nold\t0\t\r\nmine\t1\t\r\n");
      fs::permissions(own, fs::perms(0755));
    }
    {
      SCOPED_TRACE("a name of 250 bytes");
      LabDatabase database(own, long_name);
      EXPECT_TRUE(database.Store("mine", "1"));
      EXPECT_TRUE(database.Store("mine", "2"));
      EXPECT_TRUE(database.first().DeleteRecord(0));
      EXPECT_EQ(ReadAll(own / (long_name + ".txt")), "A\tB\t\r\nmine\t2\t\r\n");
    }
    return ::testing::Test::HasFailure() ? 1 : 0;
  }));
}

}  // namespace
}  // namespace dravex
