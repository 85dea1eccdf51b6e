// A gate's plot: its region gates the channels that it encloses on the plot as the user scaled it.
#include "report/gates/report_gate_plot.h"

#include <gtest/gtest.h>

#include "support/stored_form.h"
#include "support/test_host.h"
#include "support/test_report_window.h"

namespace dravex {
namespace {

class GatePlotScaling : public testing::Test {
 protected:
  GatePlotScaling() {
    plot_.SetHistogram(histogram_);
    plot_.SetRegateCallback([this] { ++regated_; });
    plot_.object().SetOwner(&window_);
  }

  void EditScales(std::function<void(ScaleSettings&)> change) {
    window_.dialogs.change_scales = std::move(change);
    const Rect area = plot_.object().graph().GetPlotRect();
    plot_.object().EditProperties({(area.left + area.right) / 2, (area.top + area.bottom) / 2});
  }

  TestHost host_;
  TestReportWindow window_;
  CData histogram_{CGateInfo::kHistogramSize, CGateInfo::kHistogramSize};
  ReportGatePlot plot_{0};
  int regated_ = 0;
};

TEST_F(GatePlotScaling, TheRegionFollowsAWindowThatTheUserSet) {
  EXPECT_FALSE(plot_.object().user_deletable()) << "its gate still uses it";
  const CRegion::DataLimits all{0, 127, 0, 127};
  EXPECT_EQ(plot_.region().data_limits(), all);

  EditScales([](ScaleSettings& settings) {
    settings.x.auto_maximum = false;
    settings.x.maximum = 63;
    settings.y.auto_minimum = false;
    settings.y.minimum = 32;
  });
  // The plot shows whole minor steps, so the automatic end moves down to one.
  const AxisScale& y = plot_.object().graph().y_scale();
  EXPECT_EQ(plot_.region().data_limits(), (CRegion::DataLimits{0, 63, 32, y.shown_maximum}));
  EXPECT_GT(y.shown_maximum, 100);
  EXPECT_EQ(regated_, 1);

  EditScales(
      [](ScaleSettings& settings) { settings.x.auto_maximum = settings.y.auto_minimum = true; });
  EXPECT_EQ(plot_.region().data_limits(), all);
  EXPECT_EQ(regated_, 2);

  window_.dialogs.change_scales = nullptr;  // Cancelled: nothing changes.
  EditScales(nullptr);
  EXPECT_EQ(regated_, 2);
}

// A stored plot whose graph is 2,130,706,619 hundredths of an inch wide, one byte away from what
// was written: it is refused, and the plot that is reset meanwhile is laid out from what it held.
TEST(GatePlotStoredForm, ARefusedSizeNeverReachesTheLayout) {
  TestHost host;
  ReportGatePlot written(0);
  const Bytes stored = Store(written.object());
  const std::size_t width = stored.size() - Store(written.object().graph()).size() + 4;
  ASSERT_EQ(stored[width], 187);
  Bytes damaged = stored;
  damaged[width + 3] = 0x7F;

  ReportGatePlot read(0);
  EXPECT_THROW(Load(read, damaged), ArchiveError);
  EXPECT_EQ(read.object().graph().size(), written.object().graph().size());
  EXPECT_EQ(read.object().graph().GetPlotRect(), written.object().graph().GetPlotRect());
  EXPECT_EQ(Store(read.object()), stored);
}

}  // namespace
}  // namespace dravex
