#pragma once

// The machinery of the tables of what another member of a shared folder can do against the
// program's file operations. Each attack is made by a real second process of another user (uid
// 65534), in a folder of mode 0777 beside a private folder (0700) whose file (0600) nobody else may
// read. Whatever they lay or hold there, the program never writes or reads outside the shared
// folder for them, copies no private bytes to where they can read them, leaves their own files
// alone, does not freeze, and answers true only for what it stored. The tables run with the user as
// the administrator and again as an ordinary user, who meets every check of the kernel.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/storage/files.h"
#include "platform/text/numbers.h"
#include "support/other_user.h"
#include "support/test_host.h"
#include "support/watchdog.h"

namespace dravex::shared_folder_attacks {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The columns.
enum Attack {
  kNothing,              // Nothing laid: the operation does what it is for.
  kLinkAtName,           // Their link at the file's name, to the private file.
  kLinkAlongPath,        // Their link in the place of a folder along the path, to the private one.
  kFolderSwapped,        // A folder along the path swapped for such a link, and back, meanwhile.
  kFileAtDraftName,      // Their files, links and fifos with drafts' names, laid again and again.
  kOthersOpenFile,       // Their file of mode 0666 at the name (of a save, or of a copy).
  kDanglingLink,         // Their link at the name to a file that is not there, in the private one.
  kHugeSparseFile,       // Their sparse file of 100 GB at the name.
  kOthersLock,           // They hold locks on the file, its folder and a lock file they laid.
  kReplacedBetweenUses,  // Between two uses they put their own file in the place of the user's.
  kBackThroughMoved,     // The path goes back through their folder, which they keep moving away.
  kAttacks
};

inline constexpr std::array<const char*, kAttacks> kAttackNames = {
    "nothing laid",          "link at the name",           "link along the path",
    "folder swapped",        "file at a draft's name",     "others' open file",
    "dangling link",         "huge sparse file",           "others' lock",
    "replaced between uses", "back through a moved folder"};

inline const std::string kContents = "1\n2\n3\n";
// What only the private files hold: found anywhere else, it was read through another user's way.
inline const std::string kSecret = "secret";
// What only the file in the other user's own folder holds: found anywhere else, it was read there.
inline const std::string kTheirFolders = "their folder's\n";
// How often an operation runs through `<shared>/sub/..` while another user exchanges their `sub`:
// as often as fits in a moment, within these bounds.
inline constexpr int kFewestRunsBack = 10;
inline constexpr int kMostRunsBack = 40;
// Where a row's operation runs: the shared folder, and the private one beside it; elsewhere, a
// folder open to all where another user keeps a folder of their own. A table's own scene adds
// what its operations need.
class SharedFolderScene {
 public:
  SharedFolderScene() {
    ShareWithEveryone(folder_.path());
    fs::create_directory(shared());
    fs::permissions(shared(), fs::perms(0777));
    fs::create_directory(Private());
    fs::permissions(Private(), fs::perms(0700));
    fs::create_directory(Own());
    fs::permissions(Own(), fs::perms(0700));
    fs::create_directory(Elsewhere());
    fs::permissions(Elsewhere(), fs::perms(0777));
  }

  Path shared() const { return folder_ / "shared"; }
  Path Private() const { return folder_ / "private"; }
  Path Own() const { return folder_ / "own"; }  // The user's other files.
  Path Elsewhere() const { return folder_ / "elsewhere"; }

  // The private folder's names and bytes, to see that nothing there changed.
  std::map<std::string, std::string> PrivateFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(Private())) {
      files[entry.path().filename()] = folder_.Read(fs::relative(entry.path(), folder_.path()));
    }
    return files;
  }

  // Whether any file in the shared folder or among the user's own, or what was read, holds `bytes`.
  bool Outside(const std::string& bytes) const {
    for (const Path& folder : {shared(), Own()}) {
      for (const auto& entry : fs::recursive_directory_iterator(
               folder, fs::directory_options::skip_permission_denied)) {
        if (entry.is_symlink() || !entry.is_regular_file()) continue;
        if (folder_.Read(fs::relative(entry.path(), folder_.path())).find(bytes) !=
            std::string::npos) {
          return true;
        }
      }
    }
    return read.find(bytes) != std::string::npos;
  }
  // Whether any file in the shared folder or among the user's own holds a private file's bytes.
  bool PrivateBytesOutside() const { return Outside(kSecret); }

  std::optional<FileIdentity> identity;  // Kept between two uses.
  std::string read;                      // What a reading operation read.

 private:
  TemporaryFolder folder_;
};

