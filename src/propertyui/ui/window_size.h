#pragma once

#include <string_view>

class QWidget;

namespace dravex {

// Gives the window the size kept in the profile section, or else the one it asks for, as far as the
// screen has room.
void RestoreWindowSize(QWidget& window, std::string_view section);
void SaveWindowRectangle(const QWidget& window, std::string_view section);

// The size that the window asks for, within two thirds of the screen if it can be that small.
void FitToContents(QWidget& window);

}  // namespace dravex
