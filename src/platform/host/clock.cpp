/*
 * Reads the system's clocks and turns points in time into local calendar fields or text. Now
 * follows the wall clock and Elapsed the steady one, so their values cannot be compared.
 */
#include "platform/host/clock.h"

#include <array>
#include <ctime>

#include "platform/text/c_locale.h"

namespace dravex {
namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

std::tm ToFields(TimePoint time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm fields{};
  localtime_r(&seconds, &fields);
  return fields;
}

}  // namespace

TimePoint SystemClock::Now() const { return std::chrono::system_clock::now(); }

milliseconds SystemClock::Elapsed() const {
  return duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

int SystemClock::RandomSeed() const {
  const auto now = duration_cast<milliseconds>(Now().time_since_epoch()).count();
  // For times since 1970 the remainder is at least 0, and adding 1 makes the seed positive without
  // passing INT32_MAX. 5250 ms gives 1 + 5 + 250 = 256.
  return 1 + static_cast<int>((now / 1000 + now % 1000) % INT32_MAX);
}

LocalTime ToLocalTime(TimePoint time) {
  const std::tm fields = ToFields(time);
  // std::tm counts years from 1900 and months from 0.
  return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
          fields.tm_hour,        fields.tm_min,     fields.tm_sec};
}

std::string FormatTime(TimePoint time, const char* pattern) {
  const std::tm fields = ToFields(time);
  std::array<char, 128> text{};
  // strftime_l returns 0 if the result does not fit the buffer, which gives an empty string.
  return {text.data(), strftime_l(text.data(), text.size(), pattern, &fields, CLocale())};
}

}  // namespace dravex
