// The scale dialog of the report's graph decides the channels of the next fit.
#include <gmock/gmock.h>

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

}  // namespace
}  // namespace dravex
