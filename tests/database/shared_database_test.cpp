// A result database in a folder that others share: colleagues of one group store into it at once
// whatever their umask, nothing that another user lays beside it switches it off, a file that
// someone else put at its name is never written into unasked, and it works wherever its file may
// be read or written. Each user is a real process of that user; the tests that need no second
// user run both as the administrator and as an ordinary user.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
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
std::string Octal(unsigned number) {
  std::ostringstream text;
  text << std::oct << number;
  return text.str();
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

// The folders that a laboratory shares: the group's own (setgid), one where everyone may write
// and only a file's owner may remove or replace it (sticky, as /tmp), and the group's own that is
// sticky too. In a sticky folder a colleague's rewrite of the owner's file is written in place.
struct SharedFolderKind {
  const char* name;
  unsigned access;
  bool Sticky() const { return (access & S_ISVTX) != 0; }
};
const SharedFolderKind kSharedFolderKinds[] = {
    {"GroupFolder", 02770}, {"StickyFolder", 01777}, {"StickyGroupFolder", 03770}};

// The database that `owner` makes in `folder`, with a few records, its key listing and its
// backup, all the group's: in a folder that is not the group's the owner gives them to the group,
// as one does to share them.
void MakeGroupDatabase(const Path& folder, const TestUser& owner, int records = 3) {
  ASSERT_TRUE(AsUser(owner, [&] {
    LabDatabase database(folder);
    CSmartDatabase& shared = database.first();
    int failed = shared.ActivateDatabase(true) ? 0 : 1;
    for (int n = 0; n < records; ++n) failed += !database.Store("r", Format("%d", n));
    if (records > 0) failed += !shared.WriteKeyFile() + !shared.Backup();
    return failed;
  }));
  if ((OwnersOf(folder).access & S_ISGID) != 0) return;
  for (const char* name :
       {"Database1.txt", "Database1.map", "Database1 key.txt", "Database1.txt backup"}) {
    if (!fs::exists(folder / name)) continue;
    ASSERT_EQ(chown((folder / name).c_str(), static_cast<uid_t>(-1), kLabGroup), 0);
    ASSERT_EQ(chmod((folder / name).c_str(), 0664), 0);
  }
}

// Two colleagues of one group, with the umasks 002 and 022, store into the group's database in a
// shared folder at the same time; one of them deletes records and backs the database up, the other
// changes its fields back and forth. A rewrite by a file's owner gives the new file to them, one by
// the colleague in a sticky folder writes the file in place; either way it keeps the group and the
// group's write access, and the other's next store takes it as the database: no store is refused,
// and every record of each is in the file.
class ColleaguesOfOneGroup : public ::testing::TestWithParam<SharedFolderKind> {};

TEST_P(ColleaguesOfOneGroup, StoreDeleteChangeAndBackUpAtOnce) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  constexpr int kEach = 60;
  const Top top;
  const Path lab = top.Folder("lab", 0, kLabGroup, GetParam().access);
  const Path data = lab / "Database1.txt";
  MakeGroupDatabase(lab, kColleague, 0);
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
  if (GetParam().Sticky()) {
    EXPECT_EQ(OwnersOf(data).owner, kColleague.uid);
  }
}

INSTANTIATE_TEST_SUITE_P(SharedDatabase, ColleaguesOfOneGroup,
                         ::testing::ValuesIn(kSharedFolderKinds),
                         [](const auto& info) { return std::string(info.param.name); });

const char* const kDatabaseFiles[] = {"Database1.txt", "Database1.map", "Database1 key.txt",
                                      "Database1.txt backup"};

// In a sticky folder the database is the other member's, in either direction of the two umasks:
// the colleague deletes a record, replaces one, changes the fields and backs the database up onto
// the owner's backup. Each works, written in place, and every file stays the owner's, with its
// group and access; the owner's next store takes the file as the database.
class AColleaguesRewrite : public ::testing::TestWithParam<SharedFolderKind> {};

