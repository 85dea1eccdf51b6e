/*
 * Makes one QAction for each entry of the command table and registers it with the window, so that
 * menus, toolbars and shortcuts share its text, icon and state. Triggering it runs the command by
 * id, then the follow-up. Update copies the table's enabled and checked answers into the actions.
 */
#include "app/ui/bars/command_actions.h"

#include <QWidget>

#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"

namespace dravex {

CommandActions::CommandActions(const CommandTable& table, QWidget& window,
                               const std::function<void()>& after_command)
    : table_(table) {
  for (const CommandEntry& entry : table.entries()) {
    auto* action = new QAction(ToQt(entry.text), &window);
    action->setStatusTip(ToQt(entry.prompt));
    action->setToolTip(ToQt(entry.tip));
    action->setShortcut(QKeySequence(ToQt(entry.shortcut)));
    action->setCheckable(entry.checked != nullptr);
    if (!entry.icon.empty()) action->setIcon(LoadIcon(entry.icon));
    QObject::connect(action, &QAction::triggered, &window, [&table, id = entry.id, after_command] {
      table.Run(id);
      // Called without a test for an empty function, so the constructor needs a real one.
      after_command();
    });
    window.addAction(action);
    actions_[entry.id] = action;
  }
}

void CommandActions::AddTo(QWidget& widget, std::initializer_list<CommandId> ids) const {
  for (const CommandId id : ids) {
    // Each separator is a new action owned by the widget. For another id, at() throws if the table
    // had no entry for it.
    QAction* action = id == kSeparator ? new QAction(&widget) : actions_.at(id);
    if (id == kSeparator) action->setSeparator(true);
    widget.addAction(action);
  }
}

void CommandActions::Update() const {
  for (const auto& [id, action] : actions_) {
    action->setEnabled(table_.IsEnabled(id));
    action->setChecked(table_.IsChecked(id));
  }
}

}  // namespace dravex
