/*
 * Connects the peak finder's limits to slider positions, and draws the preview from the finder's
 * data and the limits it holds. The finder owns the settings: the rows, verdicts and start zone
 * are worked out from them on request, so the dialog keeps no slider positions of its own. Moving
 * a slider or resetting changes the settings, filters the peaks again and drops the selection. The
 * mouse picks a peak through the scales of the preview graph, which Draw sets up.
 */
#include "analysis/peaks/peak_find_dlg.h"

#include <algorithm>
#include <utility>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

using Slider = CPeakFindDlg::Slider;

// Ties one slider to the setting it drives and to the measure of a peak that the setting is
// compared with. A position is the setting times `steps_per_unit`: a start of 10 percent stands at
// 100, a correlation of 0.65 at 65.
struct SliderScale {
  std::string_view label;
  int minimum;
  int maximum;
  double steps_per_unit;
  double PeakSettings::*setting;
  double PeakRecord::*measure;
};

// In the order of Slider.
constexpr std::array<SliderScale, CPeakFindDlg::kSliders.size()> kScales = {{
    {"&Start at:", 0, 300, 10.0, &PeakSettings::pcnt_start_channel, &PeakRecord::position_percent},
    {"&Low %CV:", 0, 5, 1.0, &PeakSettings::low_cv, &PeakRecord::cv},
    {"&High %CV:", 5, 30, 1.0, &PeakSettings::high_cv, &PeakRecord::cv},
    {"R&ise:", 5, 50, 10.0, &PeakSettings::rel_height, &PeakRecord::rise},
    {"C&orrelation:", 50, 100, 100.0, &PeakSettings::cc_threshold, &PeakRecord::correlation},
}};

// 0.58 * 100 comes out just below 58.
constexpr double kStepTolerance = 1e-9;

// Room for the numbers at the ends of the axes.
constexpr int kPreviewMargin = 130;
constexpr Color kCurveColor = Rgb(0, 0, 255);
constexpr Brush kStartZoneBrush{Rgb(192, 192, 192), Hatch::kDiagonalCross};
constexpr Pen kSelectionPen{.color = Rgb(220, 38, 38), .width = 13};

// The enum value is the index, so the table and Slider must keep the same order.
const SliderScale& ScaleOf(Slider slider) { return kScales.at(static_cast<std::size_t>(slider)); }

int PositionOf(const SliderScale& scale, const PeakSettings& settings) {
  const double steps = settings.*scale.setting * scale.steps_per_unit + kStepTolerance;
  return std::clamp(TruncateToInt(steps), scale.minimum, scale.maximum);
}

// The setting that the slider shows, rounded to its steps.
double SliderLimit(const SliderScale& scale, const PeakSettings& settings) {
  return PositionOf(scale, settings) / scale.steps_per_unit;
}

}  // namespace

// The finder is held by reference and must outlive the dialog. Automatic scaling is off for the
// channel axis because Draw sets its maximum from the data.
CPeakFindDlg::CPeakFindDlg(CFindPeaks& finder, std::function<void()> choose_data_file)
    : finder_(finder), choose_data_file_(std::move(choose_data_file)) {
  graph_.SetXTitle("Channel");
  graph_.SetYTitle("Number");
  graph_.set_curve_color(kCurveColor);
  graph_.SetAutoScale(false, GraphAxes::kX);
  finder_.FindPeaks();
}

CPeakFindDlg::SliderRow CPeakFindDlg::Row(Slider slider) const {
  const SliderScale& scale = ScaleOf(slider);
  const bool percent = slider != Slider::kCorrelation;
  const int position = PositionOf(scale, finder_.settings());
  // Without a selection the measured value reads as zero, while the verdict stays empty.
  const double measured = selection_ ? (*selection_).*scale.measure : 0.0;
  return {.label = scale.label,
          .minimum = scale.minimum,
          .maximum = scale.maximum,
          .position = position,
          .value = Format(percent ? "%.1f %%" : "%.2f", position / scale.steps_per_unit),
          .verdict = std::string(Verdict(slider)),
          .measured = Format(percent ? "%.2f %%" : "%.2f", measured)};
}

PeakSettings CPeakFindDlg::SliderSettings(PeakSettings settings) const {
  for (const SliderScale& scale : kScales) {
    // The limits come from the finder, not from the argument, which supplies just the fields that
    // have no slider.
    settings.*scale.setting = SliderLimit(scale, finder_.settings());
  }
  return settings;
}

