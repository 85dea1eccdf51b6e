/*
 * Checks the property page: how rows take, correct, show and return values, and how an object
 * fills a page and reads it back. A test adds rows to a dialog, queues a script with OnPage and
 * calls DoModal or EditProperties, which runs the script as the user. Values are read from the
 * rows afterwards, and messages from the editor or the test host. The later tests use the form of
 * the page with a tree of objects, where choosing another node stores the values of the one being
 * left.
 */
#include <gmock/gmock.h>

#include "propertyui/sample_objects.h"
#include "support/scripted_editor.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PropertyPageTest : public testing::Test {
 protected:
  TestHost host_;
  ScriptedEditor editor_;
  CEditPropertyDlg dialog_{editor_};
};

TEST_F(PropertyPageTest, ValuesOutOfRangeAreCorrectedAndKeepThePageOpen) {
  dialog_.AddRealRow("Low linearity", "Lowest ratio.", 1.9, 1.85, 1.94);
  dialog_.AddIntRow("First cut number", "Cuts.", 1, 1, 2);
  dialog_.AddIntRow("Letters", "", 7, 0, 20);
  editor_.OnPage([](PageUser& page) {
    page.Type("Low linearity", "1.5");
    page.Type("First cut number", "5");
    page.Type("Letters", "12abc");
    // The first OK corrects both values and leaves the page open for the user to see them. DoModal
    // still returns true below, so the corrected page was accepted once the script had ended.
    EXPECT_FALSE(page.Ok());
    EXPECT_EQ(page.Shown("Low linearity"), "1.85");
    EXPECT_EQ(page.Shown("First cut number"), "2");
  });

  ASSERT_TRUE(dialog_.DoModal());
  EXPECT_THAT(
      editor_.errors,
      ElementsAre(
          "Low linearity: The value must be between 1.85 and 1.94.  It has been set to 1.85.",
          "First cut number: The value must be between 1 and 2.  It has been set to 2."));
  EXPECT_EQ(dialog_.GetRealRow("Low linearity"), 1.85);
  // Only the leading number of "12abc" counts, and as 12 is within 0 to 20 it causes no error.
  EXPECT_EQ(dialog_.GetIntRow("Letters"), 12);
}

TEST_F(PropertyPageTest, ALimitFinerThanTheDecimalsIsRefusedOnlyOnce) {
  dialog_.AddRealRow("Increment", "", 0.02, 0.005, 0.1);
  editor_.OnPage([](PageUser& page) {
    page.Type("Increment", "0");
    EXPECT_FALSE(page.Ok());
    // The lower limit 0.005 is cut to two decimals and shows as 0.00, which is itself below the
    // limit. Checking that text again at each OK would keep the page open forever, so an untouched
    // correction must pass, and the row returns 0.005.
    EXPECT_EQ(page.Shown("Increment"), "0.00");
  });
  ASSERT_TRUE(dialog_.DoModal());
  EXPECT_EQ(dialog_.GetRealRow("Increment"), 0.005);
}

TEST_F(PropertyPageTest, RealsAreCutToWhatThePageShowedUnlessTheRowKeepsThem) {
  dialog_.AddRealRow("Cut", "", 0.975, 0, 1);
  dialog_.AddRealRow("Kept", "", 0.975, 0, 1).KeepHiddenDecimals();
  dialog_.AddRealRow("Retyped", "", 0.975, 0, 1).KeepHiddenDecimals();
  editor_.OnPage([](PageUser& page) { page.Type("Retyped", "0.5"); });
  ASSERT_TRUE(dialog_.DoModal());
  // Two decimals are shown and the rest is cut, not rounded: 0.975 becomes 0.97. This happens even
  // though nobody typed in the row, so it counts as changed along with "Retyped".
  EXPECT_EQ(dialog_.GetRealRow("Cut"), 0.97);
  EXPECT_EQ(dialog_.GetRealRow("Kept"), 0.975);
  EXPECT_EQ(dialog_.GetRealRow("Retyped"), 0.5);
  EXPECT_EQ(dialog_.ChangedCount(), 2);
}

