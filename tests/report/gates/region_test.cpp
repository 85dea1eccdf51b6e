// Editing a gate's region with the mouse: what a press takes hold of, and what the drag then does
// to the polygon on the page and to the channels that the gate passes.
#include "report/gates/region.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "support/test_host.h"
#include "support/test_report_window.h"

namespace dravex {
namespace {

constexpr Rect kPlot{0, 0, 4000, 4000};  // 4000 units for channels 0 to 127.
constexpr Rect kSquare{1000, 1000, 2000, 2000};
constexpr Rect kWide{1000, 1400, 2000, 1600};

class RegionEditing : public testing::Test {
 protected:
  // A rectangle whose label has been moved off its top-left handle, so that every handle can be
  // reached.
  std::unique_ptr<CRegion> Region(const Rect& box) {
    auto region = std::make_unique<CRegion>(box, kPlot, "R1", 90);
    region->SetOwner(&window_);
    region->SetDataLimits({0, 127, 0, 127});
    region->SetRegateCallback([this] { ++regated_; });
    const Point label = box.TopLeft();
    EXPECT_TRUE(window_.Drag(*region, {label.x + 5, label.y + 5}, {3005, 3305}));
    return region;
  }

  // Whether the gate passes the events of the channel under this point of the page.
  static bool Gates(const CRegion& region, Point logical) {
    const Point channel = region.DataPoint(logical);
    return region.BuildGateTest().Contains(static_cast<std::uint32_t>(channel.x),
                                           static_cast<std::uint32_t>(channel.y));
  }

  std::string LastStatus() const {
    const auto& texts = host_.status.panes[StatusTexts::kMessagePane];
    return texts.empty() ? "" : texts.back();
  }

  TestHost host_;
  TestReportWindow window_;
  int regated_ = 0;
};

TEST_F(RegionEditing, APressTakesHoldOfWhatLiesUnderIt) {
  struct Case {
    const char* name;
    Rect box;
    Point press, release;
    Rect bounds;      // Afterwards.
    int vertex;       // One that is checked,
    Point vertex_at;  // and where it is to be.
    Point changed;    // A place that the gate passes only before or only after it.
  };
  const Case cases[] = {
      {"bottom-right handle",
       kSquare,
       {1990, 1990},
       {2990, 2490},
       {1000, 1000, 2990, 2490},
       4,
       {2990, 2490},
       {2800, 2300}},
      {"top-right handle",
       kSquare,
       {1990, 1010},
       {2500, 500},
       {1000, 500, 2500, 2000},
       2,
       {2500, 500},
       {2300, 700}},
      {"bottom-left handle",
       kSquare,
       {1010, 1990},
       {500, 2600},
       {500, 1000, 2000, 2600},
       6,
       {500, 2600},
       {700, 2400}},
      // The handle shrinks the polygon no further than its smallest size.
      {"top-left handle, past the far corner",
       kSquare,
       {1010, 1010},
       {2500, 2500},
       {1862, 1862, 2000, 2000},
       0,
       {1862, 1862},
       {1500, 1500}},
      // Beside the corner, outside its handle, lies the vertex's own zone.
      {"corner vertex",
       kSquare,
       {990, 990},
       {800, 700},
       {800, 700, 2000, 2000},
       8,
       {800, 700},
       {850, 760}},
      {"side vertex",
       kSquare,
       {1500, 1000},
       {1500, 600},
       {1000, 600, 2000, 2000},
       1,
       {1500, 600},
       {1500, 800}},
      {"inside",
       kSquare,
       {1300, 1700},
       {1800, 2000},
       {1500, 1300, 2500, 2300},
       4,
       {2500, 2300},
       {2400, 2200}},
      // A quarter turn: the vertex right of the centre goes to the top of it (y upward).
      {"rotation handle",
       kWide,
       {1750, 1500},
       {1500, 1000},
       {1399, 999, 1600, 2000},
       3,
       {1500, 1000},
       {1500, 1100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<CRegion> region = Region(c.box);
    const bool gated_before = Gates(*region, c.changed);
    regated_ = 0;
    ASSERT_TRUE(window_.Drag(*region, c.press, c.release));
    EXPECT_EQ(region->bounds(), c.bounds);
    ASSERT_EQ(region->vertices().size(), 9U);
    EXPECT_EQ(region->vertices()[static_cast<std::size_t>(c.vertex)], c.vertex_at);
    EXPECT_EQ(region->vertices().front(), region->vertices().back()) << "the polygon is closed";
    EXPECT_NE(Gates(*region, c.changed), gated_before) << "the channels follow the page";
    EXPECT_EQ(regated_, 1);
  }
}

// The vertex right of the centre follows the pointer around it, whichever way it goes.
TEST_F(RegionEditing, ARotationFollowsThePointerAllRound) {
  const struct {
    Point pointer;
    Point vertex_at;
  } cases[] = {
      {{2000, 1500}, {2000, 1500}}, {{2000, 1000}, {1853, 1146}}, {{1500, 1000}, {1500, 1000}},
      {{1000, 1500}, {1000, 1499}}, {{1500, 2000}, {1499, 1999}}, {{2000, 2000}, {1853, 1853}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pointer.x << ", " << c.pointer.y);
    const std::unique_ptr<CRegion> region = Region(kWide);
    ASSERT_TRUE(window_.Drag(*region, {1750, 1500}, c.pointer));
    EXPECT_EQ(region->vertices()[3], c.vertex_at);
  }
}

// Every step of the drag rescales from where it started, so the path taken changes nothing.
TEST_F(RegionEditing, ARescaleKeepsThePolygonsShape) {
  const std::unique_ptr<CRegion> region = Region(kSquare);
  region->SetShape(RegionShape::kTriangle);
  ASSERT_TRUE(region->BeginTrack({{1990, 1990}}));
  for (const Point step : {Point{2400, 2700}, Point{1500, 1200}, Point{2990, 1490}}) {
    window_.ContinueDrag({step});
  }
  window_.EndDrag();
  EXPECT_EQ(region->vertices(), PresetVertices(RegionShape::kTriangle, {1000, 1000, 2990, 1490}));
}

TEST_F(RegionEditing, APressShowsTheChannelsOfTheBoundsAndOnlyTheLabelSparesTheGate) {
  const std::unique_ptr<CRegion> region = Region(kSquare);
  EXPECT_EQ(regated_, 0) << "the label was moved";
  EXPECT_FALSE(window_.Drag(*region, {500, 500}, {600, 600})) << "beside the region";
  ASSERT_TRUE(region->BeginTrack({{1300, 1700}}));
  EXPECT_EQ(LastStatus(), "LowX: 31, LowY: 63, HighX: 63, HighY: 95");
  window_.EndDrag();
  EXPECT_EQ(regated_, 1);
}

}  // namespace
}  // namespace dravex
