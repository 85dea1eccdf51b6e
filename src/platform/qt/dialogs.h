#pragma once

#include <string_view>

#include <QDialogButtonBox>
#include <QIcon>

#include "platform/host/prompts.h"

class QDialog;

// What all dialogs share.
namespace dravex {

// Set at start-up when there is no display, and so nobody to close a dialog.
void SetUnattended(bool unattended);
bool IsUnattended();

// The window that a new dialog belongs to: the dialog in front, else the main window, else none.
QWidget* DialogParent();
void SetMainWindow(QWidget* window);

// Runs a dialog modally, with the arrow cursor even inside a WaitCursor, and returns whether it was
// accepted. Unattended, it names the dialog on standard error and counts it as cancelled.
bool RunDialog(QDialog& dialog);

// A row of standard buttons whose OK and Cancel call the dialog's accept() and reject().
QDialogButtonBox* MakeButtonBox(
    QDialog& dialog,
    QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

void ShowMessageBox(const Message& message);
Answer ShowQuestionBox(const Question& question);

// resources/icons/<name>.svg, sharp at every size.
QIcon LoadIcon(std::string_view name);

}  // namespace dravex