TEST_F(PropertyPageTest, DescriptionsNameTheLimitsThatThereAre) {
  EXPECT_EQ(dialog_.AddRealRow("", "D", 1, 0.5, 2.5).description(), "D (0.50 to 2.50)");
  // A real row with one limit open names neither, while the integer row below with only a minimum
  // still prints the largest integer as its upper end.
  EXPECT_EQ(dialog_.AddRealRow("", "D", 1, 0.5, kNoRealMaximum).description(), "D");
  EXPECT_EQ(dialog_.AddIntRow("", "D", 1, kNoIntMinimum, kNoIntMaximum).description(), "D");
  EXPECT_EQ(dialog_.AddIntRow("", "D", 1, 0, kNoIntMaximum).description(), "D (0 to 2147483647)");
  // The last argument turns the limits off in the description.
  EXPECT_EQ(dialog_.AddIntRow("", "D", 1, 0, 5, false).description(), "D");
}

TEST_F(PropertyPageTest, MissingRowsAndRowsOfAnotherKindReadAsDefaults) {
  dialog_.AddRealRow("Twice", "", 1.5, 0, 2);
  dialog_.AddIntRow("Twice", "", 3, 0, 5);
  EXPECT_EQ(dialog_.GetRealRow("Twice"), 1.5);
  // Lookup stops at the first row with the caption, which is a real row, so the integer row of the
  // same name is not reached and the default -1 comes back.
  EXPECT_EQ(dialog_.GetIntRow("Twice"), -1);
  // Captions are matched with regard to case.
  EXPECT_EQ(dialog_.GetRealRow("twice"), -1.0);
  EXPECT_EQ(dialog_.GetIntChoiceRow("None"), 0);
  EXPECT_EQ(dialog_.GetTextRow("None"), "");
}

TEST_F(PropertyPageTest, ChoiceRowsReadBackTextAndPosition) {
  dialog_.AddChoiceRow("Changed", "", "B", {"A", "B", "C"});
  dialog_.AddChoiceRow("Unlisted", "", "Z", {"A", "B"});
  // Both entries read "G1", so only the position tells them apart. Reading the text and committing
  // the row, as the script does, must not turn position 1 into 0.
  dialog_.AddChoiceRowByIndex("Namesakes", "", 1, {"G1", "G1"});
  // A step of 0 would never get from 1 to 3, so filling the choices must not depend on adding it
  // as it is.
  dialog_.AddIntChoiceRow("Stepless", "", 2, 1, 3, 0);
  // The range ends at the largest int, where a loop that counts one past the end would overflow.
  dialog_.AddIntChoiceRow("Top", "", kNoIntMaximum, kNoIntMaximum - 1, kNoIntMaximum);
  editor_.OnPage([](PageUser& page) {
    page.Choose("Changed", "C");
    page.dialog.GetChoiceRowText("Namesakes");
    page.Row("Namesakes").CommitValue();
  });
  ASSERT_TRUE(dialog_.DoModal());
  EXPECT_EQ(dialog_.GetChoiceRowIndex("Changed"), 2);
  EXPECT_EQ(dialog_.GetChoiceRowText("Unlisted"), "Z");
  // A value that is not among the entries keeps its text but has no position.
  EXPECT_EQ(dialog_.GetChoiceRowIndex("Unlisted"), -1);
  EXPECT_EQ(dialog_.GetChoiceRowIndex("Namesakes"), 1);
  EXPECT_EQ(dialog_.GetIntChoiceRow("Stepless"), 2);
  EXPECT_EQ(dialog_.GetIntChoiceRow("Top"), kNoIntMaximum);
  EXPECT_EQ(dialog_.ChangedCount(), 1);
}

TEST_F(PropertyPageTest, TypedEntriesAreRememberedInTheProfile) {
  CPropertyComboItem& row = dialog_.AddChoiceRow("Font", "", "Serif", {"Serif"});
  row.AllowTyping();
  row.RememberUserEntries();
  editor_.OnPage([&](PageUser&) { row.Type("Mono"); });
  ASSERT_TRUE(dialog_.DoModal());
  EXPECT_EQ(row.GetValue(), "Mono");
  EXPECT_EQ(host_.profile.GetString("PropertyUserList", "FontItem1"), "Mono");

  // The second row has the same caption and so finds what the first one stored. Its own entry
  // comes first; "Serif" was remembered too, although it was listed and not typed.
  CPropertyComboItem& later = dialog_.AddChoiceRow("Font", "", "", {"Sans"});
  later.RememberUserEntries();
  EXPECT_THAT(later.entries(), ElementsAre("Sans", "Serif", "Mono"));
}

