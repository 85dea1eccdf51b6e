// The model chosen by hand, from its page to the fit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/analysis_rig.h"
#include "support/scripted_editor.h"
#include "support/test_fit.h"

namespace dravex {
namespace {

using testing::ElementsAre;

class ManualAnalysisTest : public testing::Test, protected AnalysisRig {
 protected:
  // Queues the script first, because EditProperties opens the page and plays it before returning.
  // The result tells whether the page was confirmed.
  bool Edit(std::function<void(PageUser&)> script) {
    editor_.OnPage(std::move(script));
    return manual.EditProperties(editor_);
  }
  // Keeps the order of the children, which the tests compare along with the names.
  std::vector<std::string> CycleNames() const {
    std::vector<std::string> names;
    for (const CDVCycle* cycle : manual.GetChildren<CDVCycle>()) names.push_back(cycle->GetName());
    return names;
  }

  ScriptedEditor editor_;
};

TEST_F(ManualAnalysisTest, TheCycleCountChoosesItsPlainestTemplateAndResetGoesBackToOne) {
  EXPECT_TRUE(Edit([](PageUser& page) {
    page.Choose("Number of cycles", "3");
    // The template follows the cycle count while the page is still open, before anything is
    // confirmed.
    EXPECT_EQ(page.Shown("Model templates"), "Dip Ane Ane");
    page.Type("Linearity", "1.90");
  }));
  EXPECT_THAT(CycleNames(), ElementsAre("Cycle1", "Cycle2", "Cycle3"));
  // The setting holds an index into ModelTemplates(), so the name has to be looked up before the
  // two can be compared.
  EXPECT_EQ(manual.GetSettings().model_template, TemplateNamed("Dip Ane Ane"));
  EXPECT_EQ(manual.GetSettings().linearity, 1.9);

  // Reset is pressed on the page and then confirmed with it, so the two extra cycles are removed
  // again.
  EXPECT_TRUE(Edit([](PageUser& page) { page.Press("Reset"); }));
  EXPECT_THAT(CycleNames(), ElementsAre("Cycle1"));
  // A newly opened page has to fill its rows from the stored settings, which shows that the reset
  // went further than the page it was pressed on.
  EXPECT_TRUE(Edit([](PageUser& page) {
    EXPECT_EQ(page.Shown("Number of cycles"), "1");
    EXPECT_EQ(page.Shown("Model templates"), "Diploid");
    EXPECT_EQ(page.Shown("Linearity"), "2.00");
  }));
}

// The cycles in the order of their G1 channels, as each template has them.
struct TemplateSample {
  const char* name;
  // One channel for each cycle of the template, in rising order. The test pairs them with the
  // template's cycles by index and later with the sorted fitted means, so a list out of order
  // would fail even after a good fit.
  std::vector<double> g1_channels;
  bool with_reference = false;  // Only a reference tells a diploid cycle above a hypodiploid one.
};

// Adds the parameter to the existing fixture through WithParamInterface, because that fixture
// already derives from testing::Test and TestWithParam would bring in a second copy of it.
class EveryTemplate : public ManualAnalysisTest,
                      public testing::WithParamInterface<TemplateSample> {};

TEST_P(EveryTemplate, FitsAHistogramOfItsKind) {
  const TemplateSample& sample = GetParam();
  const int number = TemplateNamed(sample.name);
  // Guards the indexing on the next line against a sample name that leads past the end of the
  // table.
  ASSERT_LT(number, SizeOf(ModelTemplates()));
  const std::vector<CyclePattern>& patterns = ModelTemplates()[number].cycles;
  ASSERT_EQ(patterns.size(), sample.g1_channels.size());

  std::vector<CycleCounts> cycles;
  for (std::size_t index = 0; index < patterns.size(); ++index) {
    CycleCounts cycle{.g1_channel = sample.g1_channels[index]};
    // A phase that the template leaves out is left out of the sample too. Otherwise the histogram
    // would hold events that no component of the model could take up, and the fit would be judged
    // on them.
    if (patterns[index].s_phase == SPhaseDependency::kSwitchedOff) cycle.s = 0.0;
    if (patterns[index].g2m == G2MState::kDisabled) cycle.g2 = 0.0;
    cycles.push_back(cycle);
  }
  const std::vector<CData::Count> counts = RoundedCounts(WithDebrisAndNoise(CycleCurve(cycles)));
  SetCounts({counts.begin(), counts.end()});

  if (sample.with_reference) {
    // The settings are copied, changed and put back whole, so everything but the ploidy mode and
    // the reference keeps its value.
    AutoSettings settings = automatic.GetSettings();
    settings.ploidy_mode = PloidyMode::kExternalReference;
    const auto diploid = std::ranges::find(patterns, PloidyClass::kDiploid, &CyclePattern::ploidy);
    // The position of the diploid pattern also selects its channel, since both lists have the same
    // length. For "Hyp Dip" the diploid cycle is the second, which gives 40 and not the 34 of the
    // cycle below it. A sample with a reference therefore needs a diploid pattern in its template.
    settings.external_reference_mean = sample.g1_channels[diploid - patterns.begin()];
    automatic.SetSettings(settings);
  }
  // The template has to be chosen before the analysis, which builds its cycles from it.
  manual.ChooseTemplate(number);
  ASSERT_TRUE(AnalyzeManually());

  EXPECT_LT(Keyword("Z_RCS").value(), 3.0);
  // Each cycle's G1 sits on its own peak.
  std::vector<double> fitted;
  for (const CDVCycle* cycle : manual.GetChildren<CDVCycle>()) {
    // The keyword is put together from the cycle's own name, as in Z_Dip_G1_Mean. A missing one
    // becomes -1.0 and cannot come near any channel.
    fitted.push_back(Keyword("Z_" + cycle->GetSettings().name + "_G1_Mean").value_or(-1.0));
  }
  // The cycles need not come in the order of their channels, while the sample's channels rise.
  // After sorting, a missing mean stands first and fails against the lowest channel.
  std::ranges::sort(fitted);
  ASSERT_EQ(fitted.size(), sample.g1_channels.size());
  for (std::size_t index = 0; index < fitted.size(); ++index) {
    EXPECT_NEAR(fitted[index], sample.g1_channels[index], 1.0) << index;
  }
}

// "Dip Ane Ane" and "Dip NearDip Ane" share the channels 40, 46 and 53, so only the chosen
// template and the phases it leaves out can set them apart. The same holds for the two with a
// further cycle at 61. Where a template has a Tet cycle, it sits at 80, twice the diploid 40.
INSTANTIATE_TEST_SUITE_P(ManualAnalysisTest, EveryTemplate,
                         testing::Values(TemplateSample{"Diploid", {40}},
                                         TemplateSample{"Dip Ane", {40, 50}},
                                         TemplateSample{"Dip NearDip", {40, 46}},
                                         TemplateSample{"Dip Tet", {40, 80}},
                                         TemplateSample{"Hyp Dip", {34, 40}, true},
                                         TemplateSample{"Dip Ane Ane", {40, 46, 53}},
                                         TemplateSample{"Dip NearDip Ane", {40, 46, 53}},
                                         TemplateSample{"Dip Ane Tet", {40, 50, 80}},
                                         TemplateSample{"Dip Tet Ane", {40, 80, 92}},
                                         TemplateSample{"Hyp Dip Ane", {34, 40, 50}, true},
                                         TemplateSample{"Hyp Dip Tet", {34, 40, 80}, true},
                                         TemplateSample{"Dip Ane Ane Ane", {40, 46, 53, 61}},
                                         TemplateSample{"Dip NearDip Ane Ane", {40, 46, 53, 61}},
                                         TemplateSample{"Dip Ane Tet Ane", {40, 50, 80, 92}},
                                         TemplateSample{"Dip Tet Ane Ane", {40, 80, 92, 106}},
                                         TemplateSample{"Hyp Dip Ane Ane", {34, 40, 48, 56}, true},
                                         TemplateSample{"Hyp Dip Tet Ane", {34, 40, 80, 92}, true}),
                         [](const testing::TestParamInfo<TemplateSample>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and each has to be unique. "Dip Ane Tet" becomes "DipAneTet".
                           std::string name = info.param.name;
                           std::erase(name, ' ');
                           return name;
                         });

}  // namespace
}  // namespace dravex
