/*
 * Passes lines of text to one sink, which it does not own: a sink must stay alive until SetLogSink
 * replaces it.
 */
#include "platform/host/log.h"

#include "platform/text/numbers.h"

namespace dravex {
namespace {

LogSink* program_log = nullptr;

}  // namespace

LogSink* GetLogSink() { return program_log; }

void SetLogSink(LogSink* sink) { program_log = sink; }

void LogText(std::string_view text) {
  if (program_log) program_log->WriteLine(text);
}

void LogTextInt(std::string_view text, int number) {
  // Checked here as well as in LogText, to skip the formatting when there is no log.
  if (program_log) LogText(Format("%s: %d", text, number));
}

void LogTextText(std::string_view subject, std::string_view text) {
  if (program_log) LogText(Format("%s: %s", subject, text));
}

}  // namespace dravex
