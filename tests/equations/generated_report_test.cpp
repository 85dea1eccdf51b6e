// Checks the lines that the model generates against figures worked out here, in double precision,
// straight from the fitted components.

#include <gtest/gtest.h>

#include <map>
#include <numeric>

#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "support/equations_rig.h"

namespace dravex {
namespace {

// Works out the expected report from the fitted components alone, without going through the
// equations. Helpers that print a figure also record it as a keyword, so one run of the test
// checks both the text and the complete set of Z_ keywords.
class GeneratedReport : public testing::TestWithParam<int>, public EquationsRig {
 protected:
  const CComponent& At(int id) const { return *model.definition().FindComponent(id); }
  double Mean(int id) const { return At(id).GetDetail(kMeanDetail)->final_value; }
  double Cv(int id) const { return 100 * At(id).GetDetail(kSdDetail)->final_value / Mean(id); }
  // Adds up all the coefficients, so a component that is fitted in several pieces counts in full.
  double Area(int id) const {
    return std::accumulate(At(id).coefficients().begin(), At(id).coefficients().end(), 0.0);
  }
  // Relies on the order of ids within a cycle: G1 first, then G2, then S.
  double CycleArea(int g1) const { return Area(g1) + Area(g1 + 1) + Area(g1 + 2); }

  // Gives the percentage of events between two means that debris and aggregates account for. Both
  // ends are cut to whole channels and included: means of 50.7 and 100.2 cover channels 50 to 100.
  // The window must hold events, as their sum is the divisor.
  double Background(double first, double last) const {
    double background = 0.0;
    double events = 0.0;
    for (int channel = TruncateToInt(first); channel <= TruncateToInt(last); ++channel) {
      for (const int id : {kDebrisId, kAggregatesId}) {
        background += At(id).GetModData()->ValueAt(channel);
      }
      events += file.histogram().GetAt(channel);
    }
    return 100 * background / events;
  }

  // Notes what an analysis keyword must be, and returns it as the report prints it.
  std::string Z(const std::string& name, double value, int decimals = 2) {
    // The assignment yields the stored text, so a call nested in Line records the keyword and
    // supplies the printed figure at once. For instance, Z("Debris", 1.236) stores "1.24" under
    // Z_Debris and returns it.
    return expected_keywords["Z_" + name] = Format("%.*f", decimals, value);
  }

  // Cycle 0 is the diploid one and uses the key Dip; cycle 2 starts two cycles' worth of ids
  // further on and uses An2.
  void ExpectCycle(int cycle, double all_cycles, double reference) {
    const int g1 = kFirstCycleId + kComponentsPerCycle * cycle;
    const std::string key = cycle == 0 ? "Dip" : Format("An%d", cycle);
    // Shares are taken of the cycle's own area, not of all cycles, so G1, G2 and S add up to 100
    // before rounding.
    const auto share = [&](int id) { return 100 * Area(id) / CycleArea(g1); };
    expected_keywords["Z_" + key + "_Ploidy"] = cycle == 0 ? "Diploid" : "Aneuploid";
    Line("%s: %s %%", cycle == 0 ? "Diploid" : Format("Aneuploid %d", cycle),
         Z(key, 100 * CycleArea(g1) / all_cycles));
    Line("   %s G1: %s %% at %s", key, Z(key + "_G1", share(g1)), Z(key + "_G1_Mean", Mean(g1)));
    Line("   %s G2: %s %% at %s", key, Z(key + "_G2", share(g1 + 1)),
         Z(key + "_G2_Mean", Mean(g1 + 1)));
    Line("   %s S: %s %%   G2/G1: %s", key, Z(key + "_S", share(g1 + 2)),
         Z(key + "_G2G1Ratio", Mean(g1 + 1) / Mean(g1)));
    // Only the chosen branch is evaluated, so Z never records Z_Dip_DI for the diploid cycle.
    // Computing it beforehand would add a key and make the comparison of keywords fail.
    Line("   %%CV: %s%s", Z(key + "_CV", Cv(g1)),
         cycle == 0 ? "" : "   DI: " + Z(key + "_DI", Mean(g1) / Mean(kFirstCycleId)));
    Line("   DI based on reference: %s", Z(key + "_REF_DI", Mean(g1) / reference));
    // This figure has a keyword but no line in the report.
    Z(key + "_BAD", Background(Mean(g1), Mean(g1 + 1)));
    Line("");
  }

  // Percentages here are of the modeled area less debris, unlike those of the cycles. At
  // dereferences its lookup, so the model must contain every standard up to kMaxStandards.
  void ExpectSinglePeaks(double without_debris) {
    for (int n = 1; n <= kMaxStandards; ++n) {
      const int id = kFirstStandardId + n - 1;
      const std::string key = Format("Stnd%d", n);
      Line("Stnd %d: %s %% at %s   DI: %s", n, Z(key, 100 * Area(id) / without_debris),
           Z(key + "_Mean", Mean(id)), Z(key + "_DI", Mean(id) / Mean(kFirstCycleId)));
      // The CV is formatted directly instead of through Z because it is printed without having a
      // keyword.
      Line("   Dip G1 Ratio: %s   %%CV: %.2f",
           Z(key + "_DipG1Ratio", Mean(kFirstCycleId) / Mean(id)), Cv(id));
    }
    Line("");
    Line("");
    Line("Apoptosis: %s %%   Mean: %s", Z("Apoptosis", 100 * Area(kApoptosisId) / without_debris),
         Z("Apoptosis_Mean", Mean(kApoptosisId)));
    Line("");
  }

