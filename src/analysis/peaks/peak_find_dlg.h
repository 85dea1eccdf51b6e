#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/peaks/find_peaks.h"
#include "report/graph/graph.h"

namespace dravex {

// The "Peak Finder" dialog: five sliders that drive the finder's limits, a preview of the histogram
// with the peaks that pass them, and a verdict on the peak under the mouse.
//
// A slider is coarser than the setting behind it. Until a slider moves, the finder keeps the finer
// settings it was given; a moved slider hands it all five limits as the sliders show them.
class CPeakFindDlg {
 public:
  enum class Slider { kStartAt, kLowCv, kHighCv, kRise, kCorrelation };
  static constexpr std::array kSliders = {Slider::kStartAt, Slider::kLowCv, Slider::kHighCv,
                                          Slider::kRise, Slider::kCorrelation};

  struct SliderRow {
    std::string_view label;  // With "&" before its mnemonic.
    int minimum = 0;
    int maximum = 0;
    int position = 0;
    std::string value;
    std::string verdict;   // Empty while no peak is selected.
    std::string measured;  // Of the selected peak.
  };

  // Searches with the finder's present settings. `choose_data_file` lets the user open other data.
  CPeakFindDlg(CFindPeaks& finder, std::function<void()> choose_data_file);

  SliderRow Row(Slider slider) const;
  // The five limits as the sliders show them, in steps of the sliders; the rest of `settings`
  // stays as it is.
  PeakSettings SliderSettings(PeakSettings settings) const;
  std::string_view StateText() const;

  void MoveSlider(Slider slider, int position);
  void Reset();
  void NewFile();
  // Selects the peak under a point of the preview. Returns whether the selection changed.
  bool OnMouseMove(Point point);

  // `size` is the preview's, in page units.
  void Draw(Surface& surface, Size size);

 private:
  bool HasData() const;
  void Refilter();
  std::string_view Verdict(Slider slider) const;
  void DrawStartZone(Surface& surface) const;
  void DrawSelection(Surface& surface) const;

  CFindPeaks& finder_;
  std::function<void()> choose_data_file_;
  CGraph graph_;
  std::optional<PeakRecord> selection_;
};

// The dialogs of the peak finder.
class PeakFinderDialogs {
 public:
  virtual ~PeakFinderDialogs() = default;
  // Returns whether the user confirmed.
  virtual bool Run(CPeakFindDlg& dialog) = 0;
};

}  // namespace dravex