TEST_P(AColleaguesRewrite, KeepsTheOwnersFilesAsTheyAre) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  for (const auto& [owner, colleague] :
       {std::pair(kColleague, kSecondColleague), std::pair(kSecondColleague, kColleague)}) {
    SCOPED_TRACE("owner with umask " + Octal(owner.umask));
    const Top top;
    const Path lab = top.Folder("lab", 0, kLabGroup, GetParam().access);
    MakeGroupDatabase(lab, owner);
    std::vector<Owners> before;
    for (const char* name : kDatabaseFiles) before.push_back(OwnersOf(lab / name));
    EXPECT_EQ(before.front(), (Owners{owner.uid, kLabGroup, 0664}));

    EXPECT_TRUE(AsUser(colleague, [&] {
      LabDatabase database(lab);
      CSmartDatabase& shared = database.first();
      EXPECT_TRUE(shared.ActivateDatabase(true));
      EXPECT_TRUE(shared.DeleteRecord(0));
      EXPECT_TRUE(shared.ReadRecord(0));
      database.SetKeyword("Analysis keywords", "A", "replaced");
      EXPECT_EQ(shared.SaveRecord(true), CSmartDatabase::SaveResult::kSaved);
      CKmrRecordDefinition map("Map definition", {});
      map.CopyDefinitionFrom(&shared.map_definition());
      map.AddField(std::make_unique<CKmrFieldDefinition>("C"));
      EXPECT_TRUE(shared.ApplyMap(map, true));
      EXPECT_TRUE(shared.Backup());
      EXPECT_THAT(database.host.prompts.TakeTexts(), IsEmpty());
      return ::testing::Test::HasFailure() ? 1 : 0;
    }));
    for (std::size_t n = 0; n < std::size(kDatabaseFiles); ++n) {
      EXPECT_EQ(OwnersOf(lab / kDatabaseFiles[n]), before[n]) << kDatabaseFiles[n];
    }
    const std::string changed = "A\tB\tC\t\r\nreplaced\t0\t??\t\r\nr\t2\t??\t\r\n";
    EXPECT_EQ(ReadAll(lab / "Database1.txt"), changed);
    EXPECT_EQ(ReadAll(lab / "Database1.txt backup"), changed);
    EXPECT_THAT(ReadAll(lab / "Database1 key.txt"), HasSubstr("3\tC\t"));

    EXPECT_TRUE(AsUser(owner, [&] {
      LabDatabase database(lab);
      EXPECT_TRUE(database.Store("owner", "3"));
      EXPECT_THAT(database.host.prompts.TakeTexts(), IsEmpty());
      return ::testing::Test::HasFailure() ? 1 : 0;
    }));
    EXPECT_EQ(ReadAll(lab / "Database1.txt"), changed + "owner\t3\t\t\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(SharedDatabase, AColleaguesRewrite,
                         ::testing::Values(kSharedFolderKinds[1], kSharedFolderKinds[2]),
                         [](const auto& info) { return std::string(info.param.name); });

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

// The program's own folders of a user, the same in each of the user's processes, as they are
// between runs of the program.
std::unique_ptr<HostScope> OwnFoldersAt(LabDatabase& database, const Path& home) {
  TestHost& host = database.host;
  return std::make_unique<HostScope>(
      HostServices{host.prompts, host.profile, host.clock, host.events, host.status, host.shell,
                   Folders{host.folder / "config", home / "data", host.folder / "help"}});
}

// The copies that rewrites in place keep in a user's own folder.
std::vector<Path> RecoveryCopiesIn(const Path& home) {
  std::vector<Path> copies;
  std::error_code none;
  for (const auto& entry : fs::directory_iterator(home / "data/rewrites", none)) {
    copies.push_back(entry.path());
  }
  return copies;
}

// A colleague's delete of a record in the owner's database in a sticky folder is written in place,
// and the colleague's program is killed after the new contents are written and before the file is
// cut to their length: the file holds neither. The colleague's next attach says so and where the
// contents before and after are kept, in a file of the colleague's alone; nothing is put back by
// itself. Once the file holds the new contents, the next attach removes the copy without a word.
TEST(SharedDatabase, ARewriteInPlaceThatIsKilledLeavesItsCopyAndIsTold) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  const Top top;
  const Path lab = top.Folder("lab", 0, kLabGroup, 01777);
  const Path home = top.Folder("home", kSecondColleague.uid, kSecondColleague.gid, 0700);
  const Path data = lab / "Database1.txt";
  MakeGroupDatabase(lab, kColleague);
  const std::string old_contents = ReadAll(data);
  const std::string new_contents = "A\tB\t\r\nr\t1\t\r\nr\t2\t\r\n";

  int written[2];
  ASSERT_EQ(pipe(written), 0);
  OtherUserProcess killed(kSecondColleague, [&] {
    LabDatabase database(lab);
    const auto own = OwnFoldersAt(database, home);
    CallWithinEachInPlaceWrite([&] {
      std::ignore = write(written[1], "x", 1);
      pause();
    });
    database.first().DeleteRecord(0);
    return 1;
  });
  close(written[1]);
  char byte = 0;
  ASSERT_EQ(read(written[0], &byte, 1), 1);
  close(written[0]);
  killed.Stop();
  const std::string left = ReadAll(data);
  ASSERT_NE(left, old_contents);
  ASSERT_NE(left, new_contents);
  const std::vector<Path> copies = RecoveryCopiesIn(home);
  ASSERT_EQ(copies.size(), 1U);
  const Path copy = copies.front();
  EXPECT_EQ(OwnersOf(copy), (Owners{kSecondColleague.uid, kSecondColleague.gid, 0600}));
  EXPECT_EQ(OwnersOf(copy.parent_path()).access, 0700U);
  EXPECT_THAT(ReadAll(copy), HasSubstr(old_contents + new_contents));

  // Another run of the colleague's program.
  const auto attach_again = [&](const std::function<void(std::vector<std::string>)>& check) {
    return AsUser(kSecondColleague, [&] {
      LabDatabase database(lab);
      const auto own = OwnFoldersAt(database, home);
      database.first().ActivateDatabase(true);
      check(database.host.prompts.TakeTexts());
      return ::testing::Test::HasFailure() ? 1 : 0;
    });
  };
  EXPECT_TRUE(attach_again([&](const std::vector<std::string>& told) {
    EXPECT_THAT(told, ElementsAre(AllOf(HasSubstr("The program stopped while it was rewriting"),
                                        HasSubstr("the file may be incomplete"),
                                        HasSubstr(copy.native()))));
  }));
  EXPECT_EQ(ReadAll(data), left);
  EXPECT_TRUE(fs::exists(copy));

  // The user puts the file right, as the copy holds it after the change.
  std::ofstream(data, std::ios::binary | std::ios::trunc) << new_contents;
  EXPECT_TRUE(
      attach_again([](const std::vector<std::string>& told) { EXPECT_THAT(told, IsEmpty()); }));
  EXPECT_FALSE(fs::exists(copy));
}

