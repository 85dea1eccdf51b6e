#pragma once

#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "app/commands/command_id.h"

namespace dravex {

// All that there is to say about one command, wherever it is offered.
struct CommandEntry {
  using Rule = std::function<bool()>;

  // The command is enabled only while all its rules hold.
  CommandEntry& When(Rule rule);
  CommandEntry& Ticked(Rule rule);
  CommandEntry& Key(std::string_view keys);  // "Ctrl+O".
  CommandEntry& Button(std::string_view icon_name, std::string_view tool_tip);

  CommandId id = CommandId::kNone;
  std::string_view text;    // In menus, with "&" before the mnemonic.
  std::string_view prompt;  // In the status bar.
  std::function<void()> run;
  std::vector<Rule> enable_rules;
  Rule checked;  // Without one it never has a tick mark.
  std::string_view shortcut;
  std::string_view icon;
  std::string_view tip;
  // Most commands would change what a running fit is using.
  bool works_while_busy = false;
};

// The one table that feeds the menus, the toolbars and the keyboard.
class CommandTable {
 public:
  explicit CommandTable(std::function<bool()> is_busy) : is_busy_(std::move(is_busy)) {}

  CommandEntry& Add(CommandEntry entry) { return entries_.emplace_back(std::move(entry)); }
  const std::deque<CommandEntry>& entries() const { return entries_; }
  // Throws std::out_of_range for a command that was never added.
  const CommandEntry& Find(CommandId id) const;

  bool IsEnabled(CommandId id) const;
  // Whether the command waits for the running one to end, whatever its rules say.
  bool IsHeldBack(CommandId id) const;
  bool IsChecked(CommandId id) const;
  // Does nothing, and returns false, for a command that is not enabled.
  bool Run(CommandId id) const;

 private:
  std::function<bool()> is_busy_;
  std::deque<CommandEntry> entries_;
};

}  // namespace dravex
