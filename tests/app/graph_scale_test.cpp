// The scale dialog of the report's graph decides the channels of the next fit.
#include <gmock/gmock.h>

#include "app/view/dravex_view.h"
#include "support/test_document.h"

namespace dravex {
namespace {

class GraphScale : public testing::Test, public TestDocument {
 protected:
  void DoubleClickThePlot() {
    const Rect plot = page().graph().GetPlotRect();
    page().graph_object().EditProperties(
        {(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2});
  }
};

TEST_F(GraphScale, AManualMaximumEndsTheNextFit) {
  ASSERT_EQ(Open("s1.asc", {{50, 2, 10000}, {100, 4, 1000}, {200, 3, 300}}), OpenResult::kOk);
  ASSERT_TRUE(command().AutoAnalysis());
  ASSERT_GT(doc().fitter().FittedChannels().last, 200);

  std::optional<ScaleSettings> shown;
  window.dialogs.change_scales = [&shown](ScaleSettings& settings) {
    shown = settings;
    settings.x.auto_maximum = false;
    settings.x.maximum = 200;
  };
  DoubleClickThePlot();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->x_resolution.channels, 256);
  EXPECT_EQ(page().graph().x_scale().shown_maximum, 200);

  ASSERT_TRUE(command().ExecuteModel());
  EXPECT_EQ(doc().fitter().FittedChannels().last, 200);
}

// A Y maximum below the first tic leaves the shown count window empty, and every count in it would
// be drawn on the page's top edge.
TEST_F(GraphScale, AnEmptyCountWindowShowsNoEstimatesNorMarkers) {
  ASSERT_EQ(Open("s1.asc", {{50, 2, 10000}, {100, 4, 1000}}), OpenResult::kOk);
  ASSERT_TRUE(command().AutoAnalysis());
  doc().SetCurrentCommand(CommandId::kPositionRanges);  // The estimates and the range markers.
  window.dialogs.change_scales = [](ScaleSettings& settings) {
    settings.y.auto_maximum = false;
    settings.y.maximum = 1;
  };
  DoubleClickThePlot();
  ASSERT_FALSE(page().graph().HasShownWindows());

  RecordingSurface surface;
  page().Draw(surface);
  const int top = page().graph_object().GetRect().top;
  std::vector<int> tops;
  for (const auto* figures : {&surface.polylines, &surface.polygons}) {
    for (const auto& figure : *figures) {
      for (const Point& point : figure.points) tops.push_back(point.y);
    }
  }
  for (const auto& box : surface.rectangles) tops.push_back(box.rect.top);
  for (const auto& text : surface.texts) tops.push_back(text.at.y);
  EXPECT_THAT(tops, testing::Each(testing::Ge(top)));
}

// What is not drawn takes no input either: unseen, a marker at the page's top edge would move its
// range, or open a font dialog, at a press or a double-click on a bare strip of the page.
TEST_F(GraphScale, RangeMarkersThatAreNotDrawnTakeNoInput) {
  ASSERT_EQ(Open("s1.asc", {{50, 2, 10000}, {100, 4, 1000}}), OpenResult::kOk);
  ASSERT_TRUE(command().AutoAnalysis());
  CDravexView view(doc(), window);
  doc().SetCurrentCommand(CommandId::kPositionRanges);
  const CModRange& range = *doc().model().definition().ranges().front();
  CRange& marker = *page().RangeObjects().front();
  // On the handle at the right end of the bar.
  const auto handle = [&marker] {
    const Rect bar = marker.GetRange();
    return Point{bar.right - 31, bar.top + bar.Height() / 2 - 31};
  };
  const auto drag_handle = [&](int by) {
    const Point from = handle();
    view.OnButtonDown({from});
    window.ContinueDrag({{from.x + by, from.y}});
    window.EndDrag();
  };

  // Drawn, the handle takes the drag.
  const int size = range.size;
  drag_handle(-300);
  ASSERT_LT(range.size, size);

  window.dialogs.change_scales = [](ScaleSettings& settings) {
    settings.y.auto_maximum = false;
    settings.y.maximum = 1;
  };
  DoubleClickThePlot();
  ASSERT_FALSE(page().graph().HasShownWindows());
  ASSERT_FALSE(page().AreRangesDrawn());
  const int hidden_size = range.size;
  const int x_pos = range.x_pos;
  int fonts = 0;  // The graph beneath may well show its scales.
  window.dialogs.while_open = [&fonts] { ++fonts; };
  drag_handle(300);
  view.OnDoubleClick({handle()});
  EXPECT_EQ(range.size, hidden_size);
  EXPECT_EQ(range.x_pos, x_pos);
  EXPECT_EQ(fonts, 0);
}

}  // namespace
}  // namespace dravex
