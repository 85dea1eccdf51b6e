/*
 * Checks with real queued events and real waiting that pumping keys reports Escape, and that a
 * timer may be destroyed from its own callback.
 */
#include "platform/qt/qt_event_loop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace dravex {
namespace {

TEST(QtEventLoop, PumpingLatchesEscapeAndWithholdsOtherKeys) {
  QtEventLoop events;
  QLineEdit edit;
  const auto post = [&](Qt::Key key, const char* text) {
    QApplication::postEvent(&edit, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
  };
  post(Qt::Key_A, "a");
  EXPECT_FALSE(events.PumpKeyMessages());
  post(Qt::Key_Escape, "");
  post(Qt::Key_B, "b");
  // B is queued behind Escape, so a later key must not clear the result.
  EXPECT_TRUE(events.PumpKeyMessages());
  EXPECT_TRUE(edit.text().isEmpty());
}

TEST(QtEventLoop, ATimerMayStopItself) {
  QtEventLoop events;
  int ticks = 0;
  std::unique_ptr<Timer> timer;
  timer = events.StartTimer(std::chrono::milliseconds(1), [&] {
    // Destroys the timer while its callback runs; the increment below still needs the closure.
    timer.reset();
    ++ticks;
  });
  EXPECT_EQ(ticks, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }));
  QTest::qWait(10);
  EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace dravex