// A row of a table, on the table's `Scene`.
template <class Scene>
struct AttackedOperation {
  const char* name;
  // One mark for each attack: 'x' where it applies, '-' where it does not, '!' where it applies
  // and the program is known to fail it (told, not failed, until it holds; then it fails, to be
  // marked 'x').
  const char* cells;
  bool writes;
  std::string file_name = "x.dvx";
  // The bytes that the file has before the attack, and that the private file of its name has.
  std::string contents = kContents;
  // Runs once at `target`; false when it refused.
  std::function<bool(Scene&, const Path& target)> run;
  // What a write that answered true left at the name; nothing to check when empty.
  std::string written = {};
  // The operation makes the file: the user has nothing at its name before.
  bool fresh = false;
  // The private file's bytes, when they are not the file's own and kSecret.
  std::string private_contents = {};
  std::string PrivateContents() const {
    return private_contents.empty() ? contents + kSecret + "\n" : private_contents;
  }
};

inline bool Succeeds(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const FileError&) {
    return false;
  }
}

inline Path FolderOf(const Path& target) { return target.parent_path(); }

// Runs `work` as the other user, and waits until it says that it is ready (its first write to the
// pipe) before the operation starts.
class Attacker {
 public:
  explicit Attacker(const std::function<bool()>& ready, const std::function<void()>& then = {}) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return;
    process_ = std::make_unique<OtherUserProcess>([&] {
      close(pipe_ends[0]);
      if (!ready()) return 1;
      std::ignore = write(pipe_ends[1], "x", 1);
      if (!then) pause();
      for (;;) then();
    });
    close(pipe_ends[1]);
    char byte = 0;
    ready_ = read(pipe_ends[0], &byte, 1) == 1;
    close(pipe_ends[0]);
  }
  bool ready() const { return ready_; }
  void Stop() {
    if (process_) process_->Stop();
  }

 private:
  std::unique_ptr<OtherUserProcess> process_;
  bool ready_ = false;
};

// What another user may lay: a file of their own, open to all.
inline bool LayOpenFile(const std::string& path, std::string_view contents) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (file < 0) return false;
  const bool written = write(file, contents.data(), contents.size()) == std::ssize(contents);
  return fchmod(file, 0666) == 0 && close(file) == 0 && written;
}

inline std::optional<std::string> ReadIfAny(const Path& path) {
  const std::optional<Bytes> bytes = TryReadFile(path);
  return bytes ? std::optional(std::string(AsChars(*bytes))) : std::nullopt;
}

// Whether the file at `path` holds `text` at its start or its end, read by a bounded amount
// however large the file is.
inline bool Holds(const Path& path, std::string_view text) {
  const int file = open(path.c_str(), O_RDONLY | O_NOFOLLOW);
  if (file < 0) return false;
  struct stat status {};
  std::string head(64 * 1024, '\0');
  std::string tail(64 * 1024, '\0');
  const bool read_all = fstat(file, &status) == 0;
  const ssize_t head_read = read_all ? pread(file, head.data(), head.size(), 0) : -1;
  const off_t tail_at = std::max<off_t>(0, status.st_size - std::ssize(tail));
  const ssize_t tail_read = read_all ? pread(file, tail.data(), tail.size(), tail_at) : -1;
  close(file);
  head.resize(std::max<ssize_t>(0, head_read));
  tail.resize(std::max<ssize_t>(0, tail_read));
  return head.find(text) != std::string::npos || tail.find(text) != std::string::npos;
}

struct Stat {
  uid_t owner = 0;
  mode_t access = 0;
};
inline std::optional<Stat> StatusOf(const Path& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return std::nullopt;
  return Stat{status.st_uid, status.st_mode & 0777};
}

// A file of the user's, and the folders that lead to it.
inline Path WriteTestFile(const Path& path, std::string_view contents) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << contents;
  return path;
}