// In a folder that only the administrator may write, a rewrite in place that finds no room for the
// new contents puts the old ones back, says so with the system's reason, and keeps no copy.
TEST(SharedDatabase, ARewriteInPlaceThatFailsPutsTheOldContentsBack) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  const Top top;
  const Path lab = top / "small";
  fs::create_directory(lab);
  if (mount("tmpfs", lab.c_str(), "tmpfs", 0, "size=64k,mode=1777") != 0) {
    GTEST_SKIP() << "A small file system cannot be mounted here";
  }
  const Path home = top.Folder("home", kSecondColleague.uid, kSecondColleague.gid, 0700);
  MakeGroupDatabase(lab, kColleague);
  fs::permissions(lab, fs::perms(0755));
  const Path data = lab / "Database1.txt";
  const std::string old_contents = ReadAll(data);
  const std::optional<FileIdentity> identity = IdentityOf(data);
  EXPECT_TRUE(AsUser(kSecondColleague, [&] {
    LabDatabase database(lab);
    const auto own = OwnFoldersAt(database, home);
    CSmartDatabase& shared = database.first();
    EXPECT_TRUE(shared.ActivateDatabase(true));
    EXPECT_TRUE(shared.ReadRecord(0));
    database.SetKeyword("Analysis keywords", "B", std::string(100'000, 'b'));
    EXPECT_EQ(shared.SaveRecord(true), CSmartDatabase::SaveResult::kNotSaved);
    EXPECT_THAT(database.host.prompts.TakeTexts(),
                ElementsAre(HasSubstr("No space left on device; the file was put back as it was")));
    return ::testing::Test::HasFailure() ? 1 : 0;
  }));
  EXPECT_EQ(ReadAll(data), old_contents);
  EXPECT_EQ(IdentityOf(data), identity);
  EXPECT_THAT(RecoveryCopiesIn(home), IsEmpty());

  // A change of fields whose map finds no room, after the backup and the key listing were written
  // in place: all of them are put back, in place, before it is told.
  const std::vector<std::string> names = {"Database1.txt", "Database1.map", "Database1 key.txt",
                                          "Database1.txt backup"};
  std::vector<std::string> before;
  std::vector<std::optional<FileIdentity>> identities;
  for (const std::string& name : names) {
    before.push_back(ReadAll(lab / name));
    identities.push_back(IdentityOf(lab / name));
  }
  EXPECT_TRUE(AsUser(kSecondColleague, [&] {
    LabDatabase database(lab);
    const auto own = OwnFoldersAt(database, home);
    CSmartDatabase& shared = database.first();
    EXPECT_TRUE(shared.ActivateDatabase(true));
    CKmrRecordDefinition map("Map definition", {});
    map.CopyDefinitionFrom(&shared.map_definition());
    for (int n = 0; n < 200; ++n) {
      map.AddField(std::make_unique<CKmrFieldDefinition>(Format("F%d", n)));
    }
    EXPECT_FALSE(shared.ApplyMap(map, true));
    EXPECT_THAT(
        database.host.prompts.TakeTexts(),
        Contains(AllOf(HasSubstr("No space left on device"), HasSubstr("was not changed"))));
    return ::testing::Test::HasFailure() ? 1 : 0;
  }));
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(ReadAll(lab / names[i]), before[i]) << names[i];
    EXPECT_EQ(IdentityOf(lab / names[i]), identities[i]) << names[i];
  }
  EXPECT_THAT(RecoveryCopiesIn(home), IsEmpty());
  umount2(lab.c_str(), MNT_DETACH);
}

