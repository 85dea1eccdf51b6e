/*
 * Puts ticks and deferred tasks on the event loop of the QCoreApplication instance, which must
 * exist first. Neither runs inside the call that hands it over. PumpKeyMessages handles the
 * pending events under a filter that holds back input, but timers and deferred tasks still run
 * within it.
 */
#include "platform/qt/qt_event_loop.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace dravex {
namespace {

class QtTimer final : public Timer {
 public:
  QtTimer(std::chrono::milliseconds interval, std::function<void()> tick) {
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, timer_, std::move(tick));
    // QTimer takes an int here, so a longer wait is cut to about 24.8 days: 30 days are
    // 2,592,000,000 ms and would not fit.
    timer_->start(static_cast<int>(std::min<std::int64_t>(interval.count(), INT32_MAX)));
  }
  QtTimer(const QtTimer&) = delete;
  QtTimer& operator=(const QtTimer&) = delete;

  // The tick may be what is destroying this object, so the QTimer has to outlive the call.
  ~QtTimer() override {
    timer_->stop();
    timer_->deleteLater();
  }

 private:
  QTimer* timer_ = new QTimer(QCoreApplication::instance());
};

// Swallows the user's input while it lives, and remembers whether Esc was among it.
class EscapeLatch final : public QObject {
 public:
  EscapeLatch() { QCoreApplication::instance()->installEventFilter(this); }

  bool escape_pressed() const { return escape_pressed_; }

 private:
  bool eventFilter(QObject* /*receiver*/, QEvent* event) override {
    switch (event->type()) {
      // Once accepted, the key arrives as a KeyPress instead of being tried as a shortcut, so an
      // Esc bound to one is still seen.
      case QEvent::ShortcutOverride:
        event->accept();
        return true;
      case QEvent::KeyPress:
        // Or-ed, so that a later key in the same pump does not erase an Esc.
        escape_pressed_ |= static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        return true;
      // A close event starts out accepted, so filtering it alone would still let the window close.
      case QEvent::Close:
        event->ignore();
        return true;
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::Drop:
        return true;
      default:
        return false;
    }
  }

  bool escape_pressed_ = false;
};

}  // namespace

std::unique_ptr<Timer> QtEventLoop::StartTimer(std::chrono::milliseconds interval,
                                               std::function<void()> tick) {
  return std::make_unique<QtTimer>(interval, std::move(tick));
}

void QtEventLoop::Defer(std::function<void()> task) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

bool QtEventLoop::PumpKeyMessages() {
  EscapeLatch latch;
  QCoreApplication::processEvents();
  return latch.escape_pressed();
}

}  // namespace dravex
