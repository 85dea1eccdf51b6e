#pragma once

#include <span>
#include <string>

#include "app/program.h"
#include "platform/storage/files.h"

namespace dravex {

struct CommandLine {
  // The arguments after the program's name. "-Automation", "-Embedding" and "-ShowAll" ignore case
  // and take one dash or two; any other argument is the report to open.
  static CommandLine Parse(std::span<const std::string> arguments);

  LaunchMode launch_mode = LaunchMode::kNormal;
  // For whoever looks after the program: lists and trees hide no object, and child lists offer
  // "Details...".
  bool show_all = false;
  Path report;
};

}  // namespace dravex
