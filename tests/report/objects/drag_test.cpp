/*
 * Drives draggable shapes through a test window: a press goes to BeginTrack on the object, while
 * moves and the release go to the window, which passes them to the object it is tracking. Results
 * are compared exactly, so the tables of cases also state the page limits, the smallest size and
 * the effect of Shift. Further tests cover the callbacks, and the destruction of an object or its
 * window during a drag, a drop or a dialog.
 */
#include <gmock/gmock.h>

#include "report/objects/shapes/drag_arrow.h"
#include "report/objects/shapes/drag_solid_rect.h"
#include "support/test_report_window.h"

namespace dravex {
namespace {

using ::testing::ElementsAre;

constexpr Rect kSquare{1000, 1000, 2000, 2000};

class Dragging : public ::testing::Test {
 protected:
  std::unique_ptr<CDragSolidRect> Box(const Rect& rect = kSquare) {
    return std::make_unique<CDragSolidRect>(&window_, rect, kTestPage, 11);
  }

  TestReportWindow window_;
};

// The expected values show the limits: x runs from 0 to 7750 and y from 0 to 10500, and Shift
// moves the right limit out to 11750. No side gets shorter than 125. In "top-right" the top would
// go to 1000 + 3990 = 4990, but it stops at 2000 - 125 = 1875.
TEST_F(Dragging, MovesAndResizesARectangleWithinItsBounds) {
  // The box in "too wide" is 8200 wide and cannot meet both side limits, so the right one wins:
  // 7750 - 8200 = -450. In the box of 150 units the press is near both lower corners, and the
  // right one is taken. A corner press on the box that reaches past 7750 moves it, and resizes it
  // only with Shift.
  const struct {
    const char* name;
    Rect start;
    Point from, to;
    bool shift;
    Rect expected;
  } cases[] = {
      {"move", kSquare, {1500, 1500}, {1800, 1400}, false, {1300, 900, 2300, 1900}},
      {"page edge", kSquare, {1500, 1500}, {20000, -900}, false, {6750, 0, 7750, 1000}},
      {"side strip", kSquare, {1500, 1500}, {20000, 1500}, true, {10750, 1000, 11750, 2000}},
      {"too wide", {-500, 0, 7700, 500}, {900, 250}, {0, 250}, false, {-450, 0, 7750, 500}},
      {"top-left", kSquare, {1010, 1010}, {-400, 510}, false, {0, 500, 2000, 2000}},
      {"top-right", kSquare, {1990, 1010}, {9000, 5000}, false, {1000, 1875, 7750, 2000}},
      {"bottom-left", kSquare, {1010, 1990}, {5000, 20000}, false, {1875, 1000, 2000, 10500}},
      {"smallest", kSquare, {1990, 1990}, {0, 0}, false, {1000, 1000, 1125, 1125}},
      {"handles overlap", {0, 0, 150, 150}, {60, 140}, {160, 240}, false, {0, 0, 250, 250}},
      {"in strip", {7000, 0, 8000, 500}, {7010, 10}, {6010, 10}, false, {6000, 0, 7000, 500}},
      {"in strip, shift", {7000, 0, 8000, 500}, {7010, 10}, {6010, 10}, true, {6000, 0, 8000, 500}},
  };
  for (const auto& c : cases) {
    const auto box = Box(c.start);
    ASSERT_TRUE(window_.Drag(*box, c.from, c.to, c.shift)) << c.name;
    EXPECT_EQ(box->GetRect(), c.expected) << c.name;
  }
}

TEST_F(Dragging, StartsOnlyOnAnAvailableObjectUnderThePointer) {
  const auto box = Box();
  const PointerEvent press{{1500, 1500}};
  // The right edge is not part of the rectangle: x = 2000 misses a box that ends at 2000.
  EXPECT_FALSE(box->BeginTrack({{2000, 1500}}));
  // One switch turned off is enough to refuse the press, so each is turned on again before the
  // next is tried.
  for (const auto setter : {&CDrag::SetDisplayed, &CDrag::set_enabled, &CDrag::set_movable}) {
    ((*box).*setter)(false);
    EXPECT_FALSE(box->BeginTrack(press));
    ((*box).*setter)(true);
  }
  EXPECT_EQ(window_.selected_object(), nullptr);

  const auto other = Box();
  // Both boxes cover the same place in the same window. While other is being tracked, box has to
  // refuse the press and the double-click alike.
  ASSERT_TRUE(other->BeginTrack(press));
  EXPECT_FALSE(box->BeginTrack(press));
  EXPECT_FALSE(box->DoubleClickAt(press));
  EXPECT_TRUE(other->IsSelected());
}

TEST_F(Dragging, ReportsEachMoveAndTheDrop) {
  const auto box = Box();
  std::vector<int> moves;
  std::vector<int> drops;
  box->SetTrackCallback([&](const Rect& r, int, DragObjectType) { moves.push_back(r.left); });
  box->SetDropCallback([&](const Rect& r, int id, DragObjectType) { drops = {r.left, id}; });
  box->set_update_views_after_drop(true);

  box->BeginTrack({{1500, 1500}});
  window_.ContinueDrag({{1600, 1500}});
  window_.ContinueDrag({{1700, 1500}});
  EXPECT_TRUE(drops.empty());
  window_.EndDrag();
  // The first EndDrag finishes the drag, so a second one and a late move must not reach the
  // callbacks or update the views again.
  window_.EndDrag();
  window_.ContinueDrag({{1800, 1500}});

  EXPECT_THAT(moves, ElementsAre(1100, 1200));
  EXPECT_THAT(drops, ElementsAre(1200, 11));
  EXPECT_EQ(window_.view_updates, 1);
}

TEST_F(Dragging, SurvivesTheLossOfTheObjectOrTheWindow) {
  auto box = Box();
  box->BeginTrack({{1500, 1500}});
  // The object is destroyed while the window tracks it. The window has to forget it, or the next
  // move would reach a destroyed object.
  box.reset();
  window_.ContinueDrag({{1600, 1500}});
  EXPECT_EQ(window_.selected_object(), nullptr);
  EXPECT_EQ(window_.CurrentPointerShape(), PointerShape::kArrow);

  box = Box();
  // The callback destroys the very object whose drop it reports, so nothing may use the object
  // once the callback has run.
  box->SetDropCallback([&](const Rect&, int, DragObjectType) { box.reset(); });
  EXPECT_TRUE(window_.Drag(*box, {1500, 1500}, {1600, 1500}));

  box = Box();
  window_.dialogs.color = kWhite;
  // The object goes while its color dialog is open, so the chosen color must not be written to it
  // afterwards.
  window_.dialogs.while_open = [&] { box.reset(); };
  EXPECT_TRUE(box->DoubleClickAt({{1500, 1500}}));

  box = Box();
  {
    // Here the window is destroyed first, at the end of this block, and the box that outlives it
    // must be left with no owner and no drag.
    TestReportWindow dialog;
    box->SetOwner(&dialog);
    box->BeginTrack({{1500, 1500}});
  }
  EXPECT_EQ(box->GetOwner(), nullptr);
  EXPECT_FALSE(box->IsTracking());
}

TEST_F(Dragging, LaysChildrenOutOnceAtTheDrop) {
  const auto parent = Box({0, 0, 1000, 1000});
  const CDrag& child = parent->AddChild(Box({100, 100, 200, 200}));

  parent->BeginTrack({{990, 990}});
  // At x = 333 the parent is 343 wide, and the child's 100 to 200 would become about 34 to 69.
  // Repeated at every move, such rounding would add up. A single layout at the drop goes straight
  // from a width of 1000 to 2000, which gives exactly 200 to 400.
  for (const int x : {333, 777, 151, 1990}) window_.ContinueDrag({{x, 990}});
  window_.EndDrag();

  EXPECT_EQ(child.GetRect(), (Rect{200, 100, 400, 200}));
  EXPECT_EQ(child.page().right, 2 * kTestPage.right);
  // A rectangle without width gives no scale to map by, so the last argument comes back unchanged.
  EXPECT_EQ(CDrag::MapRect({5, 5, 5, 9}, kSquare, kTestPage), kTestPage);
  EXPECT_FALSE(parent->RemoveChild(child)->is_child());
}

// The line starts with its first end at (2000, 1000) and its second at (1000, 2000). Moved whole,
// it stops 62 short of the left and bottom limits, as in 10500 - 62 = 10438. Past the right limit
// x keeps its old value while y still moves by 100. With Shift an end goes where the pointer goes,
// even to y = -50.
TEST_F(Dragging, MovesALineWholeOrByAnEnd) {
  const struct {
    const char* name;
    Point from, to;
    bool shift;
    Point first, second;
  } cases[] = {
      {"first end", {2010, 990}, {9000, -50}, false, {7750, 0}, {1000, 2000}},
      {"second end, shift", {1000, 2000}, {9000, -50}, true, {2000, 1000}, {9000, -50}},
      {"past the left", {1500, 1500}, {-900, 1500}, false, {1062, 1000}, {62, 2000}},
      {"past the right", {1500, 1500}, {9000, 1600}, false, {2000, 1100}, {1000, 2100}},
      {"past the bottom", {1500, 1500}, {1500, 20000}, false, {2000, 9438}, {1000, 10438}},
  };
  for (const auto& c : cases) {
    CDragLine line(&window_, kSquare, kTestPage, 9);
    ASSERT_TRUE(window_.Drag(line, c.from, c.to, c.shift)) << c.name;
    EXPECT_EQ(line.first_end(), c.first) << c.name;
    EXPECT_EQ(line.second_end(), c.second) << c.name;
  }

  CDragLine line(&window_, kSquare, kTestPage, 9);
  // SetRect takes the outer bounds and puts the ends 62 inside them, 500 - 62 = 438, whereas the
  // constructor's rectangle gives the ends themselves.
  line.SetRect({0, 0, 500, 300});
  EXPECT_EQ(line.first_end(), (Point{438, 62}));
  EXPECT_EQ(line.GetRect(), (Rect{0, 0, 500, 300}));
}

TEST_F(Dragging, AnArrowsHeadFollowsItsDirectionAndSize) {
  CDragArrow arrow(&window_, {0, 1000, 1000, 1000}, kTestPage, 7);
  // The tip is at the rectangle's right and top, wherever the tail lies. The barbs are 124 behind
  // it and 62 to each side, the notch 92 behind it.
  EXPECT_THAT(arrow.ComputeHead(),
              ElementsAre(Point{1000, 1000}, Point{876, 938}, Point{908, 1000}, Point{876, 1062}));

  window_.dialogs.arrow = {.color = Rgb(255, 0, 0), .size = 3};
  ASSERT_TRUE(arrow.DoubleClickAt({{500, 1000}}));
  // Size 3 puts the barbs 3 * 62 = 186 back and 3 * 31 = 93 aside, and the object's rectangle has
  // to enclose them.
  EXPECT_EQ(arrow.ComputeHead()[1], (Point{814, 907}));
  EXPECT_EQ(arrow.GetRect(), (Rect{-62, 894, 1062, 1106}));
  EXPECT_EQ(arrow.color(), Rgb(255, 0, 0));

  // These arrows point up, down and left. The points fit a notch between 91 and 92 units behind
  // the tip with coordinates cut to whole units: 1091 when it lies above the tip's value, but 1908
  // when it lies below 2000.
  const auto notch = [](const Rect& rect) {
    return CDragArrow(nullptr, rect, kTestPage, 7).ComputeHead()[2];
  };
  EXPECT_EQ(notch({1000, 1000, 1000, 2000}), (Point{999, 1091}));
  EXPECT_EQ(notch({1000, 2000, 1000, 1000}), (Point{1000, 1908}));
  EXPECT_EQ(notch({2000, 1000, 1000, 1000}), (Point{1091, 1000}));
}

}  // namespace
}  // namespace dravex
