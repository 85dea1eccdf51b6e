#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <utility>

namespace dravex {

// Another member of a shared folder, as a real process of another user: uid and gid 65534.
inline constexpr uid_t kOtherUserId = 65534;

// Only the administrator may start a process as another user; the tests that need one skip
// otherwise.
inline bool CanActAsOtherUser() { return geteuid() == 0; }
inline constexpr const char* kCannotActAsOtherUser =
    "Only the administrator can run a process as another user";

// A folder that every user may write in, as a laboratory's shared folder is: mode 0777, and so are
// the folders that lead to it searchable by all.
inline void ShareWithEveryone(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  fs::permissions(folder, fs::perms(0777));
  for (fs::path above = folder.parent_path(); above != above.root_path();
       above = above.parent_path()) {
    fs::permissions(above, fs::perms::others_exec, fs::perm_options::add);
  }
}

// A second process that runs `work` as the other user, until it returns or the process is stopped.
// What `work` returns is the process's exit code.
class OtherUserProcess {
 public:
  explicit OtherUserProcess(const std::function<int()>& work) : pid_(fork()) {
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (setgroups(0, nullptr) != 0 || setgid(kOtherUserId) != 0 || setuid(kOtherUserId) != 0) {
        _exit(125);
      }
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
    kill(pid_, SIGKILL);
    waitpid(std::exchange(pid_, 0), nullptr, 0);
  }

 private:
  pid_t pid_;
};

// Runs `work` as the other user and waits for it: true when it returned 0.
inline bool AsOtherUser(const std::function<int()>& work) {
  return OtherUserProcess(work).Wait() == 0;
}

}  // namespace dravex
