#pragma once

#include <span>
#include <string>

#include "app/program.h"
#include "platform/files.h"

namespace dravex {

struct CommandLine {
  // The arguments after the program's name. "-Automation" and "-Embedding" ignore case and take one
  // dash or two; any other argument is the report to open.
  static CommandLine Parse(std::span<const std::string> arguments);

  LaunchMode launch_mode = LaunchMode::kNormal;
  Path report;
};

}  // namespace dravex