  template <class... Arguments>
  void Line(std::string_view pattern, const Arguments&... arguments) {
    expected_lines.push_back(Format(pattern, arguments...));
  }

  // Compared in order, so the calls to Line must follow the report from top to bottom.
  std::vector<std::string> expected_lines;
  std::map<std::string, std::string> expected_keywords;
};

TEST_P(GeneratedReport, AgreesWithTheFittedComponents) {
  const int cycles = GetParam();
  host.clock.SetLocalTime({2024, 3, 1, 12, 0, 0});
  settings.SetInt("PloidyMode", 2);
  settings.SetDouble("DiploidToStandardRatio", 3.25);
  ASSERT_TRUE(FitStandardModel(cycles, PloidyMode::kStandard1));

  double modeled = 0.0;
  for (const auto& component : model.definition().components()) modeled += Area(component->id);
  double all_cycles = 0.0;
  double all_s = 0.0;
  int g1 = kFirstCycleId;
  for (int cycle = 0; cycle < cycles; ++cycle, g1 += kComponentsPerCycle) {
    all_cycles += CycleArea(g1);
    all_s += Area(g1 + 2);
  }
  // The loop leaves g1 one cycle past the last, so g1 - 2 is the G2 of the last cycle as long as a
  // cycle has three components. With two cycles g1 ends 6 above the first id, and 4 above it is
  // the second G2.
  const double last_g2 = Mean(g1 - 2);
  const double reference = 3.25 * Mean(kFirstStandardId);

  expected_lines = {"File analyzed: ",
                    "Date analyzed: 1-Mar-2024",
                    "Model: " + model.GetName(),
                    "Analysis type: Automatic analysis",
                    " ",
                    "Ploidy Mode: Based on standard 1",
                    "Diploid Reference at " + Z("Diploid Reference", reference),
                    ""};
  for (int cycle = 0; cycle < cycles; ++cycle) ExpectCycle(cycle, all_cycles, reference);
  // A single cycle gets the keyword without a line, and its figure is the S phase of all cycles.
  // With more cycles, the diploid one is left out of both the S area and the divisor.
  if (cycles == 1) {
    Z("TotalAneuploidS", 100 * all_s / all_cycles);
  } else {
    const double aneuploid = all_cycles - CycleArea(kFirstCycleId);
    Line("Total Aneuploid S-Phase: %s %%",
         Z("TotalAneuploidS", 100 * (all_s - Area(kFirstCycleId + 2)) / aneuploid));
    Z("TotalAneuploidFraction", 100 * aneuploid / all_cycles);
  }
  Line("Total S-Phase: %s %%", Z("TotalS", 100 * all_s / all_cycles));
  // The two blanks after the percent sign belong to the expected text.
  Line("Total B.A.D.: %s %%  ", Z("TotalBAD", Background(Mean(kFirstCycleId), last_g2)));
  Line("");
  ExpectSinglePeaks(modeled - Area(kDebrisId));
  Line("Debris: %s %%", Z("Debris", 100 * At(kDebrisId).GetCoefficient(0) / modeled));
  Line("Aggregates: %s %%", Z("Aggregates", 100 * Area(kAggregatesId) / modeled));
  Line("Modeled events: %s", Z("ModeledEvents", modeled, 0));
  Line("All cycle events: %s", Z("AllCycleEvents", all_cycles, 0));
  // The added 1 counts both end channels: means of 50 and 200 span 151 channels.
  Line("Cycle events per channel: %s",
       Z("CycleEventsPerChannel", all_cycles / (last_g2 - Mean(kFirstCycleId) + 1), 0));
  Line("RCS: %s", Z("RCS", fitter.rcs(), 3));
  Z("LinearityFactor", 2.0);
  EXPECT_EQ(Join(blocks[0].lines, "\n"), Join(expected_lines, "\n"));

  // Comparing whole maps catches a superfluous Z_ keyword as well as a missing one. Keywords with
  // other prefixes are left out here.
  std::map<std::string, std::string> keywords;
  for (const auto& keyword : file.analysis_keywords()) {
    if (keyword.key.starts_with("Z_")) keywords[keyword.key] = keyword.value;
  }
  EXPECT_EQ(keywords, expected_keywords);

  for (const auto& component : model.definition().components()) {
    const std::string stem = "C_" + component->name + "_";
    // A missing or unreadable keyword becomes -9, far from any plausible area.
    EXPECT_NEAR(ParseDouble(Keyword(stem + "AREA")).value_or(-9), Area(component->id), 0.01)
        << stem;
    for (int i = 0; i < component->GetDetailCount(); ++i) {
      // Rounding to two decimals shifts a value by at most 0.005, which this tolerance just
      // admits.
      EXPECT_NEAR(ParseDouble(Keyword(stem + GetDetailName(component->code, i))).value_or(-9),
                  component->GetDetail(i)->final_value, 0.0051)
          << stem << i;
    }
  }
  EXPECT_NEAR(StrToDouble(equations.EvaluateText("N[5]")), Mean(kFirstCycleId), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Cycles, GeneratedReport, testing::Values(1, 2, 3));

}  // namespace
}  // namespace dravex
