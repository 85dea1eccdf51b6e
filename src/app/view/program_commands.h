#pragma once

#include <functional>

#include "app/commands/command_table.h"

namespace dravex {

class CDravexApp;
class CDravexView;

// The commands that only the main window can carry out.
struct FrameActions {
  std::function<void()> close;
  std::function<void()> show_about;
  // Asks the user to point at what to explain.
  std::function<void()> context_help;
};

// Every command of the program. `app` and `view` must outlive the table.
CommandTable MakeCommandTable(CDravexApp& app, CDravexView& view, const FrameActions& frame);

}  // namespace dravex
