#include "report/objects/drag_non_lin.h"

#include <gmock/gmock.h>

#include "report/graph/graph.h"
#include "support/recording_surface.h"
#include "support/test_fit.h"
#include "support/test_host.h"

namespace dravex {
namespace {

class FittedOverlay : public ::testing::Test {
 protected:
  FittedOverlay() {
    fit_.SetHistogram(WithDebrisAndNoise(CycleCurve({{}})));
    fit_.data.SetChannelRange(20, 200);
    fit_.BuildModel({CycleAt(75)});
    graph_.SetData(fit_.data);
    graph_.PlaceIn({500, 500, 5000, 4500});
    graph_.UpdateScales();
  }

  RecordingSurface Drawn() {
    RecordingSurface surface;
    overlay_.Draw(surface);
    return surface;
  }

  TestHost host_;
  TestFit fit_;
  CGraph graph_;
  CDragNonLin overlay_{&fit_.fitter, &graph_};
};

TEST_F(FittedOverlay, OutlinesTheFittedChannelsAndNothingWithoutData) {
  ASSERT_TRUE(fit_.Run());
  const std::vector<Point> outline = Drawn().polylines.at(0).points;
  ASSERT_EQ(outline.size(), 181U);
  EXPECT_EQ(outline[55],
            (Point{graph_.ChannelToPixelX(75), graph_.CountToPixelY(fit_.data.GetAt(75))}));

  fit_.data.RemoveCounts();
  EXPECT_TRUE(Drawn().polylines.empty());
  overlay_.set_fitter(nullptr);
  EXPECT_TRUE(Drawn().polylines.empty());
}

TEST_F(FittedOverlay, MixesOrCoversByTheDrawMode) {
  ASSERT_TRUE(fit_.Run());
  fit_.Component(kDebrisId).color = 0xFAC0C0;
  fit_.Component(kFirstCycleId).color = 0x0000FA;
  const RecordingSurface transparent = Drawn();
  EXPECT_TRUE(std::ranges::any_of(transparent.mixed_regions,
                                  [](const auto& region) { return region.fill == 0x0000C0; }));

  host_.profile.WriteInt(kColorsSection, kDrawModeKey, ModelDrawing::kOpaque);
  fit_.model.definition().drawing().draw_mode = 0;
  const RecordingSurface opaque = Drawn();
  EXPECT_TRUE(opaque.mixed_regions.empty());
  EXPECT_EQ(opaque.polygons.at(0).brush.color, 0xFAC0C0U);
  EXPECT_EQ(fit_.model.definition().drawing().draw_mode, ModelDrawing::kOpaque);
}

}  // namespace
}  // namespace dravex