TEST_F(PropertyPageTest, AnEditIsReportedWithItsOwnRow) {
  dialog_.AddBoolRow("Locked", "", false);
  dialog_.AddChoiceRowByIndex("Group", "", 0, {"Standard", "Advanced"});
  // The page starts on "Locked", yet the first edit is made in "Group", so a report that named the
  // initial row would show up.
  dialog_.SetInitialRow(0);
  std::vector<std::string> edited;
  dialog_.WhenRowEdited([&](CPropertyItem& row) { edited.push_back(row.caption()); });
  editor_.OnPage([](PageUser& page) {
    page.Choose("Group", "Advanced");
    page.Check("Locked");
  });
  dialog_.DoModal();
  EXPECT_THAT(edited, ElementsAre("Group", "Locked"));
}

TEST_F(PropertyPageTest, PathRowsGiveTheirFolderInBothModes) {
  auto& file = dialog_.AddPathRow("Model", "a.dvm", "/old/", PathMode::kFile, "M|*.dvm||");
  auto& folder = dialog_.AddPathRow("Output", "ignored", "/old/", PathMode::kFolder);
  // One answer for each press below; the last is a cancelled prompt, after which "Output" keeps
  // "/out/".
  host_.prompts.files = {Path("/new/b.dvm"), Path("/out"), std::nullopt};
  editor_.OnPage([](PageUser& page) {
    for (const char* caption : {"Model", "Output", "Output"}) page.Press(caption);
  });
  ASSERT_TRUE(dialog_.DoModal());
  // In file mode the description shows the file name while the value is the folder; in folder mode
  // the chosen path gets a closing slash.
  EXPECT_EQ(file.description(), "b.dvm");
  EXPECT_EQ(dialog_.GetPathRow("Model"), "/new/");
  EXPECT_EQ(folder.GetValue(), "/out/");
  EXPECT_EQ(host_.prompts.file_requests[0].title, "Choose a file");
  EXPECT_EQ(host_.prompts.file_requests[1].mode, FileRequest::Mode::kFolder);
}

TEST_F(PropertyPageTest, TheObjectReadsBackOnlyAfterAnOkThatItAllowed) {
  PagedObject object("Configuration");
  // The page is filled from this variable and read back into it, so it shows whether a read took
  // place.
  int passes = 1;
  object.fill = [&](auto& dialog) { dialog.AddIntRow("Passes", "", passes, 0, 9); };
  object.read = [&](auto& dialog) { passes = dialog.GetIntRow("Passes"); };

  editor_.OnPage([](PageUser& page) {
    page.Type("Passes", "2");
    page.Cancel();
  });
  EXPECT_FALSE(object.EditProperties(editor_));
  EXPECT_EQ(passes, 1);

  editor_.OnPage([&](PageUser& page) {
    page.Type("Passes", "3");
    // The object may veto an OK. The page then stays open with the typed 3, which is read back
    // once the veto is lifted.
    object.can_close = false;
    EXPECT_FALSE(page.Ok());
    object.can_close = true;
  });
  EXPECT_TRUE(object.EditProperties(editor_));
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(editor_.titles.back(), "Edit Properties for Configuration");
}

TEST_F(PropertyPageTest, ClosingAtOnceNeedsNoUserWhileTheRowsAreValid) {
  dialog_.AddIntRow("Passes", "", 1, 0, 9);
  dialog_.SetCloseAtOnce();
  EXPECT_TRUE(dialog_.DoModal());
  // No title was recorded, so the page was never shown.
  EXPECT_THAT(editor_.titles, IsEmpty());
}

