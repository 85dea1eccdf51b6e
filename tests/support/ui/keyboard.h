#pragma once

#include <functional>
#include <initializer_list>
#include <utility>

#include <QApplication>
#include <QTest>

#include "support/ui/widgets.h"

// Working a dialog by keyboard alone: each key goes to whichever of its widgets has the focus.
namespace dravex {

inline QWidget* FocusOf(QDialog& dialog) {
  QCoreApplication::processEvents();
  if (dialog.isVisible() && !dialog.isActiveWindow()) {
    dialog.activateWindow();
    static_cast<void>(QTest::qWaitForWindowActive(&dialog));
  }
  return dialog.focusWidget() ? dialog.focusWidget() : &dialog;
}

// WhenDialogOpens, once the dialog has the keyboard.
inline void WhenDialogIsActive(std::function<void(QDialog&)> use) {
  WhenDialogOpens([use = std::move(use)](QDialog& dialog) {
    FocusOf(dialog);
    use(dialog);
  });
}

inline void PressKeys(QDialog& dialog, std::initializer_list<QKeyCombination> keys) {
  for (const QKeyCombination key : keys) {
    QTest::keyClick(FocusOf(dialog), key.key(), key.keyboardModifiers());
  }
  QCoreApplication::processEvents();
}

inline void TypeText(QDialog& dialog, const QString& text) {
  QTest::keyClicks(FocusOf(dialog), text);
}

}  // namespace dravex
