/*
 * Tests the canvas widget with real Qt mouse events, from the pixel under the pointer to the
 * object that moves and the colors that appear. PageCanvas joins a list of objects to the canvas,
 * and the fixture puts one gray box on it. The tests follow a drag from press to release, end it
 * when the pointer or the activation is lost, and open the object's dialog by a double-click.
 */
#include "report/ui/report_canvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "report/objects/drag_host_wnd.h"
#include "report/objects/shapes/drag_solid_rect.h"
#include "support/test_host.h"
#include "support/test_report_window.h"
#include "support/ui/widgets.h"

namespace dravex {
namespace {

class PageCanvas final : public ReportCanvas {
 public:
  CDragDocMaster list;
  // Follows list, because it is built from it.
  CDragHostWnd page{*this, list};

 private:
  void Paint(Surface& surface) override {
    for (CDrag* object : list.Objects()) object->DrawWithChildren(surface);
  }
  // Only a press and a double-click are handed to the page. Moves and the release have no override
  // here, as ReportCanvas carries on a drag that has begun.
  void OnButtonDown(const PointerEvent& press) override { page.HitTestObjects(press); }
  void OnDoubleClick(const PointerEvent& click) override { page.DoubleClickObjects(click); }
};

class Canvas : public ::testing::Test {
 protected:
  Canvas() {
    canvas_.resize(700, 400);
    // Twenty units to a pixel.
    canvas_.SetMapping({-500, -500}, 50.0 / canvas_.GetDisplay().PixelsPerInch());
    canvas_.show();
  }

  // In a Qt move event no button has changed, so the button is NoButton and held alone tells what
  // is down.
  void Send(QEvent::Type type, Point at, Qt::MouseButtons held, Qt::KeyboardModifiers keys = {}) {
    const QPoint pixel = canvas_.ToPixel(at);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pixel, canvas_.mapToGlobal(pixel), button, held, keys);
    QApplication::sendEvent(&canvas_, &event);
  }
  void Press(Point at) { Send(QEvent::MouseButtonPress, at, Qt::LeftButton); }
  void Move(Point at, Qt::KeyboardModifiers keys = {}) {
    Send(QEvent::MouseMove, at, Qt::LeftButton, keys);
  }
  // Grabbing renders the canvas anew, so the color is that of the present state.
  QColor ColorAt(Point at) { return canvas_.grab().toImage().pixelColor(canvas_.ToPixel(at)); }

  TestHost host_;
  PageCanvas canvas_;
  CDrag& box_ = canvas_.list.AddObject(
      std::make_unique<CDragSolidRect>(&canvas_, Rect{500, 500, 1500, 1500}, kTestPage, 11),
      DragObjectType::kSolidRect);
};

TEST_F(Canvas, CarriesADragFromThePressToTheRelease) {
  Press({1000, 1000});
  EXPECT_EQ(canvas_.cursor().shape(), Qt::CrossCursor);
  Move({13000, 2000});
  // The pointer went 12000 to the right and 1000 down. The box follows downwards, but its right
  // side stops at the page limit of 7750.
  EXPECT_EQ(box_.GetRect(), (Rect{6750, 1500, 7750, 2500}));
  EXPECT_EQ(ColorAt({7200, 2000}), QColor(128, 128, 128));
  EXPECT_EQ(ColorAt({1000, 1000}), QColor(Qt::white));
  // The pointer stays where it was: holding Shift is enough to let the box out to 11750.
  Move({13000, 2000}, Qt::ShiftModifier);
  EXPECT_EQ(box_.GetRect().right, 11750);

  Send(QEvent::MouseButtonRelease, {13000, 2000}, Qt::NoButton);
  EXPECT_FALSE(box_.IsTracking());
  EXPECT_EQ(canvas_.cursor().shape(), Qt::ArrowCursor);
  // The box now has its corner at (10750, 1500), so this point is 50 and 60 units inside it.
  EXPECT_EQ(ColorAt({10800, 1560}), QColor(Qt::black)) << "a handle";
}

TEST_F(Canvas, EndsTheDragWhenThePointerIsLost) {
  int drops = 0;
  box_.SetDropCallback([&](const Rect&, int, DragObjectType) { ++drops; });

  Press({1000, 1000});
  // A move with no button held means that the release was missed. The drag ends as a drop, and the
  // box does not follow the pointer to this point.
  Send(QEvent::MouseMove, {3000, 3000}, Qt::NoButton);
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(box_.GetRect().left, 500);

  Press({1000, 1000});
  QEvent deactivation(QEvent::WindowDeactivate);
  QApplication::sendEvent(&canvas_, &deactivation);
  EXPECT_EQ(drops, 2);
}

TEST_F(Canvas, ADoubleClickOpensTheObjectsDialog) {
  // No release is sent, so the double-click arrives while the drag from this press is still open.
  Press({1000, 1000});
  WhenDialogOpens([](QDialog& dialog) {
    // The color is set by property name, so a plain QDialog reference is enough.
    dialog.setProperty("currentColor", QColor(10, 20, 30));
    dialog.accept();
  });
  Send(QEvent::MouseButtonDblClick, {1000, 1000}, Qt::LeftButton);
  EXPECT_EQ(ColorAt({1000, 1000}), QColor(10, 20, 30));
}

}  // namespace
}  // namespace dravex
