/*
 * Turns the launch arguments into a CommandLine in one pass. Each argument is judged by itself, so
 * order matters only between rivals: a later mode switch replaces an earlier one.
 */
#include "app/command_line.h"

#include "platform/text/text.h"

namespace dravex {

CommandLine CommandLine::Parse(std::span<const std::string> arguments) {
  CommandLine parsed;
  for (const std::string& argument : arguments) {
    const auto is_switch = [&](const std::string& name) {
      return EqualsNoCase(argument, "-" + name) || EqualsNoCase(argument, "--" + name);
    };
    if (is_switch("Automation")) {
      parsed.launch_mode = LaunchMode::kAutomation;
    } else if (is_switch("Embedding")) {
      parsed.launch_mode = LaunchMode::kEmbedded;
    } else if (is_switch("ShowAll")) {
      parsed.show_all = true;
    } else {
      // Of several such arguments the last is kept.
      parsed.report = argument;
    }
  }
  return parsed;
}

}  // namespace dravex