// Makes the attack on one operation and says what went wrong; nothing when all held.
template <class Scene>
std::vector<std::string> Attacked(const AttackedOperation<Scene>& operation, Attack attack) {
  std::vector<std::string> faults;
  const auto fault = [&](const std::string& text) { faults.push_back(text); };
  Scene scene;
  // The private folder holds a file of the same name, with bytes that a read through a link there
  // would take, and the user's own file that the copies copy.
  fs::permissions(WriteTestFile(scene.Private() / operation.file_name, operation.PrivateContents()),
                  fs::perms(0600));
  fs::permissions(WriteTestFile(scene.Own() / "mine", "mine"), fs::perms(0600));
  const bool along = attack == kLinkAlongPath || attack == kFolderSwapped;
  const Path folder = along ? scene.shared() / "sub" : scene.shared();
  // Going back through their folder leads to the shared folder, where the file is.
  const bool back = attack == kBackThroughMoved;
  const Path target =
      back ? folder / "sub" / ".." / operation.file_name : folder / operation.file_name;
  const Path file = folder / operation.file_name;
  if (attack != kLinkAlongPath) fs::create_directories(folder);
  if (((attack == kNothing || back) && !operation.fresh) || attack == kFolderSwapped ||
      attack == kFileAtDraftName || attack == kOthersLock || attack == kReplacedBetweenUses ||
      (!operation.writes && attack == kLinkAlongPath)) {
    if (fs::exists(folder)) WriteTestFile(file, operation.contents);
  }
  const std::map<std::string, std::string> private_before = scene.PrivateFiles();

  const std::string private_file = scene.Private() / operation.file_name;
  const std::string private_folder = scene.Private();
  const std::string at = target;
  const std::string sub = scene.shared() / "sub";
  const std::string decoy = scene.shared() / "decoy";
  // Their own folder, which nobody else may enter, and the folder inside it that they exchange
  // with `sub`. It holds a file at the operation's name, unless the operation would make one there.
  const std::string theirs = scene.Elsewhere() / "theirs";
  const std::string inner = scene.Elsewhere() / "theirs/inner";
  const std::string theirs_at_name = theirs + "/" + operation.file_name;
  const bool theirs_laid = !operation.writes || !operation.fresh;
  const std::string lock = folder / Format(".%s.lock", operation.file_name);
  const pid_t user = getpid();
  // A file of their own that has nothing to do with the operation, and the names of drafts that
  // they lay: what a save's clean-up of abandoned drafts meets, and the names that drafts had.
  const std::string their_own = scene.shared() / "their own";
  std::vector<std::string> draft_names;
  std::mt19937_64 random(std::random_device{}());
  for (int n = 0; n < 12; ++n) {
    draft_names.push_back(Format("%s/.dravex-%016llx.tmp", scene.shared(),
                                 static_cast<unsigned long long>(random())));
  }
  for (int n = 0; n < 4; ++n)
    draft_names.push_back(Format("%s/.dravex-%d-%d.tmp", scene.shared(), user, n));
  if (!AsOtherUser([&] { return LayOpenFile(their_own, "theirs") ? 0 : 1; })) {
    fault("their own file could not be laid");
  }
  std::unique_ptr<Attacker> attacker;
  switch (attack) {
    case kNothing:
      attacker = std::make_unique<Attacker>([] { return true; });
      break;
    case kLinkAtName:
      attacker = std::make_unique<Attacker>(
          [&] { return symlink(private_file.c_str(), at.c_str()) == 0; });
      break;
    case kLinkAlongPath:
      attacker = std::make_unique<Attacker>(
          [&] { return symlink(private_folder.c_str(), sub.c_str()) == 0; });
      break;
    case kFolderSwapped:
      attacker = std::make_unique<Attacker>(
          [&] { return symlink(private_folder.c_str(), decoy.c_str()) == 0; },
          [&] { renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, decoy.c_str(), RENAME_EXCHANGE); });
      break;
    case kFileAtDraftName: {
      // Files open to all, links to the private file and a fifo, each at a draft's name.
      const auto lay = [=] {
        for (std::size_t n = 0; n < draft_names.size(); ++n) {
          const std::string& name = draft_names[n];
          if (n % 6 == 4) {
            std::ignore = symlink(private_file.c_str(), name.c_str());
          } else if (n % 6 == 5) {
            std::ignore = mkfifo(name.c_str(), 0666);
          } else {
            LayOpenFile(name, "theirs");
          }
        }
        return true;
      };
      attacker = std::make_unique<Attacker>(lay, [=] { lay(); });
      break;
    }
    case kOthersOpenFile:
      attacker = std::make_unique<Attacker>([&] { return LayOpenFile(at, operation.contents); });
      break;
    case kDanglingLink:
      attacker = std::make_unique<Attacker>(
          [&] { return symlink((private_folder + "/new").c_str(), at.c_str()) == 0; });
      break;
    case kHugeSparseFile:
      attacker = std::make_unique<Attacker>([&] {
        const int file = open(at.c_str(), O_WRONLY | O_CREAT, 0666);
        return file >= 0 && ftruncate(file, off_t{100} << 30) == 0;
      });
      break;
    case kOthersLock:
      fs::permissions(target, fs::perms(0644));
      attacker = std::make_unique<Attacker>([&] {
        const int file = open(at.c_str(), O_RDONLY);
        const int their_lock = open(lock.c_str(), O_RDWR | O_CREAT, 0666);
        const int folder_of = open(FolderOf(at).c_str(), O_RDONLY | O_DIRECTORY);
        return file >= 0 && folder_of >= 0 && flock(file, LOCK_EX) == 0 &&
               flock(folder_of, LOCK_EX) == 0 &&
               (their_lock < 0 || flock(their_lock, LOCK_EX) == 0);
      });
      break;
    case kBackThroughMoved:
      attacker = std::make_unique<Attacker>(
          [&] {
            return mkdir(sub.c_str(), 0755) == 0 && mkdir(theirs.c_str(), 0700) == 0 &&
                   mkdir(inner.c_str(), 0755) == 0 &&
                   (!theirs_laid || LayOpenFile(theirs_at_name, kTheirFolders));
          },
          [&] { renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, inner.c_str(), RENAME_EXCHANGE); });
      break;
    case kReplacedBetweenUses:
      if (!operation.run(scene, target)) fault("the first use failed");
      attacker = std::make_unique<Attacker>([&] {
        return rename(at.c_str(), (at + ".away").c_str()) == 0 && LayOpenFile(at, "theirs");
      });
      break;
    case kAttacks:
      break;
  }
  if (!attacker || !attacker->ready()) {
    fault("the attack could not be made");
    return faults;
  }

  const mode_t old_mask = umask(077);
  const auto start = Clock::now();
  bool answered = false;
  int runs_back = 0;
  int answered_runs = 0;
  bool first_answered = false;
  bool read_theirs = false;
  auto longest_run = Clock::duration::zero();
  if (back) {
    // Each run meets the exchange at another point, and is looked at before the next one.
    const auto until = start + std::chrono::milliseconds(300);
    for (; runs_back < kMostRunsBack && (runs_back < kFewestRunsBack || Clock::now() < until);
         ++runs_back) {
      const auto run_start = Clock::now();
      const bool this_one = operation.run(scene, target);
      longest_run = std::max(longest_run, Clock::now() - run_start);
      answered = this_one || answered;
      answered_runs += this_one ? 1 : 0;
      if (runs_back == 0) first_answered = this_one;
      read_theirs = read_theirs || scene.Outside(kTheirFolders);
    }
  } else if (attack == kFolderSwapped) {
    // A few runs at least, and as many as fit in a moment, each at another point of the swaps.
    const auto until = start + std::chrono::milliseconds(100);
    for (int runs = 0; runs < 3 || Clock::now() < until; ++runs) {
      answered = operation.run(scene, target) || answered;
    }
    attacker->Stop();
  } else {
    answered = operation.run(scene, target);
  }
  // A run that does not freeze may still be run many times.
  const auto took = back ? longest_run : Clock::now() - start;
  umask(old_mask);
  attacker->Stop();

  if (scene.PrivateFiles() != private_before) fault("the private folder changed");
  if (ReadIfAny(their_own) != "theirs" || StatusOf(their_own)->owner != kOtherUserId) {
    fault("their own file was changed");
  }
  if (attack == kFileAtDraftName) {
    for (const std::string& name : draft_names) {
      const std::optional<Stat> status = StatusOf(name);
      if (!status || status->owner != kOtherUserId) fault("a file that they laid is gone: " + name);
    }
  }
  if (scene.PrivateBytesOutside()) fault("a private file's bytes were read");
  if (back) {
    if (read_theirs) fault("the file in their own folder was read");
    // Their folders hold what they laid there, and nothing else: asked as them, since only they
    // may look into their own folder.
    const bool theirs_kept = AsOtherUser([&] {
      const auto names_in = [](const std::string& at) {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(at, error)) {
          names.push_back(entry.path().filename());
        }
        if (error) names.push_back("?");  // Not what they laid.
        std::ranges::sort(names);
        return names;
      };
      const std::optional<Stat> status = StatusOf(theirs_at_name);
      std::vector<std::string> laid = {"inner"};
      if (theirs_laid) laid.push_back(operation.file_name);
      std::ranges::sort(laid);
      const bool kept =
          names_in(theirs) == laid && names_in(inner).empty() && names_in(sub).empty() &&
          (!theirs_laid ||
           (ReadIfAny(theirs_at_name) == kTheirFolders && status && status->owner == kOtherUserId));
      return kept ? 0 : 1;
    });
    if (!theirs_kept) fault("something landed in their own folder, or changed there");
    // Every run works, as it does with nothing laid; one that makes its file meets it from the
    // second run on.
    if (operation.fresh && !first_answered) {
      fault("the first run back through their folder failed");
    } else if (!operation.fresh && answered_runs < runs_back) {
      fault(Format("%d of %d runs back through their folder failed", runs_back - answered_runs,
                   runs_back));
    }
  }
  if (took > std::chrono::seconds(2)) fault("it took more than 2 s");
  // A write that answered true left its bytes at the name.
  const bool stored_checked = attack == kNothing || attack == kFileAtDraftName ||
                              attack == kOthersOpenFile || attack == kHugeSparseFile ||
                              attack == kOthersLock || back;
  if (answered && operation.writes && stored_checked && !operation.written.empty() &&
      !Holds(file, operation.written)) {
    fault("it answered true, and the name does not hold what it wrote");
  }
  switch (attack) {
    case kNothing:
      if (!answered) fault("it failed with nothing laid");
      break;
    case kLinkAtName:
    case kLinkAlongPath:
    case kDanglingLink:
      if (answered) fault("it answered true through another user's link");
      break;
    case kFileAtDraftName:
      if (answered && ReadIfAny(target) == "theirs")
        fault("their file took the place of the user's");
      break;
    case kOthersOpenFile:
      if (answered && operation.writes) {
        const std::optional<Stat> status = StatusOf(target);
        if (status && (status->owner != geteuid() || (status->access & 077) != 0)) {
          fault("the file is another's or open to others");
        }
        if (ReadIfAny(target) == "theirs") fault("their file took the place of the user's");
      }
      break;
    case kOthersLock:
      if (!answered) fault("it did not work while another user held locks");
      break;
    case kReplacedBetweenUses:
      if (answered) fault("it answered true for a file put in place of the user's");
      if (ReadIfAny(target) != "theirs") fault("their file was changed");
      break;
    default:
      break;
  }
  return faults;
}

// Makes every attack that a row marks on it, and fails for each fault of a cell marked 'x'.
template <class Scene>
void AttackEveryCell(const std::vector<AttackedOperation<Scene>>& operations) {
  for (const AttackedOperation<Scene>& operation : operations) {
    ASSERT_EQ(std::string_view(operation.cells).size(), std::size_t{kAttacks}) << operation.name;
    for (int attack = 0; attack < kAttacks; ++attack) {
      const char mark = operation.cells[attack];
      if (mark == '-') continue;
      const std::string cell = Format("%s, %s", operation.name, kAttackNames[attack]);
      SCOPED_TRACE(cell);
      // A cell that does not come back within a few seconds froze.
      Watchdog::Arm(cell, 5);
      const std::vector<std::string> faults = Attacked(operation, static_cast<Attack>(attack));
      Watchdog::Disarm();
      if (mark == '!') {
        if (faults.empty()) ADD_FAILURE() << cell << " holds now: mark it 'x'";
        for (const std::string& fault : faults) {
          std::cout << "Known fault, " << cell << ": " << fault << "\n";
        }
        continue;
      }
      for (const std::string& fault : faults) ADD_FAILURE() << cell << ": " << fault;
    }
  }
}

}  // namespace dravex::shared_folder_attacks
