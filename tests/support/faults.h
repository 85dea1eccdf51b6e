#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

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
