/*
 * Feeds lines of text to the equations and checks what they leave in the report blocks and in the
 * file's analysis keywords. Report lines come from the model definition and may pull in further
 * lines from files in the model folder. Keyword lines are added by name, by the user's list or by
 * the name of the model. Values pass between lines through the T[] temporaries and through
 * keywords already written, so the order in which lines run matters. Recalculate has to follow a
 * change before its results can be read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/text/numbers.h"
#include "support/equations_rig.h"
#include "support/stored_form.h"

namespace dravex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class EquationLines : public testing::Test, public EquationsRig {
 protected:
  // Names in include lines are resolved against this folder.
  EquationLines() { model.SetModelFolder(host.folder.path().string()); }

  // Replaces the model's report lines, then loads and runs them. Changing the definition alone
  // would leave the equations with the lines they had loaded before.
  void Show(const std::vector<std::string>& lines) {
    model.definition().RemoveAllEquations();
    for (const std::string& line : lines) model.definition().AddEquation(line);
    equations.LoadReportEquations();
    equations.Recalculate();
  }

  // Adds to the list only; AddUserKeywords must follow before the equation can produce a keyword.
  void AddUserEquation(const char* name, const char* text) {
    auto* equation = user_equations.AddChild(std::make_unique<CDVUserEquation>());
    equation->SetString(CDVUserEquation::kEquationName, name);
    equation->SetString(CDVUserEquation::kEquationText, text);
  }
};

TEST_F(EquationLines, IncludedLinesTakeThePlaceOfTheIncludeLine) {
  const std::string long_text(120, 'D');
  // Each kind of line end must separate lines, and the blank line that the doubled end makes must
  // add nothing to the report.
  for (const std::string end : {"\n", "\r", "\r\n"}) {
    host.folder.Write("sub/x.txt", "\"C\"" + end + end + '"' + long_text + '"');
    // A backslash serves as a folder separator, and text after the closing quote is ignored.
    Show({"\"A\"", "#include \"sub\\x.txt\" remark", "\"B\""});
    EXPECT_THAT(blocks[0].lines, ElementsAre("A", "C", long_text, "B"));
    EXPECT_EQ(blocks[0].lines_fitted, 4U);
  }
  EXPECT_THAT(host.prompts.shown, IsEmpty());
}

// A sparse file costs its maker no disk space, and must not cost the reader its memory.
TEST_F(EquationLines, OnlyRegularFilesOfEquationsAreIncluded) {
  // Opening a pipe for reading normally waits for a writer, and there is none, so an attempt to
  // read it like a file would hang the test.
  ASSERT_EQ(mkfifo((host.folder / "pipe").c_str(), 0600), 0);
  // The shift gives 107,374,182,400 bytes, which needs the 64-bit type. Only the few bytes written
  // hold data.
  std::filesystem::resize_file(host.folder.Write("huge.txt", "\"A\"\n"), std::uint64_t{100} << 30);
  // The empty name leaves just the folder itself, hence the last reason.
  const std::pair<std::string, std::string> cases[] = {{"x.txt", "No such file or directory"},
                                                       {"pipe", "Invalid argument"},
                                                       {"huge.txt", "File too large"},
                                                       {"", "Is a directory"}};
  for (const auto& [name, reason] : cases) {
    Show({"\"A\"", "#include \"" + name + '"', "\"B\""});
    const Path path = host.folder.path() / name;
    // Exactly one message is expected for each failure, and the lines around the failed include
    // still appear.
    EXPECT_THAT(host.prompts.TakeTexts(),
                ElementsAre(Format("Unable to open INCLUDE file %s/%s.\n%s: %s.",
                                   host.folder.path(), name, path, reason)));
    EXPECT_THAT(blocks[0].lines, ElementsAre("A", "B"));
  }
}

TEST_F(EquationLines, EachIncludeMovesOnToTheNextBlock) {
  host.folder.Write("x.txt", "");
  blocks.resize(2);
  // The first result goes to block 0, and the include moves output to block 1, where "2*" leaves
  // its error. The second include has no further block to move to, so output stays in the last
  // one. There the assignment adds an empty line.
  Show({"1", "#\"x.txt\"", "2*", "#\"x.txt\"", "T[0]=3"});
  EXPECT_THAT(blocks[0].lines, ElementsAre("1.00"));
  EXPECT_THAT(blocks[1].lines, ElementsAre("Error in compilation", ""));

  // Without any block the lines still run: the temporary holds 4 afterwards.
  blocks.clear();
  Show({"T[0]=4"});
  EXPECT_EQ(equations.EvaluateText("T[0]"), "4.00");
}

TEST_F(EquationLines, StoredForm) {
  const Bytes stored = Hex("01000000 0200 01'1' 01'2' 0200 0100 0000");
  EXPECT_EQ(Load(equations, stored), 0U);
  EXPECT_EQ(Store(equations), stored);

  EXPECT_THROW(Load(equations, Hex("02000000 0000 0000")), ArchiveError);
  EXPECT_THROW(Load(equations, Hex("01000000 0100 01'9' 0100")), ArchiveError);
  // A load that throws must leave the earlier lines untouched, so storing gives the same bytes as
  // before.
  EXPECT_EQ(Store(equations), stored);

  Load(equations, Hex("01000000 0200 01'1' 01'2' 0000"));
  equations.Recalculate();
  EXPECT_THAT(blocks[0].lines, ElementsAre("1.00", "2.00"));
}

TEST_F(EquationLines, KeywordLinesRunInOrder) {
  SetCounts({1});
  // Each step needs the one before: T[0] is 2, T[1] becomes 2 + 3 = 5, Sum writes 5.00, and Twice
  // reads that keyword back to give 10.00. A line without a name runs for its effect and writes no
  // keyword.
  equations.AddKeyword("", "T[0]=2");
  equations.AddKeyword("SumTemp", "T[1]=T[0]+3");
  equations.AddKeyword("Sum", "T[1]");
  // Compiles but fails when evaluated, while Braces below does not even compile. Either way the
  // error text becomes the keyword's value.
  equations.AddKeyword("Bad", "T[9]");
  AddUserEquation("Twice", "F[[Z_Sum]]*2");
  AddUserEquation("", "1");
  AddUserEquation("Braces", "1+F[{Z_Sum}]");
  equations.AddUserKeywords();
  equations.Recalculate();

  EXPECT_EQ(Keyword("Z_Sum"), "5.00");
  EXPECT_EQ(Keyword("Z_Bad"), "Error in evaluation");
  EXPECT_EQ(Keyword("USER_Twice"), "10.00");
  EXPECT_EQ(Keyword("USER_Braces"), "Error in compilation");
  for (const char* name : {" ", "Z_SumTemp", "USER_"}) EXPECT_EQ(Keyword(name), "(absent)");
  EXPECT_EQ(equations.GetKeywordEquation("Sum"), "T[1]");
  // Names are matched with case, and an unknown one gives empty text.
  EXPECT_EQ(equations.GetKeywordEquation("sum"), "");
}

TEST_F(EquationLines, ProgramKeywordsDescribeSettingsAndModel) {
  model.definition().RemoveAllComponents();
  host.profile.WriteString(kLoginSection, kUserNameKey, "ann");
  // The same 1.239 is used twice on purpose: this keyword cuts it to 1.23, while the S-phase
  // threshold further down is rounded to 1.24.
  peak_finder = {.is_default = false, .low_cv = 1.239};
  settings.SetInt("AutoDebris", 2);
  settings.SetInt("PloidyMode", 3);
  // A setting outside the list of choices must be reported as Unknown.
  settings.SetInt("SPhaseShape", -1);
  settings.SetDouble("SPhaseDIThreshold", 1.239);
  equations.Recalculate();
  const std::pair<const char*, const char*> expected[] = {
      {"BAD_INFO", " no debris no aggs"}, {"DV_USERLOGIN", "ann"},
      {"CF_PF_STATE", "User-defined"},    {"CF_PF_LOWCV", "1.23"},
      {"CF_SPHASE_DI_THRESHOLD", "1.24"}, {"CF_AUTODEBRIS", "Debris Off"},
      {"CF_SPHASE_SHAPE", "Unknown"},     {"CF_PLOIDY_MODE", "Based on standard 2"},
      {"CF_TET_RANGE", "6.00"},           {"CF_MOD_S_SHAPE", "Unknown"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(Keyword(name), value) << name;

  model.BuildDefaultComponents(*this, {});
  model.AddCycle(
      {.name = "Dip", .s_phase_shape = SPhaseShape::kTrapezoid, .s_phase_compartments = 3});
  // Only the name changes within the loop, so the index must come from the name and not from the
  // components. An empty name gives 0.
  const std::pair<const char*, const char*> ploidy_indexes[] = {{"1DA0n_DSD", "0"},
                                                                {"2DA0n_DSn_TSD", "1"},
                                                                {"2DA0n_DSD_HSD", "-1"},
                                                                {"2DA0n_DSD_ASD", "2"},
                                                                {"2", "2"},
                                                                {"Default", "0"},
                                                                {"", "0"}};
  for (const auto& [name, index] : ploidy_indexes) {
    model.SetName(name);
    equations.Recalculate();
    EXPECT_EQ(Keyword("DV_PLOIDYINDEX"), index) << name;
  }
  EXPECT_EQ(Keyword("BAD_INFO"), "");
  EXPECT_EQ(Keyword("CF_MOD_S_SHAPE"), "Trapezoid");
  EXPECT_EQ(Keyword("CF_MOD_S_COMPARTMENTS"), "3");
}

TEST_F(EquationLines, TemplateModelsGetTheFixedKeywords) {
  model.definition().RemoveAllComponents();
  // The id and the text around "Apoptosis" are unusual, so M[7,0] below shows that the component
  // is found in the model rather than assumed at a fixed id.
  model.definition().AddComponent({.id = 7, .name = "Other/Apoptosis peak"});
  equations.AddKeyword("Own", "1");
  // A name like this gets no fixed keywords, which leaves just the line added above.
  model.SetName("Test");
  equations.Recalculate();
  EXPECT_THAT(equations.keyword_lines(), ElementsAre("{Z_Own}{1}"));

  const struct {
    const char* model;
    std::size_t lines;
    const char* diploid_window;
    const char* total_window;
  } cases[] = {
      {"F_Test", 39, "M[1,0],M[2,0]", "M[1,0],M[2,0]"},
      {"P_TET_AN2", 42, "M[1,0],2*M[1,0]", "M[1,0],M[5,0]"},
      {"F_AN1", 42, "M[1,0],M[2,0]", "M[1,0],M[5,0]"},
      {"F_AN2", 44, "M[1,0],M[2,0]", "M[1,0],M[11,0]"},
  };
  for (const auto& c : cases) {
    // The name decides which lines are added, so it is set before Show runs them. The exact counts
    // also prove that lines of the previous model do not pile up.
    model.SetName(c.model);
    // The report lines run ahead of the keyword lines, which then find these values: 30 out of 40
    // gives the 75.00 expected below.
    Show({"T[0]=30;T[1]=10;T[2]=0;T[3]=40"});
    EXPECT_EQ(equations.keyword_lines().size(), c.lines) << c.model;
    EXPECT_EQ(equations.GetKeywordEquation("DIPBAD"), Format("T[9]*100/S[%s]", c.diploid_window));
    EXPECT_EQ(equations.GetKeywordEquation("SDEBRIS"), Format("T[9]*100/S[%s]", c.total_window));
    EXPECT_EQ(equations.GetKeywordEquation("APOPMEAN"), "M[7,0]");
    EXPECT_EQ(Keyword("Z_DIPLOID"), "75.00");
    for (const auto& keyword : file.analysis_keywords()) {
      EXPECT_FALSE(keyword.value.starts_with("Error")) << keyword.key;
    }
  }
}

}  // namespace
}  // namespace dravex
