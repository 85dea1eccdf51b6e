#pragma once

#include <QSplashScreen>

namespace dravex {

void ShowAboutDialog();

// Shows while the program starts: until it is destroyed, until a key or a button is pressed, or for
// ten seconds.
class CSplashWnd final : public QSplashScreen {
 public:
  CSplashWnd();

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace dravex
