// Automatic analyses of known Gaussian peaks: what is found, how the cycles are classified and what
// model is built.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/analysis_rig.h"
#include "support/scripted_editor.h"
#include "support/stored_form.h"

namespace dravex {
namespace {

class AutomaticAnalysisTest : public testing::Test, protected AnalysisRig {
 protected:
  std::vector<int> ValidChannels() const {
    std::vector<int> channels;
    for (int index = 0; index < finder.valid_count(); ++index) {
      channels.push_back(finder.GetValidPeakChannel(index));
    }
    return channels;
  }
  std::string Classification() const {
    const std::vector<std::string>& texts = host.status.panes[StatusTexts::kMessagePane];
    return texts.empty() ? std::string() : texts.back();
  }
  void Set(const AutoSettings& settings) { automatic.SetSettings(settings); }
  // SetCount goes first, since the standard has to exist before GetStandard can return it. Only
  // the first standard gets the position. A failed ASSERT leaves this helper, not the calling
  // test.
  void ExpectStandard(int count, double expected_position) {
    automatic.Standards().SetCount(count);
    CDVStandard* standard = automatic.Standards().GetStandard(0);
    ASSERT_NE(standard, nullptr);
    StandardSettings settings = standard->GetSettings();
    settings.expected_position = expected_position;
    standard->SetSettings(settings);
  }
};

TEST_F(AutomaticAnalysisTest, ClassifiesTheCyclesOfKnownPeaks) {
  struct Case {
    std::vector<GaussianPeak> peaks;
    std::string model;
    std::string classification;
  };
  // Each peak starts with its channel and ends with its size. A small peak at 100 is the G2 of the
  // one at 50; a large one with its own peak at 200 starts a tetraploid cycle. At 60 the ratio to
  // 50 is 1.2, far from 2, and the cycle is aneuploid.
  const std::vector<Case> cases = {
      {{{50, 2, 10000}, {100, 4, 1000}}, "1DA0n_DSD", "Cycle classifications:  Diploid"},
      {{{50, 2, 10000}, {100, 4, 10000}, {200, 8, 1000}},
       "2DA0n_DSn_TSD",
       "Cycle classifications:  Diploid Tetraploid"},
      {{{50, 1.5, 10000}, {60, 1.8, 8000}},
       "2DA0n_DnD_ASD",
       "Cycle classifications:  Diploid Aneuploid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    SetPeaks(c.peaks);
    ASSERT_TRUE(AnalyzeAutomatically());
    EXPECT_EQ(model.GetName(), c.model);
    EXPECT_EQ(Classification(), c.classification);
  }
}

TEST_F(AutomaticAnalysisTest, DiploidCycleHasItsThreeComponentsAtItsPeaks) {
  SetPeaks({{50, 2, 10000}, {100, 4, 1000}});
  // SetPeaks already runs the finder, so the channels are there before the analysis.
  EXPECT_EQ(ValidChannels(), (std::vector<int>{50, 100}));
  ASSERT_TRUE(AnalyzeAutomatically());
  for (const char* name : {"Dip G1", "Dip G2", "Dip S"})
    EXPECT_TRUE(Component(name).active) << name;
}

TEST_F(AutomaticAnalysisTest, CloseAneuploidLeavesNoRoomForTheDiploidSPhase) {
  SetPeaks({{50, 1.5, 10000}, {60, 1.8, 8000}});
  ASSERT_TRUE(AnalyzeAutomatically());
  EXPECT_FALSE(Component("Dip S").active);
  // 60 / 50 = 1.20; a missing keyword counts as 0 and fails.
  EXPECT_NEAR(Keyword("Z_An1_DI").value_or(0.0), 1.20, 0.005);
}

TEST_F(AutomaticAnalysisTest, ExternalReferenceGivesTheSameAnswerEveryTime) {
  AutoSettings settings = automatic.GetSettings();
  settings.external_reference_mean = 50;
  settings.ploidy_mode = PloidyMode::kExternalReference;
  Set(settings);
  SetPeaks({{57, 2, 10000}, {114, 4, 1000}});
  // The peak at 57 lies 14 % above the reference of 50. Repeating the run shows that one analysis
  // does not move the reference for the next.
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(AnalyzeAutomatically());
    EXPECT_EQ(Classification(), "Cycle classifications:  Diploid");
  }
}

TEST_F(AutomaticAnalysisTest, ShiftedStandardIsNotShiftedTwice) {
  ExpectStandard(1, 30);
  AutoSettings settings = automatic.GetSettings();
  settings.number_of_standards = 1;
  settings.ploidy_mode = PloidyMode::kStandard1;
  settings.diploid_to_standard_ratio = 2.5;
  Set(settings);
  SetPeaks({{36, 1, 5000}, {90, 3, 10000}, {180, 6, 1000}});
  ASSERT_TRUE(AnalyzeAutomatically());
  EXPECT_EQ(Classification(), "Cycle classifications:  Diploid");
  // The standard was expected at 30 and found at 36, so the diploid reference is 36 * 2.5 = 90.
  // Scaling that by 36 / 30 once more would give 108 and miss the peak.
  EXPECT_EQ(automatic.GetDiploidReference(CDVAutoSettings::StandardPosition::kFound), 90.0);
}

TEST_F(AutomaticAnalysisTest, CancelKeepsTheStandardsTheirSettings) {
  ExpectStandard(2, 30);
  AutoSettings settings = automatic.GetSettings();
  settings.number_of_standards = 2;
  Set(settings);

  ScriptedEditor editor;
  // Choosing 0 would drop both standards if it took effect before the page is confirmed.
  editor.OnPage([](PageUser& page) {
    page.Choose("Internal standards", "0");
    page.Cancel();
  });
  EXPECT_FALSE(automatic.EditProperties(editor));

  EXPECT_EQ(automatic.GetSettings().number_of_standards, 2);
  ASSERT_NE(automatic.Standards().GetStandard(1), nullptr);
  EXPECT_EQ(automatic.GetStandard(0).expected_position, 30.0);
}

TEST_F(AutomaticAnalysisTest, ASettingsFileReplacesTheCyclesAndStandardsSafely) {
  SetPeaks({{50, 2, 10000}, {100, 4, 10000}, {200, 8, 1000}});
  ASSERT_TRUE(AnalyzeAutomatically());
  const Path file = host.folder / "mine.aas";
  ASSERT_TRUE(automatic.WriteToFile(file));

  // The second round reads over the cycles that the first round's analysis built.
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(automatic.ReadFromFile(file));
    ASSERT_TRUE(AnalyzeAutomatically());
    EXPECT_EQ(model.GetName(), "2DA0n_DSn_TSD");
  }
}

TEST_F(AutomaticAnalysisTest, AStoredPeakFinderHoldsNoPeaksAndAllocatesNothingForThem) {
  SetPeaks({{50, 2, 10000}, {100, 4, 1000}});
  // Read low byte first, bytes 4 to 7 become 0x7FFFFFFF, or 2147483647 records. The load has to
  // accept the number without making room for it.
  Bytes stored = Store(finder);
  // After the version, the number of records the finder had room for.
  for (int k = 4; k < 8; ++k) stored[k] = k == 7 ? 0x7F : 0xFF;
  CFindPeaks read;
  EXPECT_EQ(Load(read, stored), 0U);
  EXPECT_EQ(read.valid_count(), 0);
  // A fresh search on the same histogram finds both peaks, so the loaded number has no lasting
  // effect.
  read.SetData(&file.histogram());
  read.FindPeaks();
  EXPECT_EQ(read.valid_count(), 2);
}

TEST_F(AutomaticAnalysisTest, ImpossibleStoredSwitchesAreClamped) {
  struct Case {
    const char* property;
    int stored;
  };
  for (const Case& c : {Case{"NumberOfStandards", 7}, Case{"NumberOfStandards", -3},
                        Case{"SPhaseShape", 9}, Case{"SPhaseShape", -1}}) {
    SCOPED_TRACE(std::string(c.property) + " " + std::to_string(c.stored));
    // The number goes in by property name, and the limits are checked in what GetSettings returns:
    // 7 must come back as at most kMaxStandards and 9 as at most 2.
    automatic.SetInt(c.property, c.stored);
    const AutoSettings settings = automatic.GetSettings();
    EXPECT_GE(settings.number_of_standards, 0);
    EXPECT_LE(settings.number_of_standards, kMaxStandards);
    EXPECT_GE(static_cast<int>(settings.s_phase_shape), 0);
    EXPECT_LE(static_cast<int>(settings.s_phase_shape), 2);
    // Standards without an expected channel take the first free peaks, so whether a cycle is
    // left depends on the count; the build must only stay within its arrays.
    SetPeaks({{50, 2, 10000}, {100, 4, 1000}});
    AnalyzeAutomatically();
    // Undoes the case so that the next one changes a single property.
    automatic.ResetDefaults();
  }
}

TEST_F(AutomaticAnalysisTest, FlatOrTinyHistogramsFindNothingAndBuildNoCycle) {
  // Channels without a count, a histogram of two channels and one without a slope.
  for (const std::vector<int>& counts :
       {std::vector<int>(256, 0), std::vector<int>{0, 5}, std::vector<int>{7, 7, 7}}) {
    SetCounts(counts);
    EXPECT_EQ(finder.valid_count(), 0);
    EXPECT_FALSE(automatic.BuildModel(model, finder, equations));
  }
}

TEST_F(AutomaticAnalysisTest, ExtremeHistogramsAreAnalysedWithinBounds) {
  std::vector<int> huge(256, 0);
  // Close to the largest int, 2147483647, so that adding two neighbouring channels in 32 bits
  // would overflow. The small slope puts the maximum at channel 40.
  for (int channel = 40; channel <= 60; ++channel) huge[channel] = 2'000'000'000 - 10 * channel;
  // A peak one channel wide; if it counts as valid, its CV has to be finite.
  std::vector<int> spike(256, 0);
  spike[100] = 5000;
  std::vector<int> comb(256, 0);
  for (int channel = 1; channel < 255; channel += 2) comb[channel] = 1000;
  // Runs up to the last channel, 255, with no falling side after it.
  std::vector<int> last_channels(256, 0);
  for (int channel = 250; channel < 256; ++channel) last_channels[channel] = 800;
  for (const std::vector<int>& counts : {huge, spike, comb, last_channels}) {
    SetCounts(counts);
    for (int index = 0; index < finder.valid_count(); ++index) {
      const PeakRecord& peak = *finder.GetValidPeak(index);
      EXPECT_GE(peak.channel, 0);
      EXPECT_LT(peak.channel, 256);
      EXPECT_TRUE(std::isfinite(peak.cv));
    }
    // Whether a cycle is found is left open; a model that is built must have a name.
    if (automatic.BuildModel(model, finder, equations)) {
      EXPECT_FALSE(model.GetName().empty());
    }
  }
}

}  // namespace
}  // namespace dravex
