/*
 * Checks how a list of arguments turns into a launch mode, a show-all flag and a report name. Each
 * table row pairs the arguments with the three expected values, and one parameterized body parses
 * the row and compares them.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dravex {
namespace {

struct CommandLineCase {
  std::vector<std::string> arguments;
  LaunchMode launch_mode;
  bool show_all;
  std::string report;
};

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, ReadsSwitchesAndTheReport) {
  const CommandLineCase& line = GetParam();
  const CommandLine parsed = CommandLine::Parse(line.arguments);
  EXPECT_EQ(parsed.launch_mode, line.launch_mode);
  EXPECT_EQ(parsed.show_all, line.show_all);
  EXPECT_EQ(parsed.report.string(), line.report);
}

// The list carries no program name in front: in {"a.dvx"} the first element is already the report.
// Switches match with one or two dashes and in either letter case.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    testing::Values(CommandLineCase{{}, LaunchMode::kNormal, false, ""},
                    CommandLineCase{{"a.dvx"}, LaunchMode::kNormal, false, "a.dvx"},
                    CommandLineCase{{"-automation"}, LaunchMode::kAutomation, false, ""},
                    CommandLineCase{{"--Embedding"}, LaunchMode::kEmbedded, false, ""},
                    CommandLineCase{{"--showall", "a.dvx"}, LaunchMode::kNormal, true, "a.dvx"},
                    CommandLineCase{{"-ShowAll", "-Automation"}, LaunchMode::kAutomation, true, ""},
                    // Only a whole switch counts; anything else names the report.
                    CommandLineCase{{"---ShowAll"}, LaunchMode::kNormal, false, "---ShowAll"}));

}  // namespace
}  // namespace dravex