std::string_view CPeakFindDlg::Verdict(Slider slider) const {
  if (!selection_) return {};
  const SliderScale& scale = ScaleOf(slider);
  // The peak is judged by the limits the sliders show, save the lowest CV, which is the finder's.
  const double limit =
      slider == Slider::kLowCv ? finder_.settings().low_cv : SliderLimit(scale, finder_.settings());
  const double measured = (*selection_).*scale.measure;
  // A measure equal to its limit passes on either side. With a high limit of 10, a CV of 10.0
  // passes and 10.1 is "High"; with a rise limit of 3, 2.9 is "Low".
  if (slider == Slider::kHighCv) return measured > limit ? "High" : "Pass";
  return measured < limit ? "Low" : "Pass";
}

std::string_view CPeakFindDlg::StateText() const {
  return finder_.IsDefault() ? "Default" : "User-defined";
}

void CPeakFindDlg::MoveSlider(Slider slider, int position) {
  const SliderScale& scale = ScaleOf(slider);
  // Setting a slider to where it already stands must not round the settings. A low CV of 1.5 shows
  // as 1, and a move to 1 leaves 1.5 in the finder.
  if (position == PositionOf(scale, finder_.settings())) return;
  // A moved slider hands the finder all five limits as the sliders show them, so that the preview
  // filters by what OK would take.
  PeakSettings settings = SliderSettings(finder_.settings());
  // Follows the rounding of all five, which would otherwise put the old position back.
  settings.*scale.setting = position / scale.steps_per_unit;
  finder_.SetSettings(settings);
  Refilter();
}

void CPeakFindDlg::Reset() {
  finder_.ResetDefaults();
  Refilter();
}

// Applies the limits to the peaks already found, without a new search. The selection goes because
// its peak may no longer pass.
void CPeakFindDlg::Refilter() {
  finder_.FilterPeaks();
  selection_.reset();
}

void CPeakFindDlg::NewFile() {
  // An empty callback is skipped, since calling an empty std::function throws. The selection is
  // dropped whether or not other data was chosen.
  if (choose_data_file_) choose_data_file_();
  selection_.reset();
}

bool CPeakFindDlg::OnMouseMove(Point point) {
  if (!HasData()) return false;
  const int channel = graph_.PixelToChannelX(point.x);
  const PeakRecord* peak = finder_.PeakAt(channel);
  // A peak that does not cover the channel does not count. Moving off a peak therefore keeps the
  // last selection, and its verdicts stay readable.
  if (!peak || !peak->Covers(channel)) return false;
  if (selection_ && selection_->label == peak->label) return false;
  // Kept as a copy, so that it does not depend on the finder's records staying in place.
  selection_ = *peak;
  return true;
}

bool CPeakFindDlg::HasData() const { return finder_.data() && finder_.data()->IsValid(); }

// The order matters twice. Data, axis maximum and placement must be set before the scales are
// updated, and everything drawn afterwards converts through those scales. The start zone goes
// beneath the curve, the markers and the selection above it.
void CPeakFindDlg::Draw(Surface& surface, Size size) {
  surface.FillRect({0, 0, size.width, size.height}, kWhite);
  if (!HasData()) return;
  graph_.SetData(*finder_.data());
  graph_.x_scale().maximum = finder_.data()->channels() - 1;
  graph_.PlaceIn({kPreviewMargin / 2, kPreviewMargin, size.width - kPreviewMargin,
                  size.height - kPreviewMargin / 2});
  graph_.UpdateScales();
  DrawStartZone(surface);
  graph_.Draw(surface);
  finder_.DrawPeakMarkers(surface, graph_);
  DrawSelection(surface);
}

void CPeakFindDlg::DrawStartZone(Surface& surface) const {
  // Ten steps to a percent make the slider's position a per mille value. At 10 percent it is 100,
  // and with a shown maximum of 1023 the zone ends at channel 100 * 1023 / 1000 = 102.
  const int per_mille = PositionOf(ScaleOf(Slider::kStartAt), finder_.settings());
  const int end = per_mille * graph_.x_scale().shown_maximum / 1000;
  surface.DrawRectangle(
      {graph_.ChannelToPixelX(0), graph_.CountToPixelY(graph_.y_scale().shown_maximum - 1),
       graph_.ChannelToPixelX(end), graph_.CountToPixelY(0)},
      kStartZoneBrush, kNoPen);
}

void CPeakFindDlg::DrawSelection(Surface& surface) const {
  if (!selection_) return;
  const Rect plot = graph_.GetPlotRect();
  const int left = graph_.ChannelToPixelX(selection_->half_left);
  const int right = graph_.ChannelToPixelX(selection_->half_right);
  // An open line: up the left edge, across the top and down the right, with no stroke along the
  // axis.
  const std::array<Point, 4> outline = {
      {{left, plot.bottom}, {left, plot.top}, {right, plot.top}, {right, plot.bottom}}};
  surface.DrawPolyline(outline, kSelectionPen);
}

}  // namespace dravex
