/*
 * Pins down the text of a model's report: the display lines kept in its definition and the keyword
 * lines written to the caller's list. The tests call BuildReportEquations on a chosen layout of
 * cycles and compare the output as strings, without evaluating a formula. In terms such as A[5,0]
 * or m[5,0] the first number is a component id, so the expectations depend on the order in which
 * BuildStandardModel hands out ids: 0 debris, 1 aggregates, 2 and 3 standards, 4 apoptosis, then
 * G1, G2 and S of each cycle from 5 on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/definition/model.h"
#include "support/model_doubles.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsSupersetOf;

class ModelReportTest : public testing::Test {
 protected:
  const std::vector<std::string>& Lines() { return model_.definition().equations(); }

  // Declared before model_, so it is constructed first and outlives the model.
  TestHost host_;
  CModel model_;
  RecordedKeywords keywords_;
};

TEST_F(ModelReportTest, OneDiploidCycle) {
  BuildStandardModel(model_, {CycleAt(50)});
  // A mode that no version knows counts as none.
  ASSERT_TRUE(model_.BuildReportEquations(keywords_, {.ploidy_mode = PloidyMode{7}}));

  EXPECT_THAT(
      Lines(),
      ElementsAreArray({
          R"("File analyzed: ";[FILE])",
          R"("Date analyzed: ";[DATE])",
          R"("Model: ";[model])",
          R"("Analysis type: ";[ANALYSIS])",
          R"(" ")",
          R"("Ploidy Mode: ";[PloidyMode])",
          R"(T[0]=A[5,0]+A[6,0]+A[7,*];T[1]=T[0])",
          R"("Diploid: ";T[0]*100/T[1];" %")",
          R"("   Dip G1: ";A[5,0]*100/T[0];" % at ";m[5,0])",
          R"("   Dip G2: ";A[6,0]*100/T[0];" % at ";m[6,0])",
          R"("   Dip S: ";A[7,*]*100/T[0];" %   G2/G1: ";m[6,0]/m[5,0])",
          R"("   %CV: ";m[5,1]*100/m[5,0])",
          R"("")",
          R"("Total S-Phase: ";(A[7,*])*100/T[1];" %")",
          R"(T[2]=Y[0,M[5,0],H[]]+Y[1,M[5,0],H[]];"Total B.A.D.: ";T[2]*100/S[M[5,0],H[]];" %  ";[BAD_INFO])",
          R"("")",
          R"("Debris: ";A[0,0]*100/A[*,*];" %")",
          R"("Aggregates: ";A[1,*]*100/A[*,*];" %")",
          R"("Modeled events: ";p[0];A[*,*])",
          R"("All cycle events: ";p[0];T[1])",
          R"("Cycle events per channel: ";p[0];T[1]/(H[]-M[5,0]+1))",
          R"("RCS: ";[RCS])",
      }));

  // Only the part before the first '=' is kept. The empty name in the list comes from a line that
  // starts with '=', such as "=T[4]=..." in the next test, which sets a temporary without naming a
  // keyword. A line with no '=' is kept whole.
  std::vector<std::string> names;
  for (const std::string& line : keywords_.lines) names.push_back(line.substr(0, line.find('=')));
  EXPECT_THAT(names, ElementsAre("AllCycleEventsTemp", "TotalSTemp", "Dip", "Dip_Ploidy", "Dip_G1",
                                 "Dip_G1_Mean", "Dip_G2", "Dip_G2_Mean", "Dip_S", "Dip_G2G1Ratio",
                                 "Dip_CV", "", "Dip_BAD", "TotalAneuploidS", "TotalS",
                                 "TotalBADTemp", "TotalBAD", "Debris", "Aggregates",
                                 "ModeledEvents", "AllCycleEvents", "CycleEventsPerChannel", "RCS",
                                 "LinearityFactor", "<components>", "<user>"));
}

TEST_F(ModelReportTest, AneuploidCyclesStandardsAndApoptosis) {
  model_.SetNumberOfStandards(2, ApplySwitch::kNo);
  model_.SetApoptosis(true, ApplySwitch::kNo);
  // The ids go by cycle, not by ploidy: An0 gets 5 to 7, the diploid cycle 8 to 10 and An2 11 to
  // 13. So the DNA index of An2 is m[11,0]/m[8,0], and the aneuploid S total adds A[7,*] and
  // A[13,*] but leaves out A[10,*].
  BuildStandardModel(model_, {CycleAt(40, "An0", PloidyClass::kHypodiploid), CycleAt(50),
                              CycleAt(70, "An2", PloidyClass::kAneuploid)});
  model_.BuildReportEquations(keywords_, {.ploidy_mode = PloidyMode::kStandard2});

  EXPECT_THAT(
      Lines(),
      IsSupersetOf({
          R"("Diploid Reference at ";m[3,0]*F[[DipToStdRatio]])",
          R"("Aneuploid 2: ";T[2]*100/T[3];" %")",
          R"("   %CV: ";m[11,1]*100/m[11,0];"   DI: ";m[11,0]/m[8,0])",
          R"("   DI based on reference: ";m[8,0]/(m[3,0]*F[[DipToStdRatio]]))",
          R"("Total Aneuploid S-Phase: ";(A[7,*]+A[13,*])*100/(T[0]+T[2]);" %")",
          R"("Stnd 2: ";a[3,0]*100/(a[*,*]-a[0,*]);" %";" at ";M[3,0];"   DI: ";M[3,0]/M[8,0])",
          R"("   Dip G1 Ratio: ";M[8,0]/M[2,0];"   %CV: ";m[2,1]*100/m[2,0])",
          R"("Apoptosis: ";a[4,0]*100/(a[*,*]-a[0,*]);" %";"   Mean: ";M[4,0])",
      }));
  EXPECT_THAT(keywords_.lines, IsSupersetOf({
                                   R"(An0_Ploidy="Hypo-diploid")",
                                   "=T[4]=Y[0,M[11,0],M[12,0]]+Y[1,M[11,0],M[12,0]]",
                                   "TotalAneuploidFraction=(T[0]+T[2])*100/T[3]",
                                   "Stnd1_Mean=m[2,0]",
                               }));
}

// Every DNA index is a ratio to the diploid G1. With no such cycle there is no component to divide
// by, so the keywords hold the quoted text "n/a" instead of a formula.
TEST_F(ModelReportTest, NoDnaIndexWithoutADiploidCycle) {
  model_.SetNumberOfStandards(1, ApplySwitch::kNo);
  BuildStandardModel(model_, {CycleAt(70, "An0", PloidyClass::kAneuploid)});
  model_.BuildReportEquations(keywords_, {});
  EXPECT_THAT(keywords_.lines,
              IsSupersetOf({R"(An0_DI="n/a")", R"(Stnd1_DI="n/a")", R"(Stnd1_DipG1Ratio="n/a")"}));
}

TEST_F(ModelReportTest, BackgroundWindowDoesNotEndAtAG2ThatIsOffScale) {
  // With the linearity of 2.00, G2 lies near 240 for the first cycle and near 400 for the second,
  // beyond channel 255. The first window can therefore end at M[6,0], the second has to be written
  // as 2.00*M[8,0].
  BuildStandardModel(model_, {CycleAt(120), CycleAt(200, "An1", PloidyClass::kAneuploid)});
  // The position that a tied G2 was last given says nothing about where the fit will put it.
  DetailOf(model_, 9, kMeanDetail).final_value = 255;
  model_.BuildReportEquations(keywords_, {.shown_channels = ChannelSpan{0, 255}});

  EXPECT_THAT(keywords_.lines, Contains("Dip_BAD=T[3]*100/S[M[5,0],M[6,0]]"));
  EXPECT_THAT(keywords_.lines, Contains("An1_BAD=T[3]*100/S[M[8,0],2.00*M[8,0]]"));
}

TEST_F(ModelReportTest, OtherLayoutsKeepTheirLines) {
  // The list starts with an entry to show that a layout without standard cycles neither clears it
  // nor adds to it.
  keywords_.lines = {"Kept=1"};
  EXPECT_FALSE(model_.BuildReportEquations(keywords_, {}));
  EXPECT_EQ(Lines().size(), 7);
  EXPECT_THAT(keywords_.lines, ElementsAre("Kept=1"));
}

}  // namespace
}  // namespace dravex
