/*
 * Checks what the model overlay draws, using a recording surface in place of a screen: the outline
 * of the fitted channels, the component fills in both draw modes, and nothing when there are no
 * counts or no room on the count axis. The fixture prepares a histogram, a model and a placed
 * graph, but each test runs the fit itself. The overlay works from pointers to the fixture's
 * fitter and graph, so a change made to them shows at the next Drawn().
 */
#include "report/objects/drag_non_lin.h"

#include <gmock/gmock.h>

#include "report/graph/drag_zoom_graph.h"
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
  // Comes after fit_ and graph_, so that both exist when it takes their addresses and both outlive
  // it.
  CDragNonLin overlay_{&fit_.fitter, &graph_};
};

TEST_F(FittedOverlay, OutlinesTheFittedChannelsAndNothingWithoutData) {
  ASSERT_TRUE(fit_.Run());
  const std::vector<Point> outline = Drawn().polylines.at(0).points;
  // Channels 20 to 200 inclusive make 181 points, so index 55 is channel 20 + 55 = 75, where the
  // fixture put the cycle.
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
  // Transparent fills mix by bitwise AND: 0xFAC0C0 & 0x0000FA = 0x0000C0, a color that neither
  // component has alone.
  EXPECT_TRUE(std::ranges::any_of(transparent.mixed_regions,
                                  [](const auto& region) { return region.fill == 0x0000C0; }));

  host_.profile.WriteInt(kColorsSection, kDrawModeKey, ModelDrawing::kOpaque);
  // A draw mode of 0 in the model lets the profile's choice in. Drawing then stores that choice in
  // the model, as the last check shows.
  fit_.model.definition().drawing().draw_mode = 0;
  const RecordingSurface opaque = Drawn();
  EXPECT_TRUE(opaque.mixed_regions.empty());
  EXPECT_EQ(opaque.polygons.at(0).brush.color, 0xFAC0C0U);
  EXPECT_EQ(fit_.model.definition().drawing().draw_mode, ModelDrawing::kOpaque);
}

// Only counts how often it is drawn.
struct CountedEstimates final : RangeEstimatesLayer {
  bool displayed() const override { return true; }
  void DrawResults(Surface& /*surface*/, const CGraph& /*graph*/) const override { ++drawn; }
  mutable int drawn = 0;
};

TEST_F(FittedOverlay, AZoomGraphWithoutACountWindowDrawsNoModelOrEstimates) {
  ASSERT_TRUE(fit_.Run());
  // Every count is below the zoom factor, so the zoomed count window is empty.
  std::vector<CData::Count> counts(256, 0);
  // The largest count is 23, so a zoom factor of 25 leaves nothing to show, while the factor of 1
  // used further down shows it all.
  for (int channel = 20; channel <= 200; ++channel) counts[channel] = channel % 24;
  const CData sparse(counts);
  const Rect place{500, 5000, 5000, 9000};
  CDragZoomGraph zoom_graph(2);
  zoom_graph.SetRect(place);
  zoom_graph.graph().SetData(sparse);
  zoom_graph.SetOverlay(&overlay_);
  CountedEstimates estimates;
  zoom_graph.SetEstimates(&estimates);

  // Lines of two points are left out, which separates the curves from single straight strokes.
  const auto long_lines = [](const RecordingSurface& surface) {
    return std::ranges::count_if(surface.polylines,
                                 [](const auto& line) { return line.points.size() > 2; });
  };
  zoom_graph.graph().set_y_zoom_factor(25);
  RecordingSurface empty;
  zoom_graph.Draw(empty);
  EXPECT_EQ(zoom_graph.graph().y_scale().shown_maximum, 0);
  EXPECT_EQ(estimates.drawn, 0);
  EXPECT_TRUE(empty.polygons.empty());
  EXPECT_TRUE(empty.mixed_regions.empty());
  EXPECT_EQ(long_lines(empty), 0);
  for (const auto& line : empty.polylines) {
    for (const Point point : line.points) EXPECT_TRUE(place.Contains(point));
  }

  // The same on the graph that the overlay belongs to.
  graph_.SetData(sparse);
  graph_.set_y_zoom_factor(25);
  // The scales are updated by hand here, whereas zoom_graph took up its new factor in Draw.
  graph_.UpdateScales();
  EXPECT_TRUE(Drawn().polylines.empty());

  zoom_graph.graph().set_y_zoom_factor(1);
  RecordingSurface shown;
  zoom_graph.Draw(shown);
  EXPECT_EQ(estimates.drawn, 1);
  EXPECT_EQ(long_lines(shown), 2);  // The histogram and the fitted data.
}

}  // namespace
}  // namespace dravex
