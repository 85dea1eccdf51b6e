#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace dravex {

// A user of the tests, by numbers alone: the kernel's checks need no entry in the user database.
struct TestUser {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;  // Their further groups.
  mode_t umask = 022;
};

// Another member of a shared folder, of no group of the user's: uid and gid 65534.
inline constexpr uid_t kOtherUserId = 65534;
inline const TestUser kStranger{kOtherUserId, kOtherUserId, {}, 022};

// Two colleagues of one laboratory's group: the first keeps files writable by the group (umask
// 002), the second has Debian's default umask 022. The first is the user when the tests run as an
// ordinary user.
inline constexpr gid_t kLabGroup = 61000;
inline const TestUser kColleague{61001, 61001, {kLabGroup}, 002};
inline const TestUser kSecondColleague{61002, 61002, {kLabGroup}, 022};

// Only the administrator may start a process as another user; the tests that need one skip
// otherwise. A process that runs as an ordinary user with the administrator's ids kept aside
// (BecomeUser with `keep_way_back`) still may.
inline bool CanActAsOtherUser() {
  uid_t real = 0;
  uid_t effective = 0;
  uid_t saved = 0;
  return getresuid(&real, &effective, &saved) == 0 && (effective == 0 || saved == 0);
}
inline constexpr const char* kCannotActAsOtherUser =
    "Only the administrator can run a process as another user";

// Gives this process the user's ids, groups and umask. With `keep_way_back` the administrator's
// ids are kept as the saved ones, so that the process can still start processes of other users;
// every check of the kernel is made as the user all the same, without the administrator's
// capabilities.
inline bool BecomeUser(const TestUser& user, bool keep_way_back = false) {
  if (geteuid() != 0 && seteuid(0) != 0) return false;
  if (setgroups(user.groups.size(), user.groups.data()) != 0) return false;
  const gid_t saved_group = keep_way_back ? 0 : user.gid;
  const uid_t saved_user = keep_way_back ? 0 : user.uid;
  if (setresgid(user.gid, user.gid, saved_group) != 0 ||
      setresuid(user.uid, user.uid, saved_user) != 0) {
    return false;
  }
  umask(user.umask);
  // A change of ids makes the process's own /proc entries the administrator's; a process that a
  // user starts has them as its own.
  prctl(PR_SET_DUMPABLE, 1);
  return true;
}

// A folder that every user may write in, as a laboratory's shared folder is: mode 0777, and so are
// the folders that lead to it searchable by all.
inline void ShareWithEveryone(const std::filesystem::path& folder,
                              std::filesystem::perms access = std::filesystem::perms(0777)) {
  namespace fs = std::filesystem;
  fs::permissions(folder, access);
  for (fs::path above = folder.parent_path(); above != above.root_path();
       above = above.parent_path()) {
    if ((fs::status(above).permissions() & fs::perms::others_exec) == fs::perms::none) {
      fs::permissions(above, fs::perms::others_exec, fs::perm_options::add);
    }
  }
}

// A second process that runs `work` as another user, until it returns or the process is stopped.
// What `work` returns is the process's exit code.
class OtherUserProcess {
 public:
  explicit OtherUserProcess(const std::function<int()>& work) : OtherUserProcess(kStranger, work) {}
  OtherUserProcess(const TestUser& user, const std::function<int()>& work) : pid_(fork()) {
    if (pid_ == 0) {
      if (!BecomeUser(user)) _exit(125);
      // Set after the ids change, which would clear it.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      _exit(work());
    }
  }
  OtherUserProcess(const OtherUserProcess&) = delete;
  OtherUserProcess& operator=(const OtherUserProcess&) = delete;
  ~OtherUserProcess() { Stop(); }

  // Waits for `work` to return, and gives its answer; -1 when the process was killed.
  int Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(std::exchange(pid_, 0), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Stop() {
    if (pid_ <= 0) return;
    // An ordinary user may not stop another user's process: the administrator's ids kept aside
    // are taken back for that moment.
    if (kill(pid_, SIGKILL) != 0 && errno == EPERM) {
      const uid_t user = geteuid();
      if (seteuid(0) == 0) {
        kill(pid_, SIGKILL);
        std::ignore = seteuid(user);
      }
    }
    waitpid(std::exchange(pid_, 0), nullptr, 0);
  }

 private:
  pid_t pid_;
};

// Runs `work` as the other user and waits for it: true when it returned 0.
inline bool AsOtherUser(const std::function<int()>& work) {
  return OtherUserProcess(work).Wait() == 0;
}
inline bool AsUser(const TestUser& user, const std::function<int()>& work) {
  return OtherUserProcess(user, work).Wait() == 0;
}

// Runs `work` as `user` with the administrator's ids kept aside, so that what it runs meets the
// kernel's checks as an ordinary user while it can still start processes of other users. True when
// it returned 0; `work` that uses the tests' assertions returns whether any failed.
inline bool AsOrdinaryUser(const TestUser& user, const std::function<int()>& work) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (!BecomeUser(user, true)) _exit(125);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    _exit(work());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace dravex
