#pragma once

namespace dravex {

inline constexpr const char* kProgramVersion = "3.1";

enum class LaunchMode {
  kNormal,
  kEmbedded,    // Started by a container that holds a report.
  kAutomation,  // Started by a script.
};

}  // namespace dravex
