#pragma once

#include <optional>

#include "platform/drawing/font.h"

class QWidget;

namespace dravex {

// Lets the user choose a face, a size in whole points, a style, effects and a colour. The font
// comes back with its em size as the height and no width; it keeps its escapement.
std::optional<StyledFont> RunFontDialog(QWidget* parent, const StyledFont& initial);

std::optional<Color> RunColorDialog(QWidget* parent, Color initial);

}  // namespace dravex