// A data file made anew in a group's folder is the group's to write whatever the member's umask,
// so far as the umask lets the group read it; elsewhere the umask alone decides.
TEST(SharedDatabase, ANewDatabaseInAGroupsFolderIsTheGroupsToWrite) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  struct Case {
    mode_t umask;
    unsigned folder;
    unsigned access;
  };
  for (const Case& each : {Case{002, 02770, 0664}, Case{022, 02770, 0664}, Case{027, 02770, 0660},
                           Case{077, 02770, 0600}, Case{022, 01777, 0644}}) {
    SCOPED_TRACE("umask " + Octal(each.umask) + ", folder " + Octal(each.folder));
    const Top top;
    const Path lab = top.Folder("lab", 0, kLabGroup, each.folder);
    TestUser member = kColleague;
    member.umask = each.umask;
    ASSERT_TRUE(AsUser(member, [&] {
      LabDatabase database(lab);
      return database.first().ActivateDatabase(true) && database.first().WriteKeyFile() ? 0 : 1;
    }));
    const gid_t group = (each.folder & S_ISGID) != 0 ? kLabGroup : kColleague.gid;
    for (const char* name : {"Database1.txt", "Database1.map", "Database1 key.txt"}) {
      EXPECT_EQ(OwnersOf(lab / name), (Owners{kColleague.uid, group, each.access})) << name;
    }
  }
}

