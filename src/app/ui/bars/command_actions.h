#pragma once

#include <functional>
#include <initializer_list>
#include <map>

#include <QAction>

#include "app/commands/command_table.h"

namespace dravex {

// Stands between commands in the lists that fill menus and toolbars.
inline constexpr CommandId kSeparator = CommandId::kNone;

// One QAction for each command of the table, shared by all the places that offer it.
class CommandActions {
 public:
  // The shortcuts work throughout `window`. `after_command` follows every command.
  CommandActions(const CommandTable& table, QWidget& window,
                 const std::function<void()>& after_command);

  QAction& operator[](CommandId id) const { return *actions_.at(id); }
  // To a menu or a toolbar.
  void AddTo(QWidget& widget, std::initializer_list<CommandId> ids) const;
  // Applies the commands' rules.
  void Update() const;

 private:
  const CommandTable& table_;
  std::map<CommandId, QAction*> actions_;
};

}  // namespace dravex
