#include "app/commands/command_table.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text/numbers.h"

namespace dravex {

CommandEntry& CommandEntry::When(Rule rule) {
  enable_rules.push_back(std::move(rule));
  return *this;
}

CommandEntry& CommandEntry::Ticked(Rule rule) {
  checked = std::move(rule);
  return *this;
}

CommandEntry& CommandEntry::Key(std::string_view keys) {
  shortcut = keys;
  return *this;
}

CommandEntry& CommandEntry::Button(std::string_view icon_name, std::string_view tool_tip) {
  icon = icon_name;
  tip = tool_tip;
  return *this;
}

const CommandEntry& CommandTable::Find(CommandId id) const {
  const auto found = std::ranges::find(entries_, id, &CommandEntry::id);
  if (found == entries_.end())
    throw std::out_of_range(Format("No command %d", static_cast<int>(id)));
  return *found;
}

bool CommandTable::IsHeldBack(CommandId id) const {
  return !Find(id).works_while_busy && is_busy_();
}

bool CommandTable::IsEnabled(CommandId id) const {
  const CommandEntry& entry = Find(id);
  return !IsHeldBack(id) &&
         std::ranges::all_of(entry.enable_rules, [](const auto& holds) { return holds(); });
}

bool CommandTable::IsChecked(CommandId id) const {
  const CommandEntry& entry = Find(id);
  return entry.checked && entry.checked();
}

bool CommandTable::Run(CommandId id) const {
  if (!IsEnabled(id)) return false;
  Find(id).run();
  return true;
}

}  // namespace dravex
