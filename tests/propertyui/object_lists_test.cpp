/*
 * Checks the lists and trees that show an object's children, and the dialog that edits them. Tests
 * act on a list directly, or queue a script on the editor that runs when the dialog opens; they
 * then compare the rows with the children of the underlying object. Rows and children can differ
 * in order and number, because a list may be sorted and leaves out hidden children, so much of the
 * checking is about acting on the right child.
 */
#include <gmock/gmock.h>

#include "objectmodel/tree/brilliant_object.h"
#include "propertyui/lists/object_display.h"
#include "propertyui/lists/smart_object_collector.h"
#include "propertyui/sample_objects.h"
#include "support/scripted_editor.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using testing::ElementsAre;
using Command = CSmartListDlg::Command;

class ObjectListsTest : public testing::Test {
 protected:
  CSmartObject& AddContainer(CSmartObject& owner, std::string_view name) {
    return *owner.AddChild(std::make_unique<CSmartObject>(name));
  }

  TestHost host_;
  ScriptedEditor editor_;
  CRootBrilliant root_;
  // This initializer adds a child to root_, so root_ has to stay declared above it.
  CSmartObject& items_ = AddContainer(root_, "Items");
};

TEST_F(ObjectListsTest, LeadingNumbersSortFirstWhateverTheOrderOfTheChildren) {
  AddLeaves(items_, {"b", "#a", "10 x", "A", "2 y", "99999999999"});
  CSmartListCtrl list({.sortable = true});
  list.Show(&items_);
  // Leading numbers compare by value, so 2 comes before 10, and 99999999999 keeps its place
  // although it does not fit in 32 bits. Names without a number follow, whatever their first
  // character.
  EXPECT_THAT(Labels(list), ElementsAre("2 y", "10 x", "99999999999", "#a", "A", "b"));
}

TEST_F(ObjectListsTest, NumbersSortByValueAndTheSelectionFollowsItsRow) {
  AddLeaves(items_, {"a", "b", "c"});
  // The extreme integers are ordinary values here: "c" sorts first and "a" second. "b" has no "N"
  // and comes after even the largest value.
  items_.GetChildAt(0)->SetInt("N", kNoIntMaximum);
  items_.GetChildAt(2)->SetInt("N", kNoIntMinimum);
  items_.ClearColumns();
  items_.AddColumn("Name");
  items_.AddColumn("N");
  CSmartListCtrl list({.sortable = true});
  list.Show(&items_);
  list.SelectItem(0);
  list.SortByColumn(1);
  EXPECT_THAT(Labels(list), ElementsAre("c", "a", "b"));
  // "a" was selected in row 0 and is now in row 1, so the selection went with the object and not
  // with the row number.
  EXPECT_EQ(list.GetLabel(list.current_row()), "a");
}

TEST_F(ObjectListsTest, DeletingTakesTheRowsOwnChildInASortedAndFilteredList) {
  AddLeaves(items_, {"d", "hidden", "c", "b", "a"});
  items_.FindChildByName("hidden")->SetFlag(property::kSearchMode, false);
  items_.FindChildByName("c")->SetFlag(property::kUserDeletable, false);
  CSmartListCtrl list({.sortable = true});
  list.Show(&items_);
  // The rows are a, b, c, d, while the children are d, hidden, c, b, a. A row number used as a
  // child index would therefore hit the wrong object.
  list.SetSelection({0, 1, 2, 3});
  list.DeleteSelected();
  EXPECT_THAT(ChildNames(items_), ElementsAre("hidden", "c", "a"));
  // The refusals come from the last row up: item 3 is "c", item 1 is "a". Going upwards keeps the
  // numbers of the rows still to be handled valid after each deletion.
  EXPECT_THAT(host_.prompts.TakeTexts(),
              ElementsAre("List item 3 is not deletable.\n", "List item 1 is not deletable.\n"));
}

TEST_F(ObjectListsTest, MovingPassesHiddenChildren) {
  AddLeaves(items_, {"a", "hidden", "b"});
  items_.GetChildAt(1)->SetFlag(property::kSearchMode, false);
  CSmartListCtrl list({});
  list.Show(&items_);
  // "b" is row 1 but child 2. It goes in directly before "a", the row above, and passes the hidden
  // child on the way; a swap of the two would have left b, hidden, a. The second call finds the
  // row at the top and changes nothing.
  list.MoveItemUp(1);
  list.MoveItemUp(0);
  EXPECT_THAT(ChildNames(items_), ElementsAre("b", "a", "hidden"));
  EXPECT_EQ(list.current_row(), 0);
}

TEST_F(ObjectListsTest, AChildMayRefuseANewName) {
  Branch branch("Branch", 1);
  CSmartListCtrl list({});
  list.Show(&branch);
  // The three names are tried in turn on the same row. The last two are refused, so both the
  // object and its label keep the first.
  for (const char* name : {"Accepted", "Refused", ""}) list.EditLabel(0, name);
  EXPECT_THAT(ChildNames(branch), ElementsAre("Accepted"));
  EXPECT_THAT(Labels(list), ElementsAre("Accepted"));
}

TEST_F(ObjectListsTest, AnImageBeyondTheStripGivesThatOfALeafOrAContainer) {
  CDumbObject leaf;
  // An index off either end of the strip falls back to image 1 for a leaf and image 0 for a
  // container.
  EXPECT_EQ(ObjectIcon(leaf, 99), ObjectIcon(leaf, 1));
  EXPECT_EQ(ObjectIcon(items_, -3), ObjectIcon(items_, 0));
}

