#pragma once

#include <string_view>

namespace dravex {

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void WriteLine(std::string_view text) = 0;
};

// The program log, or null for none, in which case the functions below do nothing.
LogSink* GetLogSink();
void SetLogSink(LogSink* sink);

void LogText(std::string_view text);
void LogTextInt(std::string_view text, int number);
void LogTextText(std::string_view subject, std::string_view text);

}  // namespace dravex
