// No test of the file layer waits longer than a few seconds: one that froze is stopped and named.
// The slowest take a second, and a few under the sanitizers.

#include "support/watchdog.h"

namespace dravex {
namespace {

// The sanitizers make the slowest tests two or three times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr unsigned kMostSeconds = 30;
#else
constexpr unsigned kMostSeconds = 10;
#endif

[[maybe_unused]] const bool watched = [] {
  testing::UnitTest::GetInstance()->listeners().Append(
      new WatchdogOfFolder("tests/platform/storage/", kMostSeconds));
  return true;
}();

}  // namespace
}  // namespace dravex
