// What the user drags over a plot: range markers, cursors and the scale rectangle.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "report/graph/markers/cursor.h"
#include "report/graph/markers/range.h"
#include "report/graph/markers/scale.h"
#include "support/test_report_window.h"

namespace dravex {
namespace {

// The area that keeps the markers inside. Release points beyond it, such as x = 9000 or x = 0, are
// there to check how each marker stops at its edges.
constexpr Rect kPlot{1000, 1000, 5000, 4000};
// Its middle is at 2200: the label hangs below it from the left, the handle sits above it at the
// right end.
constexpr Rect kBar{2000, 2000, 3000, 2400};

// Each call of Range() or Scale() builds a fresh marker, so one case of a table cannot shift the
// start of the next. The markers keep a pointer to window_, which as a fixture member outlives
// those that a test body owns.
class Markers : public testing::Test {
 protected:
  std::unique_ptr<CRange> Range(const Rect& range = kBar) {
    auto marker = std::make_unique<CRange>();
    marker->SetOwner(&window_);
    marker->SetLabel("Dip G2");
    marker->SetPage(kPlot);
    marker->SetRange(range, true);
    return marker;
  }

  std::unique_ptr<CScale> Scale() {
    auto scale = std::make_unique<CScale>(-1);
    scale->SetOwner(&window_);
    scale->SetPage(kPlot);
    // 1000 units are free to the left, above and to the right, so a corner can move by 500 without
    // meeting an edge of the plot.
    scale->SetRect({2000, 2000, 4000, 3500});
    return scale;
  }

