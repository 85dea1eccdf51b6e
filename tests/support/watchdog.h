#pragma once

// A test that does not come back within a few seconds froze: a lock waited on for ever, a walk
// that goes round, a read of a pipe. Waiting for it would take ctest's bound of minutes and say
// nothing, so the watchdog ends the tests at once and names the one that froze.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace dravex {

class Watchdog {
 public:
  // From now on, `what` is named and the tests end when it has not come back after `seconds`,
  // unless the watchdog is armed again or disarmed before.
  static void Arm(std::string_view what, unsigned seconds) {
    snprintf(watched_.data(), watched_.size(), "%.*s", static_cast<int>(what.size()), what.data());
    struct sigaction bark {};
    bark.sa_handler = Bark;
    sigaction(SIGALRM, &bark, nullptr);
    alarm(seconds);
  }
  static void Disarm() { alarm(0); }

 private:
  [[noreturn]] static void Bark(int /*signal*/) {
    constexpr std::string_view kFroze = "Froze, and stopped by the watchdog: ";
    std::ignore = write(STDERR_FILENO, kFroze.data(), kFroze.size());
    std::ignore = write(STDERR_FILENO, watched_.data(), strnlen(watched_.data(), watched_.size()));
    std::ignore = write(STDERR_FILENO, "\n", 1);
    _exit(1);
  }

  static inline std::array<char, 256> watched_{};
};

// Watches every test whose source lies under `folder` (as "tests/platform/storage/").
class WatchdogOfFolder : public testing::EmptyTestEventListener {
 public:
  WatchdogOfFolder(std::string folder, unsigned seconds)
      : folder_(std::move(folder)), seconds_(seconds) {}

  void OnTestStart(const testing::TestInfo& test) override {
    if (std::string_view(test.file()).find(folder_) == std::string_view::npos) return;
    Watchdog::Arm(std::string(test.test_suite_name()) + "." + test.name(), seconds_);
  }
  void OnTestEnd(const testing::TestInfo& /*test*/) override { Watchdog::Disarm(); }

 private:
  std::string folder_;
  unsigned seconds_;
};

}  // namespace dravex
