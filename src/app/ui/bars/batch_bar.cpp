/*
 * Fills a toolbar from a fixed row of batch commands and ties it to one batch control bar, which
 * outlives it. A click goes from the button through the command table and then to the optional
 * follow-up. News of the control bar comes back through its WhenChanged callback, which sets the
 * toolbar's visibility and which buttons are enabled.
 */
#include "app/ui/bars/batch_bar.h"

#include <QEvent>

#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"

namespace dravex {
namespace {

using enum BatchCommand;

constexpr std::optional<BatchCommand> kSeparator;
constexpr std::optional<BatchCommand> kButtons[] = {
    kEditProperties, kSeparator, kFirst,           kPrevious,  kRedo,
    kNext,           kLast,      kChoose,          kSeparator, kAutoAdvance,
    kStop,           kSeparator, kResetProperties,
};

}  // namespace

CBatchBarWidget::CBatchBarWidget(CBatchControlBar& bar, const CommandTable& table,
                                 const QString& edit_tip, std::function<void()> after_command)
    : QToolBar(ToQt(bar.title())), bar_(bar), table_(table) {
  setObjectName(ToQt(bar.title()));
  setAccessibleName(ToQt(bar.title()));
  for (const std::optional<BatchCommand>& button : kButtons) {
    if (!button) {
      addSeparator();
      continue;
    }
    const CommandId id = CommandIdOf(*button);
    const CommandEntry& entry = table.Find(id);
    QAction* action = addAction(LoadIcon(entry.icon), ToQt(entry.text));
    action->setStatusTip(ToQt(entry.prompt));
    action->setToolTip(*button == kEditProperties ? edit_tip : ToQt(entry.tip));
    connect(action, &QAction::triggered, this, [this, id, after_command] {
      // Run gets only the command's id, which doesn't say whose button was clicked, so this bar
      // has to be the active one before the command runs.
      bar_.MakeActive();
      table_.Run(id);
      if (after_command) after_command();
    });
    actions_.emplace_back(*button, action);
  }
  bar.WhenChanged([this] {
    setVisible(bar_.visible());
    Update();
  });
  setVisible(bar.visible());
  Update();
}

// The callback set in the constructor captures this widget, so an empty one replaces it before the
// widget is gone.
CBatchBarWidget::~CBatchBarWidget() { bar_.WhenChanged({}); }

void CBatchBarWidget::Update() {
  for (const auto& [command, action] : actions_) {
    action->setEnabled(bar_.IsEnabled(command) && !table_.IsHeldBack(CommandIdOf(command)));
  }
}

bool CBatchBarWidget::event(QEvent* event) {
  if (event->type() == QEvent::Enter || event->type() == QEvent::MouseButtonPress) {
    bar_.MakeActive();
  }
  return QToolBar::event(event);
}

}  // namespace dravex
