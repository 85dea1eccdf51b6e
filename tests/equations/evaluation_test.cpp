/*
 * Sends equation texts through EvaluateText and compares the printed output. EquationsRig supplies
 * the model, the file, the settings and the host that the equations read, and the tests fill these
 * first. Values print one after another without a separator, and a value that counts as missing
 * prints nothing. Failures come back as one of two fixed texts, for compilation and for
 * evaluation.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>

#include "support/equations_rig.h"
#include "support/fcs_builder.h"

namespace dravex {
namespace {

constexpr const char* kFails = "Error in evaluation";

class EquationEvaluation : public testing::Test, public EquationsRig {
 protected:
  // Cases run in order on the same equations object, so temporaries set by one are visible to
  // those after it.
  void Expect(std::initializer_list<std::pair<std::string, std::string>> cases) {
    for (const auto& [text, output] : cases)
      EXPECT_EQ(equations.EvaluateText(text), output) << text;
  }

  // Details receive just their final value, in the order given. The returned reference lets a test
  // switch the component off or attach a curve.
  CComponent& Add(int id, const char* name, std::vector<double> areas,
                  std::initializer_list<double> details) {
    CComponent& component = model.definition().AddComponent(
        {.id = id, .active = true, .name = name, .num_compartments = 1});
    component.coefficients() = std::move(areas);
    for (const double value : details) component.AddDetail({.final_value = value});
    return component;
  }
};

TEST_F(EquationEvaluation, CalculatesAndPrints) {
  // "3;4" prints 3.00 and 4.00 run together. P sets the decimals for the rest of its own text
  // only: after "P[4];1/3" a plain "1/3" has two again. "0.13-0.6331" reads as 0.13, -0.63, 3 and
  // 1.
  Expect({{"3;4", "3.004.00"},
          {"1+2*3-(4-2)/8", "6.75"},
          {"1/0", "0.00"},
          {"100000", "100000.00"},
          {"5.+1", "6.00"},
          {"2*-3", "Error in compilation"},
          {"\"Sum: \";1+1;\" %\"", "Sum: 2.00 %"},
          {"\"Sum: \"+2", "Sum: 2.00"},
          {"\"x\"+1;\"y\"", "xy"},
          {"P[4];1/3", "0.3333"},
          {"1/3", "0.33"},
          {"E[1,2]", "2.00"},
          // Printed in single precision, exact ties away from zero.
          {"P[0];16777217", "16777216"},
          {"0.125;-0.625;P[0];2.5;0.5", "0.13-0.6331"},
          {"1.005", "1.00"}});
}

TEST_F(EquationEvaluation, MinusOneIsMissingEvenWhenCalculated) {
  // A[99,0] finds no component and gives -1. Adding treats that as 0, so +5 prints 5.00 and not
  // 4.00, while products and quotients stay missing. The rule looks at the value, not its source:
  // in "3-4+5" the first step gives -1, so the result is 5.00. Negation alone turns it into an
  // ordinary 1.
  Expect({{"A[99,0]", ""},
          {"A[99,0]+5", "5.00"},
          {"A[99,0]*5", ""},
          {"5/A[99,0]", ""},
          {"-A[99,0]", "1.00"},
          {"-1", ""},
          {"3-4+5", "5.00"},
          {"N[9999]", ""},
          {"S[0,9999];U[0,9]", ""}});
}

TEST_F(EquationEvaluation, TemporariesOutliveARunAndSurviveBadAssignments) {
  // Assigning T[2] also creates T[1] as 0, while T[40] was never reached and fails. The failed
  // assignments must leave the old values alone, so the last case still prints 5.00, 0.00 and
  // 7.00.
  Expect({{"T[0]", kFails},
          {"T[0]=5;T[2]=7;T[0]*2", "10.00"},
          {"T[40]", kFails},
          {"T[1.5]", kFails},
          {"T[2]=[X]", kFails},
          {"T[2]=\"x\"+1", kFails},
          {"T[2]=7;T[2]=P[1]", kFails},
          {"T[2]=E[1,3]", kFails},
          {"T[100000]=1", kFails},
          {"T[0];T[1];T[2]", "5.000.007.00"}});
}

TEST_F(EquationEvaluation, TextsAreNoOperands) {
  // One failure replaces the whole output, even where a valid part follows, as in the last text.
  for (const char* text : {"([A])+([B])", "P[2]*P[2]", "S[\"a\",\"b\"]", "Y[1,[A],[B]]", "F[1]",
                           "F[\"5\"]", "F[[A]+1]", "P[1.5]", "P[30000];1"}) {
    EXPECT_EQ(equations.EvaluateText(text), kFails) << text;
  }
}

TEST_F(EquationEvaluation, QuotedTextsHold255Characters) {
  // This letter takes two bytes in UTF-8, so the 255 letters fill 510 bytes and must still fit:
  // the limit counts characters.
  std::string accents;
  for (int i = 0; i < 255; ++i) accents += "é";
  // The second text has no closing quote. Its literal ends by itself after 255 characters, the
  // last x is skipped, and ";2" runs as the next equation.
  Expect({{'"' + accents + "\";1", accents + "1.00"},
          {'"' + std::string(256, 'x') + ";2", std::string(255, 'x') + "2.00"}});
}

TEST_F(EquationEvaluation, ReadsComponentsById) {
  model.definition().RemoveAllComponents();
  Expect({{"H[]", "0.00"}});
  // Five inactive components take the first places, and id 7 is added before 5 and 6, so a lookup
  // by position would find the wrong one.
  for (int id = 0; id < 5; ++id) Add(id, "Off", {1}, {1}).active = false;
  Add(7, "Dip S", {10, 20}, {50, 2, 104, 4});
  Add(5, "Dip G1", {300}, {50, 2});
  CComponent& g2 = Add(6, "Dip G2", {4000}, {106, 4});
  CModData& curve = g2.CreateModData(100, 103);
  // The values 1, 2, 4 and 8 make every partial sum unique, so a result tells which channels were
  // added.
  for (std::uint32_t i = 0; i < 4; ++i) curve.values()[i] = 1U << i;

  // A[*,*] is 10+300+4000 and leaves out the second area of id 7, although A[7,*] includes it.
  // M[*,*] does add every detail: 160+52+110 = 322. An index of 5.5 still selects id 5, but 5.6
  // selects 6. Channels 101 and 102 give 2+4 = 6, and equal limits give 0.
  Expect({{"A[7,1]", "20.00"},
          {"A[7,2]", "0.00"},
          {"A[7,*]", "30.00"},
          {"A[*,0]", "4310.00"},
          {"A[*,*]", "4310.00"},
          {"A[5.5,0];A[5.6,0]", "300.004000.00"},
          {"M[6,0]", "106.00"},
          {"M[6,2]", ""},
          {"M[*,1]", "8.00"},
          {"M[5,*]", "52.00"},
          {"M[*,*]", "322.00"},
          {"H[]", "106.00"},
          {"Y[6,0,99999]", "15.00"},
          {"Y[6,101,102.9]", "6.00"},
          {"Y[6,101,101]", "0.00"},
          {"Y[5,0,255]", "0.00"}});
  g2.active = false;
  // Single values of an inactive component are missing and print nothing, but its sums are 0. The
  // totals lose its share, 4310 becoming 310, and H falls from 106 to 104, the highest detail
  // left.
  Expect({{"A[6,0];M[6,0]", ""},
          {"A[6,*];M[6,*];Y[6,0,255]", "0.000.000.00"},
          {"A[*,*]", "310.00"},
          {"H[]", "104.00"}});
}

TEST_F(EquationEvaluation, ReadsTheHistogram) {
  SetCounts({50, 0, 1000, 20000});
  // U is the mean channel weighted by counts: up to channel 2 it is 2*1000/1050 = 1.90, and over
  // everything 62000/21050 = 2.95. Channel 1 is empty, so it has no mean and prints nothing.
  Expect({{"P[0];S[0,9999]", "21050"},
          {"S[0-5,2.9]", "1050.00"},
          {"S[3,2]", "0.00"},
          {"U[0,2]", "1.90"},
          {"U[*,*]", "2.95"},
          {"U[1,1]", ""}});
  // In single precision each of the small counts is lost.
  SetCounts({1 << 24, 1, 1});
  Expect({{"P[0];S[0,2]", "16777216"}});
}

TEST_F(EquationEvaluation, IteratesTheDifference) {
  // With 3 or 9 as the last index the result counts as missing and prints nothing; it is not an
  // evaluation error.
  Expect({{"T[0]=60;T[1]=25;T[2]=15;T[3]=0;P[3];D[0,1,2]", "21.664"}, {"D[0,1,3];D[0,1,9]", ""}});
}

TEST_F(EquationEvaluation, ResolvesProgramValuesThenRangesThenFileKeywords) {
  // The clock is fixed, so date and time print the same on every run, without leading zeros.
  host.clock.SetLocalTime({2005, 9, 8, 9, 5, 7});
  model.SetLinearity(1.969);
  model.definition().RemoveAllRanges();
  model.definition().AddRange({.name = "Debris", .x_pos = 10, .size = 5});
  settings.SetDouble("ExternalReferenceMean", 50.125);
  file.SetKeyword("$DATE", "yesterday");
  // No counts have been set yet. The keyword then comes back as its own name, and the other two
  // items print nothing.
  Expect({{"[$DATE];[FILE];[]", "$DATE"}});

  SetCounts({1});
  file.histogram().set_source_path("C:\\data\\A01.fcs");
  file.SetKeyword("$DATE", "yesterday");
  file.SetKeyword("VERSION", "hidden");
  file.SetKeyword("Z_X", "12.5 text");
  file.SetAnalysisKeyword("Z_X", "hidden");
  file.SetAnalysisKeyword("CF_TET_RANGE", "6.00");
  // Program values hide file keywords of the same name, and file keywords hide analysis keywords.
  // The linearity 1.969 is cut to 1.96, not rounded. The range starts at 10 with size 5, so its
  // right end is 10+5-1 = 14. Case matters for range and analysis names, but not for program
  // values or file keywords. F reads the leading number of a text, so "12.5 text" times 2 is 25,
  // and an unknown name counts as 0.
  Expect({{"[VERSION];{version}", "7.107.10"},
          {"[DATE];\" \";[TIME]", "8-Sep-2005 9:5:7"},
          {"[FILE]", "A01.fcs"},
          {"[LinearityFactor]", "1.96"},
          {"F[[ExtRefMean]]*F[[DipToStdRatio]]", "50.13"},
          {"[RANGE0LEFT];[RANGE0RIGHT];[RANGE0NAME]", "1014Debris"},
          {"[RANGE1]", "Error"},
          {"[RANGE9NAME];[RANGE0left]", "RANGE9NAMERANGE0left"},
          {"[CF_TET_RANGE];[cf_tet_range]", "6.00cf_tet_range"},
          {"[$date]", "yesterday"},
          {"F[[Z_X]]*2;F[[unknown]]", "25.000.00"}});
}

TEST_F(EquationEvaluation, DescribesTheGates) {
  FcsBuilder fcs = FcsBuilder::ListMode({"FSC", "SSC", "DNA"});
  fcs.AddEvents({100, 100, 400}, 10).AddEvents({900, 900, 400}, 20);
  // Must be set before OpenDataFile, which runs it while the gates are being defined.
  data.dialogs.while_defining_gates = [this](CFMListMode&) {
    data.SetGate(1, 1, 0, {0, 0, 64, 64});
  };
  file.OpenDataFile(host.folder.Write("gated.fcs", fcs.Build()), kChannels);
  equations.Recalculate();
  // The gate takes in the 10 events at 100 but not the 20 at 900, hence 10 of 30 or 33.33 percent.
  Expect({{"[GATE1];\", \";[DV_GATE1_PERCENT]", "Off, 0.00"},
          {"[GATE2];\", \";[DV_GATE2_PERCENT]", "SSC vs. FSC, 33.33"},
          {"[FILE]", "gated.fcs"}});
}

TEST_F(EquationEvaluation, OutputIsBounded) {
  SetCounts({1});
  file.SetAnalysisKeyword("BIG", std::string(600'000, 'x'));
  // Together the two values come to 1.2 million characters. Exceeding the limit replaces the
  // output as a whole; it is not cut short.
  Expect({{"[BIG];[BIG]", kFails}});
}

// Meant for the sanitizers: whatever compiles must run, and a failure must be one of the two texts.
TEST_F(EquationEvaluation, RandomTextsDoNoHarm) {
  // Fitted first, so that random texts find components and counts to read.
  ASSERT_TRUE(FitStandardModel(1));
  const char* pieces[] = {"A[", "M[",    "U[", "E[", "S[",  "Y[5,",       "F[",    "D[0,1,",
                          "T[", "T[1]=", "P[", "N[", "H[]", "[X]",        "\"t\"", "(",
                          ")",  "]",     "]",  ",",  ",",   "*",          "/",     "+",
                          "-",  ";",     "0",  "5",  "2.5", "99999999999"};
  // A fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(1);
  int evaluated = 0;
  for (int run = 0; run < 20000; ++run) {
    std::string text;
    for (auto count = 1 + random() % 9; count > 0; --count) {
      text += pieces[random() % std::size(pieces)];
    }
    if (!equations.EvaluateText(text).starts_with("Error in ")) ++evaluated;
  }
  // Guards against a test that proves nothing because almost no text gets as far as being
  // evaluated.
  EXPECT_GT(evaluated, 1000);
}

}  // namespace
}  // namespace dravex
