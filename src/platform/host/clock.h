#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace dravex {

using TimePoint = std::chrono::system_clock::time_point;

class Clock {
 public:
  virtual ~Clock() = default;

  virtual TimePoint Now() const = 0;
  // For measuring intervals: it never jumps, and its zero means nothing.
  virtual std::chrono::milliseconds Elapsed() const = 0;
  // A positive seed for dithering and Monte Carlo draws.
  virtual int RandomSeed() const = 0;
};

class SystemClock final : public Clock {
 public:
  TimePoint Now() const override;
  std::chrono::milliseconds Elapsed() const override;
  int RandomSeed() const override;
};

struct LocalTime {
  int year = 0;
  int month = 0;  // 1 to 12.
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

LocalTime ToLocalTime(TimePoint time);

// Local time by a strftime pattern, with English names whatever the locale: "%d-%b-%Y".
std::string FormatTime(TimePoint time, const char* pattern);

}  // namespace dravex