TEST_F(ObjectListsTest, CommandsChangeTheObjectAtOnceWhileProcessesPause) {
  Branch branch("Branch", 1);
  editor_.OnPage([](PageUser& page) { page.Type("Level", "4"); });
  editor_.OnList([&](CSmartListDlg& dialog) {
    EXPECT_TRUE(root_.IsPaused());
    EXPECT_EQ(dialog.GetCountText(), "1 item");
    EXPECT_FALSE(dialog.IsEnabled(Command::kCopy));
    dialog.Execute(Command::kAdd);
    dialog.Execute(Command::kCopy);
    dialog.Execute(Command::kCopy);
    // One child at the start, one added and two copied make four; the deletion below leaves three.
    EXPECT_EQ(dialog.GetCountText(), "4 items");
    dialog.Execute(Command::kDelete);
    EXPECT_EQ(dialog.list().current_row(), 2);
    dialog.list().SelectItem(0);
    EXPECT_FALSE(dialog.IsEnabled(Command::kDelete));
    dialog.description_text = "Dropped";
    return false;
  });
  // The script returned false, so the dialog is cancelled. That drops the description, but the
  // commands had already changed the children and are not undone.
  EXPECT_FALSE(editor_.ShowChildren(branch, {.buttons = list_button::kAdd | list_button::kCopy}));
  ASSERT_EQ(branch.GetChildCount(), 3);
  EXPECT_EQ(branch.GetChildAt(2)->GetIntProperty("Level"), 4);
  EXPECT_EQ(branch.GetDescription(), "");
  EXPECT_FALSE(root_.IsPaused());
}

TEST_F(ObjectListsTest, SourceRowsAreAddedAndReplacedAsStandIns) {
  CSmartObject& source = AddContainer(root_, "Source");
  AddLeaves(source, {"a", "b"});
  editor_.OnList([](CSmartListDlg& dialog) {
    EXPECT_FALSE(dialog.IsEnabled(Command::kAdd));
    dialog.source_list()->SelectItem(0);
    dialog.Execute(Command::kAdd);
    dialog.source_list()->SelectItem(1);
    EXPECT_TRUE(dialog.IsEnabled(Command::kReplace));
    dialog.Execute(Command::kReplace);
    dialog.description_text = "Kept";
    return true;
  });
  CSmartListDlg dialog(editor_, items_);
  dialog.SetTree({.object = &source});
  ASSERT_TRUE(dialog.DoModal());

  source.RemoveChildAt(0);
  ASSERT_THAT(ChildNames(items_), ElementsAre("b"));
  EXPECT_EQ(&items_.GetChildAt(0)->FindLinkRoot(), source.GetChildAt(0));
  EXPECT_EQ(items_.GetDescription(), "Kept");
}

TEST_F(ObjectListsTest, AGroupFromTheTreeAddsItsMembersOfTheClass) {
  CSmartObject& results = AddContainer(root_, "Results");
  CSmartObject& group = AddContainer(results, "Group");
  AddLeaves(AddContainer(results, "Without members"), {"x"});
  AddLeaves(group, {"other"});
  group.AddChild(std::make_unique<Branch>("Member", 1));

  CSmartObject listing;
  CSmartTreeCtrl tree({});
  // The listing is set before the tree is filled, and the dialog then offers the listing's rows as
  // its source. "Without members" holds no Branch and so is not offered.
  tree.SetListing({.object = &listing, .class_filter = Branch::kClass.id});
  tree.Fill(results);
  editor_.OnList([](CSmartListDlg& dialog) {
    EXPECT_THAT(Labels(*dialog.source_list()), ElementsAre("Group"));
    dialog.source_list()->SelectItem(0);
    dialog.Execute(Command::kAdd);
    return true;
  });
  CSmartListDlg dialog(editor_, items_);
  dialog.SetTree({.object = &listing,
                  .tree = &tree,
                  .add_mode = CSmartListDlg::AddMode::kStandInsForOriginals});
  dialog.DoModal();
  // The leaf "other" fails the class filter. "Twig 1" is the child of "Member" and is added beside
  // it.
  EXPECT_THAT(ChildNames(items_), ElementsAre("Member", "Twig 1"));

  // With 2 as the last argument only "Member", two levels below results, is collected; "Twig 1" is
  // one level deeper.
  const auto clones = CSmartObjectCollector::CollectObjects<Branch>(
      results, CSmartObjectCollector::Form::kClone, 2);
  ASSERT_EQ(clones.size(), 1U);
  EXPECT_EQ(clones[0]->GetStringProperty("OriginalPath"), group.GetPath() + "/Member");
}

TEST_F(ObjectListsTest, ATreeFollowsAPathAsFarAsItLeadsAndSurvivesACycle) {
  CSmartObject& inner = AddContainer(items_, "Inner");
  inner.AddChild(CDumbObject::MakeStandIn(items_));
  CSmartTreeCtrl tree({});
  tree.Fill(items_, "items/INNER/missing");
  tree.ExpandAll();
  // The path matches without regard to case and stops at the last part that exists, here "Inner".
  EXPECT_EQ(tree.selected_object(), &inner);
  EXPECT_TRUE(tree.selected()->children.empty());
  EXPECT_FALSE(tree.SelectPath("elsewhere"));
}

}  // namespace
}  // namespace dravex