// Another user, of no group of the user's, lays files of their own, open to all, at the names of
// the key listing and of the backup in a sticky folder, where the user can neither remove nor
// replace them. Nothing is written into them: the backup and the change of fields fail and say
// why, and the database is as it was.
TEST(SharedDatabase, AStrangersFilesBesideTheDatabaseAreNeverWrittenIntoInPlace) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  const Top top;
  const Path lab = top.Folder("lab", 0, kLabGroup, 01777);
  MakeGroupDatabase(lab, kColleague, 0);
  ASSERT_TRUE(AsUser(kColleague, [&] {
    LabDatabase database(lab);
    return database.Store("mine", "1") ? 0 : 1;
  }));
  const std::string theirs = "theirs";
  ASSERT_TRUE(AsOtherUser([&] {
    for (const char* name : {"Database1 key.txt", "Database1.txt backup"}) {
      const int file = open((lab / name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
      if (file < 0 || write(file, theirs.data(), theirs.size()) != std::ssize(theirs) ||
          fchmod(file, 0666) != 0 || close(file) != 0) {
        return 1;
      }
    }
    return 0;
  }));
  const std::string contents = ReadAll(lab / "Database1.txt");
  EXPECT_TRUE(AsUser(kColleague, [&] {
    LabDatabase database(lab);
    EXPECT_FALSE(database.first().Backup());
    EXPECT_THAT(database.host.prompts.TakeTexts(),
                ElementsAre(HasSubstr("Database1.txt backup: Operation not permitted")));
    return ::testing::Test::HasFailure() ? 1 : 0;
  }));
  EXPECT_EQ(ReadAll(lab / "Database1.txt backup"), theirs);
  // Without their backup in the way, the change of fields meets their key listing.
  ASSERT_TRUE(AsOtherUser([&] { return fs::remove(lab / "Database1.txt backup") ? 0 : 1; }));
  EXPECT_TRUE(AsUser(kColleague, [&] {
    LabDatabase database(lab);
    CSmartDatabase& shared = database.first();
    EXPECT_TRUE(shared.ActivateDatabase(true));
    CKmrRecordDefinition map("Map definition", {});
    map.CopyDefinitionFrom(&shared.map_definition());
    map.AddField(std::make_unique<CKmrFieldDefinition>("C"));
    EXPECT_FALSE(shared.ApplyMap(map, true));
    EXPECT_THAT(database.host.prompts.TakeTexts(),
                ElementsAre(AllOf(HasSubstr("Database1 key.txt: Operation not permitted"),
                                  HasSubstr("was not changed"))));
    return ::testing::Test::HasFailure() ? 1 : 0;
  }));
  EXPECT_EQ(ReadAll(lab / "Database1.txt"), contents);
  EXPECT_EQ(ReadAll(lab / "Database1 key.txt"), theirs);
  EXPECT_EQ(OwnersOf(lab / "Database1 key.txt").owner, kOtherUserId);
  EXPECT_FALSE(fs::exists(lab / "Database1.txt backup"));
}

// While a colleague backs the owner's database up again and again in a sticky folder, under a name
// that is free between the backups, another user of no group of theirs keeps laying their own
// file, open to all, and a link to the colleague's private file at that name, and taking them
// away. A backup onto their file would be written in place, and their link would lead out of the
// folder: each backup is written as a new file of the colleague's, or fails and says why, and
// neither their file nor the private one ever holds a byte of the database.
TEST(SharedDatabase, AStrangerRacingABackupInAStickyFolderGetsNothingWritten) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  constexpr int kBackups = 150;
  const Top top;
  const Path lab = top.Folder("lab", 0, kLabGroup, 01777);
  const Path own = top.Folder("own", kSecondColleague.uid, kSecondColleague.gid, 0700);
  MakeGroupDatabase(lab, kColleague);
  const Path target = lab / "Database1.txt extra";
  const Path secret = own / "secret";
  ASSERT_TRUE(AsUser(kSecondColleague, [&] {
    std::ofstream(secret) << "secret";
    return chmod(own.c_str(), 0711) == 0 ? 0 : 1;
  }));
  const std::string theirs = "theirs";

  // Until it is told to stop; 1 when their own file was ever found changed.
  const Path stop = top.Folder("stop", 0, 0, 0755) / "now";
  OtherUserProcess stranger([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(stop) && std::chrono::steady_clock::now() < until) {
      const int file = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
      if (file >= 0) {
        const bool written = write(file, theirs.data(), theirs.size()) == std::ssize(theirs) &&
                             fchmod(file, 0666) == 0;
        close(file);
        usleep(200);
        if (written && ReadAll(target) != theirs) return 1;
        unlink(target.c_str());
      }
      if (symlink(secret.c_str(), target.c_str()) == 0) {
        usleep(200);
        unlink(target.c_str());
      }
    }
    return 0;
  });
  EXPECT_TRUE(AsUser(kSecondColleague, [&] {
    LabDatabase database(lab);
    const std::string contents = ReadAll(lab / "Database1.txt");
    int failed = database.first().ActivateDatabase(true) ? 0 : 1;
    for (int n = 0; n < kBackups; ++n) {
      if (database.first().Backup(target.native())) {
        struct stat status {};
        failed += lstat(target.c_str(), &status) != 0 || status.st_uid != kSecondColleague.uid ||
                  ReadAll(target) != contents;
        failed += unlink(target.c_str()) != 0;
      } else {
        const std::vector<std::string> said = database.host.prompts.TakeTexts();
        failed += said.size() != 1;
      }
    }
    return std::min(failed, 100);
  }));
  std::ofstream{stop};
  EXPECT_EQ(stranger.Wait(), 0) << "their file was written into";
  EXPECT_EQ(ReadAll(secret), "secret");
  if (fs::is_regular_file(fs::symlink_status(target))) {
    EXPECT_EQ(ReadAll(target), theirs);
  }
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