TEST_F(PropertyPageTest, HelpOpensThePageOfTheClassOrSaysThatItCannot) {
  PagedObject object;
  const CEditPropertyDlg dialog(editor_, &object);
  const Path page = Host().folders.help / "p_PagedObject.htm";
  // The help page does not exist yet, so this call ends in a message; after the file is written
  // below, the same call opens it.
  dialog.OnHelp();
  EXPECT_THAT(host_.prompts.TakeTexts(), ElementsAre("The system was unable to open " +
                                                     page.string() + " in default browser."));
  host_.folder.Write(page, "");
  dialog.OnHelp();
  EXPECT_THAT(host_.shell.opened, ElementsAre(page));
  // This dialog was made without an object, so there is no class whose page could be opened.
  EXPECT_FALSE(dialog_.HasHelp());
}

class PropertyTreeTest : public testing::Test {
 protected:
  static CEditPropertyTreeDlg& Tree(const PageUser& page) {
    // The cast is to a reference, so a page that is not a tree dialog throws std::bad_cast instead
    // of giving null.
    return dynamic_cast<CEditPropertyTreeDlg&>(page.dialog);
  }
  static std::size_t ItemsBelowRoot(const PageUser& page) {
    // The tree's top is a holder above the root object's node, hence the extra step down; the tree
    // must have been filled.
    return Tree(page).tree().top().children.front()->children.size();
  }

  TestHost host_;
  ScriptedEditor editor_;
  Branch root_{"G0/G1", 3};
};

TEST_F(PropertyTreeTest, LeavingANodeStoresItsValuesAndRulesOutCancel) {
  editor_.OnPage([](PageUser& page) {
    page.SelectNode("Twig 1");
    // Looking at another node changes nothing, so Cancel is still possible. It is ruled out once
    // leaving "Twig 1" has stored a typed value in the object.
    EXPECT_TRUE(Tree(page).CanCancel());
    page.Type("Level", "40");
    page.SelectNode("G0/G1");
    EXPECT_FALSE(Tree(page).CanCancel());
    page.Type("Level", "2");
    page.SelectNode("Twig 2");
    EXPECT_EQ(page.dialog.GetTitle(), "Edit Properties for Twig 2");
    EXPECT_THAT(page.Captions(), ElementsAre("Level", "Twigs", "Defaults"));
    page.Type("Level", "5");
  });
  EXPECT_TRUE(root_.EditProperties(editor_));
  EXPECT_EQ(root_.GetIntProperty("Level"), 2);
  // The typed 40 was brought down to 9 on leaving the node, and no error was reported for it.
  EXPECT_EQ(root_.GetChildAt(0)->GetIntProperty("Level"), 9);
  // "Twig 2" was never left, so its 5 was stored by the final OK.
  EXPECT_EQ(root_.GetChildAt(1)->GetIntProperty("Level"), 5);
  EXPECT_THAT(editor_.errors, IsEmpty());
}

TEST_F(PropertyTreeTest, ANodeThatLeavingDeletesGivesWayToItsParent) {
  editor_.OnPage([this](PageUser& page) {
    page.Type("Twigs", "2");
    // Leaving the root stores the 2 and so deletes "Twig 3", the very node being chosen. The
    // selection must not end on a deleted object and returns to the root.
    page.SelectNode("Twig 3");
    EXPECT_EQ(Tree(page).tree().selected_object(), &root_);
    EXPECT_EQ(ItemsBelowRoot(page), 2U);
    EXPECT_EQ(page.Shown("Twigs"), "2");
  });
  EXPECT_TRUE(root_.EditProperties(editor_));
}

TEST_F(PropertyTreeTest, AResetRefillsTheRowsAndTheTree) {
  // Level starts away from its default, so that the reset is visible in the row; the three twigs
  // likewise shrink to one.
  root_.SetInt("Level", 7);
  editor_.OnPage([](PageUser& page) {
    page.Press("Defaults");
    EXPECT_EQ(page.Shown("Level"), "0");
    EXPECT_EQ(ItemsBelowRoot(page), 1U);
  });
  EXPECT_TRUE(root_.EditProperties(editor_));
  EXPECT_EQ(root_.GetIntProperty("Level"), 0);
  EXPECT_EQ(root_.GetChildCount(), 1);
}

}  // namespace
}  // namespace dravex