  TestReportWindow window_;
};

TEST_F(Markers, ARangeIsMovedByItsLabelAndResizedByItsHandle) {
  // 10 units inside the bar's left end and 10 below its middle at 2200, where the label is; the
  // handle's point mirrors it at the right end.
  const Point label{2010, 2210};
  const Point handle{2990, 2190};
  const struct {
    const char* name;
    Point from, to;
    Rect expected;
  } cases[] = {
      {"move", label, {2510, 2510}, {2500, 2300, 3500, 2700}},
      {"past the right", label, {9000, 2210}, {4000, 2000, 5000, 2400}},
      {"past the left", label, {-500, 2210}, {1000, 2000, 2000, 2400}},
      {"onto the top", label, {2010, 1210}, kBar},
      {"onto the bottom", label, {2010, 3810}, {2000, 2000, 3000, 2400}},
      {"just above the bottom", label, {2010, 3809}, {2000, 3599, 3000, 3999}},
      {"wider", handle, {3490, 2190}, {2000, 2000, 3500, 2400}},
      {"wider than the page", handle, {9000, 2190}, {2000, 2000, 5000, 2400}},
      {"narrower than the handle", handle, {1000, 2190}, {2000, 2000, 2062, 2400}},
  };
  // A move keeps the width: past the right the bar ends at 5000 and so starts at 4000. Upwards and
  // downwards an edge is not a stop but a refusal. Moving by 1600 would put the bottom on 4000, so
  // the bar stays where it was, while 1599 gives 3999 and is taken. The handle moves just the
  // right end, between the plot's edge and 62 units from the left end.
  for (const auto& c : cases) {
    const auto range = Range();
    ASSERT_TRUE(window_.Drag(*range, c.from, c.to)) << c.name;
    EXPECT_EQ(range->GetRange(), c.expected) << c.name;
  }

  // The bar between the two ends, and its handle's left.
  const auto range = Range();
  // The handle is 62 wide and starts at 3000 - 62 = 2938, so x = 2937 is the last place beside it.
  // A press on the bare bar has to be turned down.
  for (const Point bar : {Point{2800, 2100}, Point{2500, 2199}, Point{2937, 2150}}) {
    EXPECT_FALSE(range->BeginTrack({bar})) << bar.x << ", " << bar.y;
  }
}

// Beyond the shown window a range is drawn squeezed to the handle's width at the plot's right
// edge. Every release is a drop, for the range to be estimated again, and one that could not move
// the bar leaves it where it was.
TEST_F(Markers, EveryReleaseOfARangeIsItsDrop) {
  const auto range = Range({kPlot.right, 2000, kPlot.right, 2400});
  // The left edge is 5000 - 62 = 4938, although the range was given with no width at all.
  const Rect squeezed{4938, 2000, 5000, 2400};
  ASSERT_EQ(range->GetRange(), squeezed);
  std::vector<Rect> drops;
  range->SetDropCallback([&](const Rect& rect, int, DragObjectType) { drops.push_back(rect); });

  const Point label{4950, 2210};
  // Four releases that cannot move the bar: without any pointer move, after a move to the same
  // place, with the label dragged right and with the handle dragged right. Each still has to
  // report the squeezed rectangle once.
  ASSERT_TRUE(range->BeginTrack({label}));
  window_.EndDrag();
  ASSERT_TRUE(range->BeginTrack({label}));
  window_.ContinueDrag({label});
  window_.EndDrag();
  ASSERT_TRUE(window_.Drag(*range, label, {9000, 2210}));
  ASSERT_TRUE(window_.Drag(*range, {4990, 2190}, {6000, 2190}));
  EXPECT_EQ(drops, std::vector<Rect>(4, squeezed));
  EXPECT_EQ(range->pressed_range(), squeezed);

  // The label goes from 4950 to 4000, which is 950 to the left: 4938 becomes 3988 and 5000 becomes
  // 4050. The squeezed width of 62 is kept, and the callback gets the same rectangle that the
  // marker ends up with.
  ASSERT_TRUE(window_.Drag(*range, label, {4000, 2210}));
  EXPECT_EQ(drops.size(), 5U);
  EXPECT_EQ(drops.back(), (Rect{3988, 2000, 4050, 2400}));
  EXPECT_EQ(range->GetRange(), drops.back());
}

TEST_F(Markers, ACursorStaysInsideThePlotAndMovesOnlySideways) {
  // The constructor clamps as a drag does: the position stays 62 units away from either side, so 0
  // becomes 1062 and 9000 becomes 4938.
  EXPECT_EQ(CCursor(&window_, 0, kPlot, "", 1).GetPosition(), kPlot.left + 62);
  EXPECT_EQ(CCursor(&window_, 9000, kPlot, "", 1).GetPosition(), kPlot.right - 62);

  const struct {
    const char* name;
    Point to;
    int expected;
  } cases[] = {
      {"sideways", {3500, 3000}, 3500},
      {"past the left", {0, 1100}, kPlot.left + 62},
      {"past the right", {9000, 1100}, kPlot.right - 62},
  };
  for (const auto& c : cases) {
    CCursor cursor(&window_, 3000, kPlot, "", 1);
    EXPECT_FALSE(cursor.BeginTrack({{3000, 1200}})) << c.name;  // Below the triangle.
    // The press at y = 1100 lands on the triangle. The release heights differ on purpose, for only
    // x may count and the top has to stay on the plot's.
    ASSERT_TRUE(window_.Drag(cursor, {3000, 1100}, c.to)) << c.name;
    EXPECT_EQ(cursor.GetPosition(), c.expected) << c.name;
    EXPECT_EQ(cursor.GetRect().top, kPlot.top) << c.name;
  }
}

TEST_F(Markers, TheScaleKeepsItsBottomAndAtLeastTheHandlesSize) {
  const struct {
    const char* name;
    Point from, to;
    Rect expected;
  } cases[] = {
      {"body, sideways only", {3000, 2500}, {3500, 1500}, {2500, 2000, 4500, 3500}},
      {"body past the right", {3000, 2500}, {9000, 3900}, {3000, 2000, 5000, 3500}},
      {"body past the left", {3000, 2500}, {0, 2500}, {1000, 2000, 3000, 3500}},
      {"top-left", {2010, 2010}, {1510, 1510}, {1500, 1500, 4000, 3500}},
      {"top-left past the page", {2010, 2010}, {0, 0}, {1000, 1000, 4000, 3500}},
      {"top-left below the bottom", {2010, 2010}, {2010, 9000}, {2000, 3375, 4000, 3500}},
      {"top-left past the right", {2010, 2010}, {9000, 2010}, {3875, 2000, 4000, 3500}},
      {"top-right", {3990, 2010}, {4490, 2510}, {2000, 2500, 4500, 3500}},
      {"top-right past the left", {3990, 2010}, {0, 2010}, {2000, 2000, 2125, 3500}},
      {"bottom-left, sideways only", {2010, 3490}, {1510, 1000}, {1500, 2000, 4000, 3500}},
      {"bottom-right, sideways only", {3990, 3490}, {4490, 3990}, {2000, 2000, 4500, 3500}},
  };
  // The body keeps its width of 2000 and ignores the vertical part of the drag. A top corner
  // changes its own side and the top, but neither goes nearer than 125 to the opposite side: 3500
  // - 125 = 3375 and 4000 - 125 = 3875. The bottom corners change just their side, so 3500 holds
  // in every case.
  for (const auto& c : cases) {
    const auto scale = Scale();
    ASSERT_TRUE(window_.Drag(*scale, c.from, c.to)) << c.name;
    EXPECT_EQ(scale->GetRect(), c.expected) << c.name;
  }
  // 10 units left of the rectangle, a press belongs to nothing of the scale.
  EXPECT_FALSE(Scale()->BeginTrack({{1990, 2500}}));
}

}  // namespace
}  // namespace dravex
