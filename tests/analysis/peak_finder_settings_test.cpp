// The peak finder's settings and its graphical dialog, as the settings page runs it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/peaks/peak_find_dlg.h"
#include "support/analysis_rig.h"
#include "support/recording_surface.h"
#include "support/scripted_editor.h"

namespace dravex {
namespace {

using Slider = CPeakFindDlg::Slider;

struct ScriptedPeakFinderDialogs final : PeakFinderDialogs {
  bool Run(CPeakFindDlg& dialog) override { return use(dialog); }
  std::function<bool(CPeakFindDlg&)> use;
};

// Finer than the sliders, and with their own values where no slider reaches.
constexpr PeakSettings kOwnSettings{.low_cv = 1.5,
                                    .high_cv = 12.7,
                                    .cc_threshold = 0.58,
                                    .min_peak_separation = 2.5,
                                    .span = 9,
                                    .poly = 3};

class PeakFinderSettingsTest : public testing::Test, protected AnalysisRig {
 protected:
  PeakFinderSettingsTest() {
    peak_settings.Attach(finder, &dialogs_);
    peak_settings.SetPeakSettings(kOwnSettings);
    // A small peak that only the default rise lets through.
    SetPeaks({{50, 2, 10000}, {100, 4, 2000}, {180, 3, 250}});
  }

  // Runs the dialog from the settings page, whose rows are then confirmed.
  void RunDialog(std::function<bool(CPeakFindDlg&)> use) {
    dialogs_.use = std::move(use);
    editor_.OnPage([](PageUser& page) { page.Press("Peak Finder"); });
    ASSERT_TRUE(peak_settings.EditProperties(editor_));
  }

  ScriptedPeakFinderDialogs dialogs_;
  ScriptedEditor editor_;
};

TEST_F(PeakFinderSettingsTest, OkTakesTheFiveLimitsAsTheSlidersShowThem) {
  const int before = finder.valid_count();
  RunDialog([&](CPeakFindDlg& dialog) {
    EXPECT_EQ(dialog.Row(Slider::kLowCv).value, "1.0 %");
    EXPECT_EQ(dialog.StateText(), "User-defined");
    dialog.MoveSlider(Slider::kRise, 40);
    // The markers follow the slider at once, and the other limits as their sliders show them.
    EXPECT_EQ(finder.valid_count(), before - 1);
    EXPECT_EQ(finder.settings().high_cv, 12.0);
    EXPECT_EQ(finder.settings().low_cv, 1.0);
    return true;
  });
  const PeakSettings taken = peak_settings.GetPeakSettings();
  EXPECT_EQ(taken, (PeakSettings{.low_cv = 1.0,
                                 .high_cv = 12.0,
                                 .rel_height = 4.0,
                                 .cc_threshold = 0.58,
                                 .min_peak_separation = 2.5,
                                 .span = 9,
                                 .poly = 3}));
}

TEST_F(PeakFinderSettingsTest, CancelKeepsTheSettingsAndTheNextSearchTakesThemAgain) {
  const int before = finder.valid_count();
  dialogs_.use = [](CPeakFindDlg& dialog) {
    dialog.MoveSlider(Slider::kRise, 50);
    dialog.MoveSlider(Slider::kCorrelation, 90);
    return false;
  };
  int filtered = 0;
  editor_.OnPage([&](PageUser& page) {
    page.Press("Peak Finder");
    EXPECT_EQ(peak_settings.GetPeakSettings(), kOwnSettings);
    // Until its next search the finder keeps the limits and the peaks of the sliders.
    EXPECT_EQ(finder.settings().rel_height, 5.0);
    EXPECT_EQ(finder.settings().cc_threshold, 0.9);
    filtered = finder.valid_count();
    EXPECT_LT(filtered, before);
    page.Cancel();
  });
  EXPECT_FALSE(peak_settings.EditProperties(editor_));
  EXPECT_EQ(finder.valid_count(), filtered);

  finder.FindPeaks();
  EXPECT_EQ(finder.settings(), kOwnSettings);
  EXPECT_EQ(finder.valid_count(), before);
}

// Every limit lies between the selected peak's value and the next step of its slider, so that
// the slider and the setting behind it judge the peak apart.
TEST_F(PeakFinderSettingsTest, VerdictsJudgeThePeakByTheSlidersSaveTheLowestCv) {
  constexpr int kMean = 120;
  SetPeaks({{kMean, 8, 10000}});
  const PeakRecord peak = *finder.PeakAt(kMean);
  const auto just_above = [](double value, double steps_per_unit) {
    const double next_step = (std::floor(value * steps_per_unit) + 1) / steps_per_unit;
    return (value + next_step) / 2;
  };
  ASSERT_GT(peak.cv, 5.0);  // Within the High %CV slider's range.
  finder.SyncSettingsWith(nullptr);
  finder.SetSettings({.low_cv = just_above(peak.cv, 1),
                      .high_cv = just_above(peak.cv, 1),
                      .rel_height = just_above(peak.rise, 10),
                      .pcnt_start_channel = just_above(peak.position_percent, 10),
                      .cc_threshold = just_above(peak.correlation, 100)});
  CPeakFindDlg dialog(finder, {});
  RecordingSurface surface;
  dialog.Draw(surface, {5000, 2500});
  bool selected = false;
  for (int x = 0; x < 5000 && !selected; x += 5) selected = dialog.OnMouseMove({x, 1000});
  ASSERT_TRUE(selected);

  const std::pair<Slider, std::string_view> cases[] = {
      {Slider::kStartAt, "Pass"}, {Slider::kLowCv, "Low"},        {Slider::kHighCv, "High"},
      {Slider::kRise, "Pass"},    {Slider::kCorrelation, "Pass"},
  };
  for (const auto& [slider, verdict] : cases) {
    EXPECT_EQ(dialog.Row(slider).verdict, verdict) << dialog.Row(slider).label;
  }
}

TEST_F(PeakFinderSettingsTest, ResetRestoresTheDefaultsAndThePeakUnderTheMouseIsJudged) {
  RunDialog([this](CPeakFindDlg& dialog) {
    dialog.Reset();
    EXPECT_EQ(dialog.StateText(), "Default");
    EXPECT_TRUE(finder.IsDefault());

    RecordingSurface surface;
    dialog.Draw(surface, {5000, 2500});
    EXPECT_EQ(dialog.Row(Slider::kRise).verdict, "");
    const PeakRecord& peak = *finder.GetValidPeak(0);
    // Somewhere over the first peak: the preview spans the channels evenly.
    bool selected = false;
    for (int x = 0; x < 5000 && !selected; x += 5) selected = dialog.OnMouseMove({x, 1000});
    EXPECT_TRUE(selected);
    EXPECT_EQ(dialog.Row(Slider::kRise).verdict, "Pass");
    EXPECT_EQ(dialog.Row(Slider::kLowCv).measured, Format("%.2f %%", peak.cv));
    return true;
  });
  // The five limits are the defaults; what has no slider stays as the page had it.
  PeakSettings expected;
  expected.min_peak_separation = kOwnSettings.min_peak_separation;
  expected.span = kOwnSettings.span;
  expected.poly = kOwnSettings.poly;
  EXPECT_EQ(peak_settings.GetPeakSettings(), expected);
}

}  // namespace
}  // namespace dravex
