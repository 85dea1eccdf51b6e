// The histogram graph: its automatic window, its layout on the page and its scale dialog.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "datafiles/data.h"
#include "report/graph/drag_graph.h"
#include "report/graph/scale_settings.h"
#include "support/recording_surface.h"
#include "support/stored_form.h"
#include "support/test_host.h"
#include "support/test_report_window.h"

namespace dravex {
namespace {

// 256 channels whose last non-zero one is 203, with a peak of 1234 at channel 100.
CData PeakAt100() {
  std::vector<CData::Count> counts(256, 0);
  for (int channel = 20; channel <= 203; ++channel) counts[channel] = 40;
  counts[100] = 1234;
  return CData(counts);
}

// Members are built from top to bottom and destroyed in reverse, so the host and the data are
// there before the graph and outlive it.
class HistogramGraph : public testing::Test {
 protected:
  HistogramGraph() : data(PeakAt100()) {
    graph_object.SetRect({500, 500, 5000, 4500});
    graph().SetYTitle("Number");
    graph().SetData(data);
    // Comes last, so that the automatic scales are worked out from the data just set.
    graph().UpdateScales();
  }
  CGraph& graph() { return graph_object.graph(); }

  TestHost host;
  CData data;
  CDragGraph graph_object{1};
};

TEST_F(HistogramGraph, ScalesItselfToTheData) {
  const AxisScale& x = graph().x_scale();
  EXPECT_EQ(x.shown_minimum, 0);
  // The axis goes past channel 203 but stops short of the 256 channels there are. An automatic end
  // need not fall on a major tic: 240 is no multiple of 50, and 1380 is none of 300.
  EXPECT_EQ(x.shown_maximum, 240);
  EXPECT_EQ(x.major_tic_size, 50);
  const AxisScale& y = graph().y_scale();
  EXPECT_EQ(y.shown_maximum, 1380);
  EXPECT_EQ(y.major_tic_size, 300);
}

TEST_F(HistogramGraph, PlacesItsPlotAreaAndPeakOnThePage) {
  EXPECT_EQ(graph().GetPlotRect(), (Rect{873, 620, 4870, 4127}));
  // The x axis shows 0 to 240 across 3997 units, so channel 100 lies 1665 to the right of 873, at
  // 2538. Counts grow upward: 1234 of 1380 over a height of 3507 is 3136, and 4127 - 3136 = 991.
  EXPECT_EQ((Point{graph().ChannelToPixelX(100), graph().CountToPixelY(1234)}), (Point{2538, 991}));
}

TEST_F(HistogramGraph, ZoomShowsAQuarterAndSaysSo) {
  graph().set_y_zoom_factor(4);
  // The zoom factor reaches the axis through this call. A quarter of the former end, 1380, would
  // be 345, and the scale ends at 350.
  graph().UpdateScales();
  EXPECT_EQ(graph().y_scale().shown_maximum, 350);

  RecordingSurface surface;
  graph().Draw(surface);
  const std::vector<std::string> texts = surface.Strings();
  EXPECT_NE(std::ranges::find(texts, "Number (Zoom=4X)"), texts.end());
}

// Gives back whatever it is shown, as a user who only presses OK.
struct ConfirmingDialogs final : ScriptedReportDialogs {
  std::optional<StyledFont> ChooseFont(const StyledFont& style) override { return style; }
  std::optional<StyledText> EditText(const StyledText& text, FlashComments /*comments*/) override {
    return text;
  }
};

TEST_F(HistogramGraph, UnchangedFontDialogsKeepTheFontSizes) {
  ConfirmingDialogs dialogs;
  const Rect plot = graph().GetPlotRect();
  // Several rounds, so that a size which is rounded a little on each pass through the dialog would
  // add up. The sizes are watched through the plot rectangle that the layout arrives at.
  for (int round = 0; round < 3; ++round) {
    for (const GraphPart part : {GraphPart::kXAxis, GraphPart::kYAxis}) {
      graph().EditAxisFont(part, dialogs);
    }
    for (const GraphPart part : {GraphPart::kXTitle, GraphPart::kYTitle}) {
      graph().EditTitle(part, dialogs);
    }
  }
  EXPECT_EQ(graph().GetPlotRect(), plot);
  EXPECT_EQ(graph().y_title(), "Number");
}

// Every 32-bit field of a stored graph set to an extreme: reading refuses it or leaves a graph that
// scales and draws one- and two-parameter data within bounds.
TEST_F(HistogramGraph, DamagedStoredFormsAreRefusedOrDrawSafely) {
  const Bytes stored = Store(graph_object);
  CData two_parameters(32, 32);
  // Steps by two bytes while overwriting four, so fields that do not start at a multiple of four
  // are hit in full as well. The condition keeps the last write inside the form.
  for (std::size_t offset = 0; offset + 4 <= stored.size(); offset += 2) {
    for (const std::uint32_t value : {0x00000000U, 0xFFFFFFFFU, 0x7FFFFFFFU, 0x80000000U}) {
      Bytes damaged = stored;
      // Writes the low byte first: 0x7FFFFFFF becomes FF FF FF 7F. The shift is by 8 * k, as the
      // multiplication binds tighter.
      for (int k = 0; k < 4; ++k) damaged[offset + k] = static_cast<std::uint8_t>(value >> 8 * k);
      // A new graph for each damaged form, so that nothing read from an earlier one carries over.
      CDragGraph read(1);
      try {
        Load(read, damaged);
      } catch (const ArchiveError&) {
        // Being refused is a good outcome. An exception of another type is not caught here and
        // fails the test.
        continue;
      }
      // A form that was accepted has to cope with both kinds of data, 256 channels in a row and a
      // grid of 32 by 32.
      for (const CData* sample : {&data, &two_parameters}) {
        read.graph().SetData(*sample);
        read.graph().UpdateScales();
        const AxisScale& x = read.graph().x_scale();
        EXPECT_LE(x.shown_minimum, x.shown_maximum) << offset;
        RecordingSurface surface;
        // What is drawn is not compared: the point is that drawing gets to its end.
        read.graph().Draw(surface);
      }
    }
  }
}

TEST(ScaleSettings, DescribesTheResolutionAndRefusesAnEmptyWindow) {
  ScaleSettings settings;
  settings.x_resolution = {256, 1024};
  EXPECT_EQ(DescribeResolution1P(settings),
            "Histogram resolution is 256. Original Resolution was 1024.");

  struct Case {
    bool auto_minimum;
    int minimum;
    int maximum;
    std::optional<std::string> complaint;
  };
  const std::optional<std::string> maximum_wrong = "Incorrect boundary condition: X Maximum";
  // With 256 channels the last one is 255, so a maximum of 256 is already refused here, unlike in
  // the 2P dialog below. A minimum set by hand must be smaller than the maximum: 99 with 100
  // passes, 100 with 100 does not. The complaint names the maximum in both situations.
  for (const Case& c : {Case{true, 0, 256, maximum_wrong}, Case{true, 0, 255, std::nullopt},
                        Case{true, 0, 200, std::nullopt}, Case{false, 100, 100, maximum_wrong},
                        Case{false, 120, 100, maximum_wrong}, Case{false, 99, 100, std::nullopt}}) {
    SCOPED_TRACE(c.maximum);
    settings.x.auto_minimum = c.auto_minimum;
    settings.x.minimum = c.minimum;
    settings.x.auto_maximum = false;
    settings.x.maximum = c.maximum;
    EXPECT_EQ(Validate1P(settings), c.complaint);
  }
}

// Each box of "Edit 2P Graphics" at the ends of what it accepts, with 256 X and 128 Y channels.
TEST(ScaleSettings, Refuses2PValuesOutsideTheChannelsUnlessTheyAreAutomatic) {
  // Starts from settings with no automatic field, because the value of an automatic field is not
  // checked. Each case then changes a single field of a copy.
  ScaleSettings valid;
  valid.x_resolution.channels = 256;
  valid.y_resolution.channels = 128;
  for (AxisScale* axis : {&valid.x, &valid.y}) {
    *axis = {.auto_minimum = false,
             .minimum = 10,
             .auto_maximum = false,
             .maximum = 100,
             .auto_major = false,
             .major_tic_size = 20,
             .auto_minor = false,
             .minor_tic_count = 5};
  }
  ASSERT_EQ(Validate2P(valid), std::nullopt);

  // The member pointers pick the axis, then its value and the flag that makes this value
  // automatic, so one loop can serve all the boxes.
  struct Case {
    const char* name;
    AxisScale ScaleSettings::*axis;
    bool AxisScale::*automatic;
    int AxisScale::*field;
    int accepted;
    int refused;
  };
  // A minimum or a major tic size may go up to the last channel, 255 or 127, and a maximum one
  // further, to 256 or 128. The limit for minor tics differs between the axes: 1000 for X and 999
  // for Y. Minimum and maximum are not compared with each other: an X minimum of 255 is accepted
  // while the maximum is 100.
  const Case cases[] = {
      {"X Minimum", &ScaleSettings::x, &AxisScale::auto_minimum, &AxisScale::minimum, 255, 256},
      {"X Minimum", &ScaleSettings::x, &AxisScale::auto_minimum, &AxisScale::minimum, 0, -1},
      {"X Maximum", &ScaleSettings::x, &AxisScale::auto_maximum, &AxisScale::maximum, 256, 257},
      {"X Maximum", &ScaleSettings::x, &AxisScale::auto_maximum, &AxisScale::maximum, 0, -1},
      {"X Major Tic Size", &ScaleSettings::x, &AxisScale::auto_major, &AxisScale::major_tic_size,
       255, 256},
      {"X Major Tic Size", &ScaleSettings::x, &AxisScale::auto_major, &AxisScale::major_tic_size, 0,
       -1},
      {"X Min Tic Number", &ScaleSettings::x, &AxisScale::auto_minor, &AxisScale::minor_tic_count,
       1000, 1001},
      {"X Min Tic Number", &ScaleSettings::x, &AxisScale::auto_minor, &AxisScale::minor_tic_count,
       0, -1},
      {"Y Minimum", &ScaleSettings::y, &AxisScale::auto_minimum, &AxisScale::minimum, 127, 128},
      {"Y Minimum", &ScaleSettings::y, &AxisScale::auto_minimum, &AxisScale::minimum, 0, -1},
      {"Y Maximum", &ScaleSettings::y, &AxisScale::auto_maximum, &AxisScale::maximum, 128, 129},
      {"Y Maximum", &ScaleSettings::y, &AxisScale::auto_maximum, &AxisScale::maximum, 0, -1},
      {"Y Major Tic Size", &ScaleSettings::y, &AxisScale::auto_major, &AxisScale::major_tic_size,
       127, 128},
      {"Y Major Tic Size", &ScaleSettings::y, &AxisScale::auto_major, &AxisScale::major_tic_size, 0,
       -1},
      {"Y Min Tic Number", &ScaleSettings::y, &AxisScale::auto_minor, &AxisScale::minor_tic_count,
       999, 1000},
      {"Y Min Tic Number", &ScaleSettings::y, &AxisScale::auto_minor, &AxisScale::minor_tic_count,
       0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.refused);
    ScaleSettings settings = valid;
    AxisScale& axis = settings.*c.axis;
    axis.*c.field = c.accepted;
    EXPECT_EQ(Validate2P(settings), std::nullopt);
    axis.*c.field = c.refused;
    EXPECT_EQ(Validate2P(settings), std::string("Incorrect boundary condition: ") + c.name);
    // The refused value is still in the field, and the flag alone makes the settings acceptable
    // again.
    axis.*c.automatic = true;
    EXPECT_EQ(Validate2P(settings), std::nullopt);
  }

  // The first box out of bounds is named.
  ScaleSettings both = valid;
  // Y is set first, yet X is the one named: even the last X box is checked before the first Y box.
  both.y.minimum = -1;
  both.x.minor_tic_count = 1001;
  EXPECT_EQ(Validate2P(both), "Incorrect boundary condition: X Min Tic Number");
}

}  // namespace
}  // namespace dravex
