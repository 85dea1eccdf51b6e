/*
 * Paints one banner and uses it for both the about dialog and the splash screen. The splash shows
 * itself on construction and listens to the whole application's events, so that a key or button
 * press anywhere dismisses it. A timer hides it otherwise, if its owner has not destroyed it
 * first.
 */
#include "app/ui/window/about.h"

#include <chrono>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "app/program.h"
#include "platform/host/host.h"
#include "platform/qt/dialogs.h"

namespace dravex {
namespace {

constexpr const char* kResearchUseNotice =
    "For research use only.  Not for use in therapeutic and diagnostic procedures.";

// The program's icon, name and version.
QPixmap Banner() {
  constexpr QSize kSize(352, 147);
  const double density = qApp->devicePixelRatio();
  // Allocated in device pixels but painted in logical ones: at a density of 2 the pixmap is 704 by
  // 294, while the coordinates below still run to 352 by 147.
  QPixmap banner(kSize * density);
  banner.setDevicePixelRatio(density);
  banner.fill(Qt::white);

  QPainter painter(&banner);
  painter.setPen(QColor(0xCB, 0xD5, 0xE1));
  // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so without the
  // adjustment its right and bottom edges would fall outside the banner.
  painter.drawRect(QRect(QPoint(), kSize).adjusted(0, 0, -1, -1));
  LoadIcon("dravex").paint(&painter, QRect(22, 25, 96, 96));
  const auto write = [&](const QString& text, int baseline, int pixels, bool bold, QColor color) {
    QFont font("Liberation Sans");
    font.setPixelSize(pixels);
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(136, baseline, text);
  };
  write(kProgramName, 66, 40, true, QColor(0x1E, 0x3A, 0x8A));
  write("DNA cell-cycle analysis", 92, 15, false, QColor(0x33, 0x41, 0x55));
  write(QString("Version ") + kProgramVersion, 113, 13, false, QColor(0x64, 0x74, 0x8B));
  return banner;
}

}  // namespace

void ShowAboutDialog() {
  QDialog dialog(DialogParent());
  dialog.setWindowTitle("About Dravex");
  auto* banner = new QLabel;
  banner->setPixmap(Banner());
  banner->setAccessibleName(QString("%1 %2").arg(kProgramName, kProgramVersion));
  auto* notice = new QLabel(kResearchUseNotice);
  notice->setWordWrap(true);

  auto* layout = new QVBoxLayout(&dialog);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(banner);
  layout->addWidget(notice);
  layout->addWidget(MakeButtonBox(dialog, QDialogButtonBox::Ok));
  RunDialog(dialog);
}

CSplashWnd::CSplashWnd() : QSplashScreen(Banner()) {
  qApp->installEventFilter(this);
  // With this object as the timer's context, the call is dropped if the splash is destroyed
  // earlier.
  QTimer::singleShot(std::chrono::seconds(10), this, &QWidget::hide);
  show();
  // Paints at once, because the event loop starts only after the program's setup.
  repaint();
}

bool CSplashWnd::eventFilter(QObject* /*watched*/, QEvent* event) {
  const bool is_press =
      event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress;
  // Only the press that dismisses the splash is swallowed; once it is hidden, input passes through
  // untouched.
  if (!is_press || !isVisible()) return false;
  hide();
  return true;
}

}  // namespace dravex
