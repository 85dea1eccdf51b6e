#pragma once

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/storage/files.h"

namespace dravex {

// While it lives, writing beyond `bytes` into any file fails, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : previous_handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    const rlimit limit{bytes, previous_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  void (*previous_handler_)(int);
  rlimit previous_{};
};

// Which flushes to the disk fail: those of files, or those of folders.
enum class FailingFlush { kOfFiles, kOfFolders };

// Runs `step` in a process of its own in which every flush to the disk (fsync, fdatasync) of a
// file, or of a folder, fails with EIO, as on a disk that went away; the other flushes are done.
// Gives the system's reason of the FileError that `step` threw, empty when it threw none; nothing
// when the system offers no way to make a flush fail. What `step` wrote stays on the disk.
inline std::optional<std::string> ReasonWhenFlushesFail(FailingFlush failing,
                                                        const std::function<void()>& step) {
  int told[2];
  if (pipe(told) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(told[0]);
    // The flushes go to a thread of this process, which fails those of the kind chosen: only the
    // thread that sets the filter is filtered, and the thread makes no flush of its own.
    sock_filter rules[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
    };
    sock_fprog filter{sizeof rules / sizeof rules[0], rules};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) _exit(2);
    const int listener = static_cast<int>(
        syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter));
    if (listener < 0) _exit(2);
    std::thread([listener, failing] {
      for (;;) {
        seccomp_notif flush{};
        if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &flush) != 0) continue;
        struct stat status {};
        const bool of_folder =
            fstat(static_cast<int>(flush.data.args[0]), &status) == 0 && S_ISDIR(status.st_mode);
        seccomp_notif_resp answer{};
        answer.id = flush.id;
        if (of_folder == (failing == FailingFlush::kOfFolders)) {
          answer.error = -EIO;
        } else {
          answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        }
        ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &answer);
      }
    }).detach();
    std::string reason = "-";
    try {
      step();
    } catch (const FileError& error) {
      reason += error.reason();
    }
    std::ignore = write(told[1], reason.data(), reason.size());
    _exit(0);
  }
  close(told[1]);
  std::string reason;
  char part[256];
  for (ssize_t count; (count = read(told[0], part, sizeof part)) > 0;) reason.append(part, count);
  close(told[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (child < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 2)) return std::nullopt;
  if (!WIFEXITED(status) || reason.empty()) return "The step's process ended without an answer";
  return reason.substr(1);
}

constexpr const char* kCannotFailFlushes = "The system offers no way to make a flush fail";

// What a member of a shared folder could plant there: a symbolic link at `link` to `target`, owned
// by another user. False when the test may not give a file away, as only the administrator may; the
// link is then left as the user's own.
inline bool PlantForeignLink(const std::filesystem::path& target,
                             const std::filesystem::path& link) {
  constexpr uid_t kOtherUser = 65534;
  std::filesystem::create_symlink(target, link);
  return lchown(link.c_str(), kOtherUser, kOtherUser) == 0;
}

constexpr const char* kCannotPlantForeignLink =
    "Only the administrator can give a link to another user";

// The system's reason of the FileError that `step` throws; nothing when it throws none.
template <class Step>
std::optional<std::string> FileErrorReason(Step step) {
  try {
    step();
  } catch (const FileError& error) {
    return error.reason();
  }
  return std::nullopt;
}

// While it lives, the process writes decimal commas. scripts/test provides the locale.
class GermanLocale {
 public:
  GermanLocale() : available_(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {}
  GermanLocale(const GermanLocale&) = delete;
  GermanLocale& operator=(const GermanLocale&) = delete;
  ~GermanLocale() { std::setlocale(LC_ALL, "C"); }

  bool available() const { return available_; }

 private:
  bool available_;
};

}  // namespace dravex
