#pragma once

#include <string_view>

#include <QSize>

class QWidget;

namespace dravex {

// Gives the window the size kept in the profile section, or else the one it asks for, as far as the
// screen has room.
void RestoreWindowSize(QWidget& window, std::string_view section);
void SaveWindowRectangle(const QWidget& window, std::string_view section);

// Two thirds of the screen.
QSize LargestFirstSize(const QWidget& window);
// The size that the window asks for, within that limit if it can be so small.
void FitToContents(QWidget& window);

}  // namespace dravex
