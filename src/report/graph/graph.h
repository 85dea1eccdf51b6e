#pragma once

#include <array>
#include <optional>
#include <string>

#include "datafiles/data.h"
#include "platform/drawing/surface.h"
#include "platform/storage/archive.h"
#include "report/graph/axis_scale.h"
#include "report/graph/color_levels.h"
#include "report/graph/scale_settings.h"

namespace dravex {

class ReportDialogs;

// The areas of a graph, in the order of their stored form. The first four hold text.
enum class GraphPart { kXTitle, kXAxis, kYTitle, kYAxis, kPlot };

enum class GraphAxes { kY, kX, kBoth };

// The plot of one histogram: a curve for one parameter or a map of coloured cells for two, with
// axes and titles. It converts between channels, counts and positions for all that is drawn over
// it.
//
// Scaling is more than looks: the shown X window is the window in which peaks are sought and the
// model is fitted. It needs no display.
//
// Positions are page units. The graph's own size and origin are in 1/100 inch.
class CGraph final : public Serializable {
 public:
  static constexpr int kUnitsPerStep = 10;  // Page units in one unit of size or origin.

  CGraph();

  void Serialize(Archive& archive) override;

  // Takes a copy of the histogram. It does not rescale.
  void SetData(const CData& data);
  // The histogram as it is drawn, smoothed or not; null before the first SetData.
  const CData* data() const;
  bool HasValidData() const { return data_ && data_->IsValid(); }
  void SetSmoothingPasses(int passes);

  void SetSize(int width, int height);
  void SetOrigin(int left, int top);
  // Sets both so that the graph fills `rect`, which is in page units.
  void PlaceIn(const Rect& rect);
  Size size() const { return size_; }
  Point origin() const { return origin_; }
  const Rect& Area(GraphPart part) const { return areas_[static_cast<std::size_t>(part)]; }
  Rect GetPlotRect() const { return Area(GraphPart::kPlot); }
  std::optional<GraphPart> HitTest(Point point) const;

  void SetXTitle(std::string title) { x_title_ = std::move(title); }
  void SetYTitle(std::string title) { y_title_ = std::move(title); }
  const std::string& x_title() const { return x_title_; }
  const std::string& y_title() const { return y_title_; }
  void SetXTitleFontSize(int points) { SetFontSize(GraphPart::kXTitle, points); }
  void SetXNumberFontSize(int points) { SetFontSize(GraphPart::kXAxis, points); }
  void SetYTitleFontSize(int points) { SetFontSize(GraphPart::kYTitle, points); }
  void SetYNumberFontSize(int points) { SetFontSize(GraphPart::kYAxis, points); }
  // Of both titles and the numbers of both axes.
  void SetTextColor(Color color);
  void set_axis_color(Color color) { axis_color_ = color; }
  void set_curve_color(Color color) { curve_color_ = color; }
  Color background_color() const { return background_color_; }
  void set_background_color(Color color) { background_color_ = color; }
  ColorLevels& levels() { return levels_; }

  // Y is counts for one parameter and channels for two. Changes show after UpdateScales.
  AxisScale& x_scale() { return x_; }
  AxisScale& y_scale() { return y_; }
  const AxisScale& x_scale() const { return x_; }
  const AxisScale& y_scale() const { return y_; }
  // The automatic Y maximum is divided by this.
  int y_zoom_factor() const { return y_zoom_factor_; }
  void set_y_zoom_factor(int factor) { y_zoom_factor_ = factor; }
  // Switches both ends of the axes; switching Y also ends its zoom.
  void SetAutoScale(bool automatic, GraphAxes axes);
  // Sets both windows to what `rect` covers, or without one to the full range. It lasts only on
  // axes that are not automatic.
  void ZoomToPixelRect(const std::optional<Rect>& rect);
  // Does nothing without valid data.
  void UpdateScales();
  // About a fifth of the span, as a multiple of 10, 100, 1000 ...; 0 for an empty span.
  static int TicSize(int from, int to);

  // Whether neither shown window is empty. In an empty one every position is 0, the page's edge,
  // so nothing is drawn at the graph's scales.
  bool HasShownWindows() const;
  // Results stay inside the plot area or the shown window, and are 0 when either is empty.
  int ChannelToPixelX(double channel) const;
  int PixelToChannelX(double x) const;
  int CountToPixelY(double count) const;
  int PixelToCountY(double y) const;

  // Rescales, then draws. Without valid data not even the axes are drawn.
  void Draw(Surface& surface);

  // Each opens a dialog and takes over what the user confirms.
  void EditTitle(GraphPart title, ReportDialogs& dialogs);
  void EditAxisFont(GraphPart axis, ReportDialogs& dialogs);
  bool EditScales(ReportDialogs& dialogs);

 private:
  // Bounds that keep the layout's arithmetic far from overflow.
  static constexpr int kMaxExtent = 1'000'000;
  static constexpr int kMaxPoints = 10'000;

  struct TextStyle {
    int points = 0;
    Font font;
    Color color = kBlack;
  };
  struct Smoothing {
    int passes = 0;
    double half_width = 6.0;
    std::array<double, 2> reserved = {9.5, 1.0};
    int order = 2;
  };
  struct CountRange {
    int minimum = 0;
    int maximum = 0;
  };

  static int HeightOf(int points);
  // Where `value` lies between the positions of the two ends of the shown window.
  static double Position(const AxisScale& scale, double value, int from, int to);

  TextStyle& Style(GraphPart part) { return styles_.at(static_cast<std::size_t>(part)); }
  const TextStyle& Style(GraphPart part) const {
    return styles_.at(static_cast<std::size_t>(part));
  }
  void SetFontSize(GraphPart part, int points);
  void SetStyle(GraphPart part, const StyledFont& style);
  void UpdateLayout();

  bool IsOneParameter() const { return data_->dimensions() == CData::Dimensions::kOne; }
  bool IsTwoParameter() const { return data_->dimensions() == CData::Dimensions::kTwo; }
  int CountAt(int x, int y = 0) const;
  void Smooth();
  void ScaleX();
  void ScaleY();
  int LastUsedChannel() const;
  CountRange ShownCounts() const;

  void DrawXTitle(Surface& surface) const;
  void DrawYTitle(Surface& surface) const;
  void DrawXAxis(Surface& surface) const;
  void DrawYAxis(Surface& surface) const;
  void Draw1P(Surface& surface) const;
  void Draw2P(Surface& surface) const;

  void SerializeScales(Archive& archive);
  void SerializeTexts(Archive& archive);
  void SerializeLevels(Archive& archive);
  void SerializeSmoothing(Archive& archive);

  std::optional<CData> data_;
  std::optional<CData> smoothed_;
  Smoothing smoothing_;
  Size size_{200, 200};
  Point origin_;
  std::array<Rect, 5> areas_;
  std::array<TextStyle, 4> styles_;
  std::string x_title_ = "X Axis";
  std::string y_title_ = "Y Axis";
  Color axis_color_ = kBlack;
  Color curve_color_ = kBlack;
  Color background_color_ = kWhite;  // Of a two-parameter plot.
  AxisScale x_;
  AxisScale y_;
  int y_zoom_factor_ = 1;
  ColorLevels levels_;
};

}  // namespace dravex
