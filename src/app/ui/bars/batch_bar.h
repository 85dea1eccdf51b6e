#pragma once

#include <functional>
#include <vector>

#include <QToolBar>

#include "app/batch/batch_control_bar.h"
#include "app/commands/command_table.h"

namespace dravex {

// Shows a batch bar. Its buttons come from the command table, and offer what the bar's own
// processor allows; a click, or just the pointer over the bar, makes it the one that the keys
// steer.
class CBatchBarWidget final : public QToolBar {
 public:
  // `edit_tip` names what the first button edits. `after_command` follows every click.
  CBatchBarWidget(CBatchControlBar& bar, const CommandTable& table, const QString& edit_tip,
                  std::function<void()> after_command);
  ~CBatchBarWidget() override;

  CBatchControlBar& bar() const { return bar_; }
  // Offers the buttons that the processor allows now.
  void Update();

 private:
  bool event(QEvent* event) override;

  CBatchControlBar& bar_;
  const CommandTable& table_;
  std::vector<std::pair<BatchCommand, QAction*>> actions_;
};

}  // namespace dravex
