/*
 * Helps tests to work widgets. A dialog's exec() blocks its caller, so WhenDialogOpens is called
 * beforehand and polls with a timer that fires inside the dialog's own event loop.
 */
#include "support/ui/widgets.h"

#include <stdexcept>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>

#include "platform/qt/convert.h"

namespace dravex {

void WhenDialogOpens(std::function<void(QDialog&)> use) {
  // Lets a call made from within a dialog wait for the next one. QPointer turns null when the old
  // dialog is destroyed.
  const QPointer<QWidget> already_open = QApplication::activeModalWidget();
  auto* timer = new QTimer(QApplication::instance());
  QObject::connect(timer, &QTimer::timeout, [timer, already_open, use = std::move(use)] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog == already_open || !dialog->isVisible()) return;
    // Stopped first, as `use` may run events that would fire it again; deleted last, as it holds
    // this lambda.
    timer->stop();
    use(*dialog);
    timer->deleteLater();
  });
  timer->start(1);
}

QAbstractButton& FindButton(const QWidget& parent, std::string_view text) {
  for (QAbstractButton* button : parent.findChildren<QAbstractButton*>()) {
    if (button->isVisibleTo(&parent) && button->text().remove('&') == ToQt(text)) return *button;
  }
  throw std::runtime_error("There is no button " + std::string(text));
}

void SaveScreenshot(QWidget& widget, std::string_view name) {
  const QString folder = qEnvironmentVariable("DRAVEX_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  widget.grab().save(folder + '/' + ToQt(name) + ".png");
}

}  // namespace dravex
