#pragma once

#include <QDockWidget>

#include "app/ui/bars/command_actions.h"

class QMainWindow;

namespace dravex {

// Floats a bar of the main window at the report's right edge, away from the graph and its legend at
// the page's top left. `down` is how far down the report it sits: 0 at the top, 1 at the bottom.
void FloatAtRightEdge(QDockWidget& bar, double down);

// The "Tools" palette, whose buttons add objects to the page. It floats near the frame's right edge
// until the user puts it elsewhere.
class CToolPalette final : public QDockWidget {
 public:
  CToolPalette(QMainWindow& frame, const CommandActions& actions);

  // Acts only when `wanted` changes, so that the user can close the palette in between.
  void Follow(bool wanted);

 private:
  bool wanted_ = false;
  bool placed_ = false;
};

}  // namespace dravex
