/*
 * Drives the full model editor through scripted dialogs and looks at the model afterwards. Scripts
 * are queued before the dialog they answer opens: EditFullModel opens the root list, whose script
 * may queue another list and press Edit to reach it, and a member of that list opens a page.
 * Changes are made in a tree of editable objects and reach the model only when the root list is
 * confirmed. Opening a file replaces that tree, so file tests go through the same path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

#include "model/editing/model_editors.h"
#include "model/editing/smart_model_component.h"
#include "model/editing/smart_model_definition.h"
#include "model/editing/smart_model_range.h"
#include "support/model_doubles.h"
#include "support/scripted_editor.h"
#include "support/stored_form.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Command = CSmartListDlg::Command;
using ListScript = std::function<void(CSmartListDlg&)>;

// Returns void because ASSERT_GE needs it. A missing item ends only this function, so the command
// is not run but the calling test goes on.
void Press(CSmartListDlg& dialog, Command command, std::string_view item) {
  const int row = dialog.list().FindItem(item);
  ASSERT_GE(row, 0) << item;
  dialog.list().SelectItem(row);
  dialog.Execute(command);
}

class FullModelEditorTest : public testing::Test {
 protected:
  // The report is built here so that the model has equations and the keyword list is filled before
  // an edit; some tests check that one follows the edit while the other stays.
  FullModelEditorTest() {
    FixedPeaks peaks;
    peaks.peaks = {{50, 5}, {100, 9}};
    BuildStandardModel(model_, {CycleAt(50)}, peaks);
    model_.BuildReportEquations(keywords_, {});
  }

  // The next list that opens gets the script, and then OK.
  void OnList(ListScript script) {
    // The script is moved into the closure because it runs later, when the dialog opens. Returning
    // true stands for OK; a test that wants to cancel queues its own function.
    editor_.OnList([script = std::move(script)](CSmartListDlg& dialog) {
      script(dialog);
      return true;
    });
  }

  FullModelEdit Edit(ListScript script) {
    OnList(std::move(script));
    return EditFullModel(model_, editor_, keywords_, {});
  }

  FullModelEdit EditList(std::string_view container, const ListScript& script) {
    // The inner script is queued from within the root's script, just before the press that opens
    // the inner list. Queued earlier, it would be in line ahead of the root's own. Capturing by
    // reference works because Edit runs everything before it returns.
    return Edit([&](CSmartListDlg& root) {
      OnList(script);
      Press(root, Command::kEdit, container);
    });
  }

  void EditMember(std::string_view container, std::string_view name,
                  std::function<void(PageUser&)> script) {
    // The page script can be queued ahead of both lists, since pages and lists are answered
    // separately.
    editor_.OnPage(std::move(script));
    EditList(container, [name](CSmartListDlg& list) { Press(list, Command::kEdit, name); });
  }

  FullModelEdit UseFile(Command command, const Path& file) {
    // Answers the file prompt that Open or Save is about to show, so it has to be in place before
    // the command runs.
    host_.prompts.files.emplace_back(file);
    return Edit([command](CSmartListDlg& root) { root.Execute(command); });
  }

  // A file of another model, after `change` had its way with the tree.
  Path FileOf(const CModel& model, const std::function<void(CSmartModelDefinition&)>& change = {}) {
    // Only the definition goes into the tree, so settings that belong to the model itself are not
    // in the file.
    CSmartModelDefinition tree("Other");
    tree.LoadFromModel(model.definition());
    if (change) change(tree);
    Path file = host_.folder / "Other.dvm";
    EXPECT_TRUE(tree.WriteToFile(file));
    return file;
  }

  CComponent& Component(int id) { return *model_.definition().FindComponent(id); }

  std::vector<int> FittedIds() {
    // The active flags are brought up to date first; otherwise they would still describe the model
    // before the edit.
    model_.UpdateActiveStates();
    std::vector<int> ids;
    for (const auto& component : model_.definition().components()) {
      if (component->active) ids.push_back(component->id);
    }
    return ids;
  }

  TestHost host_;
  CModel model_;
  RecordedKeywords keywords_;
  ScriptedEditor editor_;
};

TEST_F(FullModelEditorTest, ModelComesBackFromItsFileAndTakesItsName) {
  const Bytes before = Store(model_.definition());
  EXPECT_EQ(UseFile(Command::kSave, host_.folder / "Mine.dvm"), FullModelEdit::kConfirmed);
  EXPECT_EQ(Store(model_.definition()), before);

  // Clears the model and its folder, so the matching bytes, name and folder can only come from the
  // opened file.
  model_.ResetToDefaults();
  model_.SetModelFolder("");
  UseFile(Command::kOpen, host_.folder / "Mine.dvm");
  EXPECT_EQ(Store(model_.definition()), before);
  EXPECT_EQ(model_.GetName(), "Mine.dvm");
  // Appending an empty path adds a trailing separator, which is how the model keeps its folder.
  EXPECT_EQ(Path(model_.GetModelFolder()), host_.folder.path() / "");
}

TEST_F(FullModelEditorTest, CancellingDropsWhatTheListsConfirmed) {
  const Bytes before = Store(model_);
  editor_.OnList([this](CSmartListDlg& root) {
    // The inner list is confirmed with OK and only the root list is cancelled. The deletion has by
    // then reached the tree but not the model.
    OnList([](CSmartListDlg& list) { Press(list, Command::kDelete, "Dip S"); });
    Press(root, Command::kEdit, "Components");
    return false;
  });
  EXPECT_EQ(EditFullModel(model_, editor_, keywords_, {}), FullModelEdit::kCancelled);
  EXPECT_EQ(Store(model_), before);
}

TEST_F(FullModelEditorTest, CopyGetsAFreeNameAndIdAndTheDetails) {
  EditList("Components", [](CSmartListDlg& list) { Press(list, Command::kCopy, "Dip G1"); });
  // "Dip G2" is taken, so the copy of "Dip G1" counts on to "Dip G3". Ids 0 to 7 are in use, which
  // makes 8 the next one.
  EXPECT_EQ(Component(8).name, "Dip G3");
  EXPECT_EQ(static_cast<DetailFields&>(DetailOf(model_, 8, kSdDetail)),
            DetailOf(model_, 5, kSdDetail));

  EditList("Components", [](CSmartListDlg& list) {
    // Selects every row at once. The one that may not be deleted is reported and stays, while the
    // rest still go.
    std::vector<int> all(list.list().GetItemCount());
    std::iota(all.begin(), all.end(), 0);
    list.list().SetSelection(all);
    list.Execute(Command::kDelete);
    EXPECT_EQ(list.GetCountText(), "1 item");
  });
  EXPECT_THAT(host_.prompts.TakeTexts(), ElementsAre(HasSubstr("List item 1 is not deletable.")));
}

TEST_F(FullModelEditorTest, DeletingAnUnusedRangeChangesNothingInTheFit) {
  const std::vector<int> fitted = FittedIds();
  // The standards are switched off, so their range is unused. The round trip through a file checks
  // that the components behind it still find their own ranges although the list has become
  // shorter.
  EditList("Ranges", [](CSmartListDlg& list) { Press(list, Command::kDelete, "Stnd1"); });
  UseFile(Command::kSave, host_.folder / "Mine.dvm");
  UseFile(Command::kOpen, host_.folder / "Mine.dvm");

  EXPECT_EQ(model_.definition().GetRange(Component(5).range_id)->name, "Dip G1");
  EXPECT_EQ(Component(kFirstStandardId).range_id, kNoRange);
  EXPECT_EQ(FittedIds(), fitted);

  // G2 is tied to G1 and needs no range for an estimate, so losing it leaves G2 in the fit.
  EditList("Ranges", [](CSmartListDlg& list) { Press(list, Command::kDelete, "Dip G2"); });
  EXPECT_EQ(Component(6).range_id, kNoRange);
  EXPECT_EQ(FittedIds(), fitted);
}

TEST_F(FullModelEditorTest, DeletedControllerIsReplacedOnlyByTheUser) {
  EditList("Components", [](CSmartListDlg& list) { Press(list, Command::kDelete, "Dip G2"); });
  // Opening the page and selecting the detail must not quietly pick another controller: the tie
  // still names the deleted id 6, and S stays out of the fit.
  EditMember("Components", "Dip S", [](PageUser& page) { page.SelectNode("Upper Bnd"); });
  EXPECT_EQ(DetailOf(model_, 7, kUpperBoundDetail).depend_component_id, 6);
  EXPECT_THAT(FittedIds(), ElementsAre(0, 1, 5));

  EditMember("Components", "Dip S", [](PageUser& page) {
    // Both ends of the tie have to be changed. A single detail that still depends on the missing
    // component would keep S inactive.
    for (const char* detail : {"Upper Bnd", "Upper SD"}) {
      page.SelectNode(detail);
      page.Choose("Controlling component", "Dip G1");
    }
  });
  EXPECT_THAT(FittedIds(), ElementsAre(0, 1, 5, 7));
}

TEST_F(FullModelEditorTest, VisitingADetailKeepsItsDecimals) {
  CDetail& mean = DetailOf(model_, 6, kMeanDetail);
  // Three decimals are more than a field with two could give back, so a value written back from
  // its text merely because the node was visited would come out changed.
  mean.multiply = 1.975;
  mean.add = 0.005;
  mean.estimated_value = 12.345;
  EditMember("Components", "Dip G2", [](PageUser& page) {
    page.SelectNode("Mean");
    page.SelectNode("SD");
    page.Type("Multiplicative factor", "1.5");
  });

  // Looked up again, since the reference taken above belongs to the details as they were before
  // the edit.
  const CDetail& visited = DetailOf(model_, 6, kMeanDetail);
  EXPECT_EQ(visited.multiply, 1.975);
  EXPECT_EQ(visited.add, 0.005);
  EXPECT_EQ(visited.final_value, 12.345);
  EXPECT_EQ(DetailOf(model_, 6, kSdDetail).multiply, 1.5);
}

TEST_F(FullModelEditorTest, DetailsFollowTheTypeWhileTheDialogIsOpen) {
  EditMember("Components", "Dip S", [](PageUser& page) {
    // The change from S phase to Gaussian takes effect at once: two of the four details vanish
    // from the open page, and selecting one of them throws. The first keeps its value of 50 and is
    // renamed from a bound to "Mean".
    page.Choose("Type", "Gaussian");
    page.SelectNode("SD");
    EXPECT_THROW(page.SelectNode("Upper Bnd"), std::invalid_argument);
  });
  EXPECT_EQ(Component(7).GetDetailCount(), 2);
  EXPECT_EQ(DetailOf(model_, 7, kMeanDetail).name, "Mean");
  EXPECT_EQ(DetailOf(model_, 7, kMeanDetail).final_value, 50.0);
}

TEST_F(FullModelEditorTest, GenerationFlagsChangeOnlyThroughTheirRows) {
  // Going from no compartments to one is a change that could reset the flags as a side effect;
  // both have to stay on. The second edit then clears one flag and changes the range without
  // touching the other flag.
  Component(2).num_compartments = 0;
  EditMember("Components", "Standard 1",
             [](PageUser& page) { page.Choose("Number of compartments", "1"); });
  EXPECT_TRUE(Component(2).generate_debris && Component(2).generate_aggs);

  EditMember("Components", "Standard 1", [](PageUser& page) {
    page.Check("Generate Debris", false);
    page.Choose("Associated range", "Apop");
  });
  EXPECT_TRUE(!Component(2).generate_debris && Component(2).generate_aggs);
  EXPECT_EQ(Component(2).range_id, 3);
}

TEST_F(FullModelEditorTest, RangeIsEditedWithinItsLimits) {
  EditMember("Ranges", "Dip G1", [](PageUser& page) {
    page.Type("Label", "Main");
    page.Type("X Position", "2000");
    page.Type("X Width", "12");
    page.Choose("Type of estimate", "Debris");
    // The position of 2000 is out of bounds, so the first OK is refused and the field brought back
    // to 1023. The closing OK then accepts the page with the other entries intact.
    EXPECT_FALSE(page.Ok());
  });
  EXPECT_EQ(static_cast<RangeFields&>(*model_.definition().GetRange(4)),
            (RangeFields{4, true, "Main", 1023, 70, 12, TypeOfEstimate::kDebris, 0x0000FA}));
}

TEST_F(FullModelEditorTest, OpenedFileReplacesEverything) {
  CModel three_components;
  UseFile(Command::kOpen, FileOf(three_components, [](CSmartModelDefinition& tree) {
            // The property is taken out of the file altogether. It has to read as 0.0 and not keep
            // a value from the model that was open before.
            tree.components().GetChildAs<CSmartObject>(0)->GetChildAt(kSdDetail)->Remove(
                "EstimatedValue");
          }));
  EXPECT_EQ(model_.definition().GetComponentCount(), 3);
  EXPECT_EQ(Component(1).range_id, 2);
  EXPECT_EQ(Component(0).GetDetailCount(), 2);
  EXPECT_EQ(DetailOf(model_, 0, kSdDetail).estimated_value, 0.0);
  EXPECT_EQ(model_.definition().equations(), three_components.definition().equations());
}

TEST_F(FullModelEditorTest, KeywordsFollowOtherCyclesAndReportLinesStay) {
  CModel other;
  // The new cycle comes first and takes ids 5 to 7, which moves the diploid G1 from 5 to 8.
  // Keywords that still said m[5,0] would report the wrong peak, so they are rebuilt, while the
  // report lines are taken from the file as they are.
  BuildStandardModel(other, {CycleAt(40, "An0", PloidyClass::kAneuploid), CycleAt(50)});
  other.definition().AddEquation(R"("Mine")");

  EXPECT_EQ(UseFile(Command::kOpen, FileOf(other)), FullModelEdit::kConfirmedWithNewKeywords);
  EXPECT_THAT(keywords_.lines, Contains("Dip_G1_Mean=m[8,0]"));
  EXPECT_THAT(keywords_.lines, Contains("An0_DI=m[5,0]/m[8,0]"));
  EXPECT_THAT(model_.definition().equations(), ElementsAre(R"("Mine")"));

  // The keyword follows the new name, with the space turned into an underscore, but the ploidy
  // class does not depend on the name.
  EditMember("Components", "An0 G1", [](PageUser& page) { page.Type("Name", "Tumor G1"); });
  EXPECT_THAT(keywords_.lines, Contains("Tumor_G1_Mean=m[5,0]"));
  EXPECT_EQ(model_.definition().GetPloidyClass(0), PloidyClass::kAneuploid);
}

TEST_F(FullModelEditorTest, MalformedFilesAreRefused) {
  // Each entry spoils one property of an otherwise valid tree: the number, order or kind of its
  // children, a structural flag, or a number out of range. INT32_MAX as an id would leave no
  // higher id for a copy.
  const std::function<void(CSmartModelDefinition&)> damages[] = {
      [](auto& tree) { tree.RemoveChildAt(1); },
      [](auto& tree) { tree.MoveChild(0, 2); },
      [](auto& tree) { tree.components().AddChild(std::make_unique<CSmartModelRange>()); },
      [](auto& tree) { tree.ranges().SetFlag(property::kReplaceChildren, false); },
      [](auto& tree) { tree.components().GetChildAt(0)->SetInt("ComponentId", INT32_MAX); },
      [](auto& tree) { tree.components().GetChildAt(0)->SetInt("NumCompartments", -3); },
      [](CSmartModelDefinition& tree) {
        tree.components().GetChildAs<CSmartObject>(0)->AddChild(std::make_unique<CDumbObject>());
      },
  };
  const Bytes before = Store(model_.definition());
  for (const auto& damage : damages) {
    UseFile(Command::kOpen, FileOf(CModel(), damage));
    EXPECT_THAT(host_.prompts.TakeTexts(), ElementsAre(HasSubstr("Reading has been cancelled")));
    // Reading must be complete before anything is replaced, so a refusal at any point leaves the
    // definition byte for byte as it was.
    EXPECT_EQ(Store(model_.definition()), before);
  }
}

TEST_F(FullModelEditorTest, EditingTheEquationsKeepsTheFit) {
  Component(5).SetCoefficient(0, 1234.0);
  Component(5).CreateModData(40, 60);
  std::vector<std::string> lines = model_.definition().equations();
  lines[0] = R"("Sample: ";[FILE])";
  lines.emplace_back(R"("Equation: ";[FILE])");

  // Pages are answered in the order queued: the first belongs to Add and leaves the new line at
  // its default text, the second belongs to Edit and types over the first line.
  editor_.OnPage([](PageUser&) {});
  editor_.OnPage([&](PageUser& page) { page.Type("Equation", lines[0]); });
  OnList([](CSmartListDlg& list) {
    list.Execute(Command::kAdd);
    Press(list, Command::kEdit, R"("File analyzed: ";[FILE])");
  });
  EXPECT_TRUE(EditModelEquations(model_, editor_));

  EXPECT_EQ(editor_.titles.front(), "Edit Equations");
  EXPECT_EQ(model_.definition().equations(), lines);
  // A changed equation does not invalidate the results, so the coefficient and the curve set above
  // have to survive the edit.
  EXPECT_EQ(Component(5).GetCoefficient(0), 1234.0);
  EXPECT_NE(Component(5).GetModData(), nullptr);
  EXPECT_THAT(editor_.errors, IsEmpty());
}

}  // namespace
}  // namespace dravex
