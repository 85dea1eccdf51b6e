/*
 * Checks how a file's keywords are sorted into a tree of named groups, how single keywords are
 * edited, and how user equations get from the settings into that tree. Contents flattens a group
 * into "name=value" texts, which lets the tests check order and values together. A user equation
 * is edited in one list, saved, loaded into the rig's own list and evaluated by a fit. The tree
 * shows the result only once it is refreshed from the file, so these steps must keep that order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "equations/keywords/results_tree.h"
#include "platform/text/numbers.h"
#include "support/equations_rig.h"
#include "support/scripted_editor.h"
#include "support/stored_form.h"

namespace dravex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The group must exist, since the result of the lookup is dereferenced. Children keep their order
// in the tree.
std::vector<std::string> Contents(const CKwTreeList& results, std::string_view group) {
  std::vector<std::string> contents;
  for (const CKWValue* keyword :
       dynamic_cast<CKwTreeList&>(*results.FindChildByName(group)).GetChildren<CKWValue>()) {
    contents.push_back(keyword->GetName() + "=" + keyword->GetValueText());
  }
  return contents;
}

TEST(ResultsTree, SortsKeywordsIntoGroupsByPrefix) {
  const auto results = CreateResultsTree();
  CFM file;
  // The prefix counts only for analysis keywords: this one was set on the file itself and stays
  // among the file keywords. BAD_INFO has none of the known prefixes and joins them there.
  file.SetKeyword("Z_TEXT", "1");
  file.SetKeyword("FILE KEYWORDS", "2");
  for (const char* name : {"Z_RCS", "CF_A", "C_A", "DV_A", "USER_A", "BAD_INFO"}) {
    file.SetAnalysisKeyword(name, "3");
  }
  // Differs from Z_RCS only in case, and the group must end up with one entry, under the first
  // spelling and with the later value.
  file.SetAnalysisKeyword("Z_rcs", "4");
  RefreshResultsTree(*results, file);

  EXPECT_THAT(Contents(*results, "File keywords"),
              ElementsAre("Z_TEXT=1", "FILE KEYWORDS=2", "BAD_INFO=3"));
  EXPECT_THAT(Contents(*results, "Analysis keywords"), ElementsAre("Z_RCS=4"));
  EXPECT_THAT(Contents(*results, "Configuration keywords"), ElementsAre("CF_A=3"));
  EXPECT_THAT(Contents(*results, "Model Component keywords"), ElementsAre("C_A=3"));
  EXPECT_THAT(Contents(*results, "Internal keywords"), ElementsAre("DV_A=3"));

  CKwTreeList copy;
  Bytes stored = Store(*results);
  EXPECT_EQ(Load(copy, stored), 0U);
  EXPECT_THAT(Contents(copy, "User Equation keywords"), ElementsAre("USER_A=3"));
  stored[stored.size() - 4] = 1;
  EXPECT_THROW(Load(copy, stored), ArchiveError);

  // A refresh has to drop entries that the file no longer has, yet keep the empty group, or
  // Contents would find nothing to read.
  file.RemoveAllKeywords();
  RefreshResultsTree(*results, file);
  EXPECT_THAT(Contents(*results, "Analysis keywords"), IsEmpty());
}

TEST(ResultsTree, OnlyValidationKeywordsHaveOptions) {
  const TestHost host;
  ScriptedEditor editor;
  CKWValue keyword("$CYT", "old");
  editor.OnPage([](PageUser& page) {
    EXPECT_THAT(page.Captions(), ElementsAre("Keyword", "Value"));
    page.Type("Keyword", "$SYS");
    page.Type("Value", "new");
  });
  EXPECT_TRUE(keyword.Edit(editor));
  EXPECT_EQ(keyword.GetName() + keyword.GetValueText(), "$SYSnew");

  // The flag alone adds the options to the page; before it is set, the page has just the two
  // captions checked above.
  keyword.SetFlag(CKWValue::kIsValidationKeyword, true);
  editor.OnPage([](PageUser& page) { page.Check("Partial match"); });
  EXPECT_TRUE(keyword.Edit(editor));
  EXPECT_TRUE(keyword.GetFlagProperty(CKWValue::kPartialMatch));
  EXPECT_FALSE(keyword.GetFlagProperty(CKWValue::kIsRequired));
}

TEST(ResultsTree, AKeywordListIsDescribedByItsLinkedObject) {
  CDumbObject sample("Sample", "first");
  CSmartObject owner("Owner");
  auto list = std::make_unique<CAllKwValues>();
  // The link is made before the list moves into its owner. The sample is declared before the owner
  // and so is destroyed after it, which keeps the reference valid throughout.
  list->SetLink(sample, LinkType::kReference);
  const CAllKwValues* added = owner.AddChild(std::move(list));
  sample.SetString(property::kDescription, "second");
  sample.Notify(NOTIFY_CHANGED, CHANGE_DESCRIPTION);
  EXPECT_EQ(added->GetDescription(), "Sample: second");
}

class UserEquations : public testing::Test, public EquationsRig {};

TEST_F(UserEquations, ACopySurvivesARestartAndBecomesAKeyword) {
  CDVAllUserEquations edited("User Equations");
  ASSERT_TRUE(edited.LoadSettings());
  ASSERT_EQ(edited.GetChildCount(), 1);

  ScriptedEditor editor;
  editor.OnList([](CSmartListDlg& dialog) {
    dialog.list().SelectItem(0);
    dialog.Execute(CSmartListDlg::Command::kCopy);
    // Editing right after copying acts on the copy, so the original at index 0 keeps its name and
    // text.
    dialog.Execute(CSmartListDlg::Command::kEdit);
    return true;
  });
  editor.OnPage([](PageUser& page) {
    page.Type("Equation name", "GF");
    page.Type("Equation", "A[5,0]*100/A[*,*]");
  });
  ASSERT_TRUE(edited.Edit(editor));
  ASSERT_EQ(edited.GetChildCount(), 2);
  ASSERT_TRUE(edited.SaveSettings());

  ASSERT_TRUE(user_equations.LoadSettings());
  ASSERT_TRUE(FitStandardModel(1));
  const auto results = CreateResultsTree();
  RefreshResultsTree(*results, file);
  const std::string value = equations.EvaluateText("A[5,0]*100/A[*,*]");
  // Two evaluations that failed alike would also be equal, so this first demands a real figure.
  EXPECT_GT(StrToDouble(value), 10.0);
  EXPECT_THAT(Contents(*results, "User Equation keywords"), ElementsAre("USER_GF=" + value));

  // Fewer equations are saved than before. Loading must then give just the one left, with nothing
  // remaining from the earlier save or in the list that is loaded into.
  edited.RemoveChildAt(0);
  ASSERT_TRUE(edited.SaveSettings());
  ASSERT_TRUE(user_equations.LoadSettings());
  ASSERT_EQ(user_equations.GetChildCount(), 1);
  EXPECT_EQ(user_equations.GetChildAs<CDVUserEquation>(0)->GetEquationName(), "GF");
}

TEST_F(UserEquations, AHugeCountIsLimited) {
  // Two billion still fits in a 32-bit int, so only the limit on the count keeps the list small.
  host.profile.WriteInt("User Equations", "NumUserEquations", 2'000'000'000);
  ASSERT_TRUE(user_equations.LoadSettings());
  EXPECT_EQ(user_equations.GetChildCount(), CDVAllUserEquations::kMaxEquations);
}

}  // namespace
}  // namespace dravex