// A store needs nothing but the right to write the data file, whatever the folder allows, and so
// do a delete and a change of fields, which write the files in place where no file can be made;
// an attach and the viewer need nothing but the right to read it. A name as long as a file's name
// may be is a database's name like any other.
TEST(SharedDatabase, ADatabaseWorksWhereverItsFileMayBeWritten) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  const Top top;
  // A fixed folder of the laboratory that only the administrator may write, with the files of
  // each database that the administrator made there and gave to the group, or to everyone.
  const Path fixed = top.Folder("fixed", 0, 0, 0755);
  for (const auto& [name, owner, group, access] :
       {std::tuple("Group", kSecondColleague.uid, kLabGroup, 0664U),
        std::tuple("Everyone", uid_t{0}, gid_t{0}, 0666U)}) {
    WriteTestFileOf(fixed / (std::string(name) + ".txt"), "A\tB\t\r\n", access);
    LabDatabase maps(fixed, name);
    ASSERT_TRUE(maps.first().ActivateDatabase(true));
    ASSERT_TRUE(maps.first().WriteKeyFile() && maps.first().Backup());
    for (const std::string file : {".txt", ".map", " key.txt", ".txt backup"}) {
      ASSERT_EQ(chown((fixed / (name + file)).c_str(), owner, group), 0);
      ASSERT_EQ(chmod((fixed / (name + file)).c_str(), access), 0);
    }
  }
  const Path own = top.Folder("own", kColleague.uid, kColleague.gid, 0755);
  const std::string long_name(246, 'd');
  EXPECT_TRUE(AsOrdinaryUser(kColleague, [&] {
    for (const char* name : {"Group", "Everyone"}) {
      SCOPED_TRACE(name);
      LabDatabase database(fixed, name);
      for (int store = 0; store < 4; ++store) EXPECT_TRUE(database.Store("mine", "1"));
      EXPECT_TRUE(database.first().DeleteRecord(0));
      CKmrRecordDefinition map("Map definition", {});
      map.CopyDefinitionFrom(&database.first().map_definition());
      map.AddField(std::make_unique<CKmrFieldDefinition>("C"));
      EXPECT_TRUE(database.first().ApplyMap(map, true));
      EXPECT_THAT(database.host.prompts.TakeTexts(), IsEmpty());
      EXPECT_EQ(ReadAll(fixed / (std::string(name) + ".txt")),
                "A\tB\tC\t\r\nmine\t1\t??\t\r\nmine\t1\t??\t\r\nmine\t1\t??\t\r\n");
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
