#pragma once

#include <array>
#include <string>

namespace dravex {

class CDravexDoc;

// The status bar's panes right of its message, from pane 1 on: the data file, the place in a
// batch, debris, aggregates, the S-phase shape, and the databases.
using StatusPaneTexts = std::array<std::string, 6>;

StatusPaneTexts GetStatusPaneTexts(CDravexDoc& document);

}  // namespace dravex
