#pragma once

#include <functional>
#include <string_view>

#include <QIcon>
#include <QString>

class QAbstractItemView;
class QBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// Small pieces that the dialogs are made of.
namespace dravex {

// Appends a button. Enter stays with the dialog's default button unless this one has the focus.
QPushButton* AddButton(QBoxLayout& layout, const QString& text, std::function<void()> action);

// A label that shows any text as it is, markup and "&" included, and wraps it.
QLabel* MakePlainLabel(std::string_view text);
// A caption whose mnemonic leads to `buddy`.
QLabel* MakeCaption(const QString& text, QWidget* buddy);

// The text for a button or a check box, in which "&" is no mnemonic.
QString WithoutMnemonic(std::string_view text);

// Takes back the mark that Qt puts on the first row when the focus comes into a list in which no
// row is chosen: a marked row looks chosen, and a button for the chosen rows would then seem to do
// nothing. For a list's focusInEvent, after that of its base; the arrow keys still start at the
// top.
void UnmarkUnchosenRow(QAbstractItemView& view);

// LoadIcon for the many items that share a few icons.
QIcon CachedIcon(std::string_view name);

}  // namespace dravex
