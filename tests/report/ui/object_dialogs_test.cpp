/*
 * Runs the dialogs for text, fonts, arrows, keywords, zoom and colors as a user would, with clicks
 * and key presses, and checks what they return, store in the profile or write to files. A modal
 * dialog blocks its caller, so a test first registers with WhenDialogOpens or WhenDialogIsActive
 * what is to happen inside, and only then opens it. File choices are queued in the test host's
 * prompts in the same way. Several tests check that a dialog accepted without a change returns its
 * input exactly.
 */
#include <gmock/gmock.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include "report/objects/blocks/drag_keywords.h"
#include "report/ui/colors_dialog.h"
#include "report/ui/edit_text_dlg.h"
#include "report/ui/qt_report_dialogs.h"
#include "support/test_host.h"
#include "support/ui/keyboard.h"
#include "support/ui/widgets.h"

namespace dravex {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class EditText : public ::testing::Test {
 protected:
  EditText() { dialog_.show(); }

  // Takes one comment through the whole Save path. The file name and the handler for the
  // description dialog must be in place before the click, because the click does not return until
  // that dialog is closed.
  void SaveComment(const std::string& name, const char* text) {
    editor_.setPlainText(text);
    host_.prompts.files.emplace_back(host_.folder / (name + ".txt"));
    WhenDialogOpens([&](QDialog& description) {
      SaveScreenshot(description, "comment_description");
      for (QLineEdit* edit : description.findChildren<QLineEdit*>()) {
        // The name goes only into the field that can be edited, since a read-only one would ignore
        // the keys.
        if (!edit->isReadOnly()) QTest::keyClicks(edit, name.c_str());
      }
      description.accept();
    });
    FindButton(dialog_, "Save...").click();
  }

  void ClickComment(int row) {
    QTest::mouseClick(list_.viewport(), Qt::LeftButton, {},
                      list_.visualItemRect(list_.item(row)).center());
  }

  // Declared before dialog_, so that the prompts, the profile and the folder are there for as long
  // as the dialog lives.
  TestHost host_;
  CEditTextDlg dialog_{nullptr, {"one\r\ntwo", DefaultTextStyle()}, FlashComments::kShown};
  QPlainTextEdit& editor_ = *dialog_.findChild<QPlainTextEdit*>();
  QListWidget& list_ = *dialog_.findChild<QListWidget*>();
};

TEST_F(EditText, KeepsAListOfFlashComments) {
  EXPECT_EQ(dialog_.GetText().text, "one\r\ntwo");
  EXPECT_FALSE(FindButton(dialog_, "Delete").isEnabled());
  SaveComment("Tetraploid", "third");
  SaveComment("Aneuploid", "5 \u00b5m\nfirst");
  SaveComment("Diploid", "second");
  // The file holds the micro sign as the single byte B5 and ends the line with carriage return and
  // line feed, although the editor was given a bare line feed.
  EXPECT_EQ(host_.folder.Read("Aneuploid.txt"), "5 \xB5m\r\nfirst");
  SaveScreenshot(dialog_, "edit_text");

  // Diploid, saved last, is the chosen comment. Delete takes it off the list but leaves its text
  // in the editor.
  FindButton(dialog_, "Delete").click();
  EXPECT_EQ(dialog_.GetText().text, "second");
  // The list is in order of name, not of saving: with Diploid gone, Aneuploid is row 0 and
  // Tetraploid row 1.
  ClickComment(1);
  EXPECT_EQ(dialog_.GetText().text, "third");
  editor_.setPlainText("revised");
  FindButton(dialog_, "Update...").click();
  EXPECT_EQ(host_.folder.Read("Tetraploid.txt"), "revised");
  ClickComment(0);
  EXPECT_EQ(dialog_.GetText().text, "5 \u00b5m\r\nfirst");

  // Nothing reaches the profile before OK, which then numbers the comments from 1 in the order of
  // the list.
  EXPECT_TRUE(host_.profile.Keys("Comments").empty());
  FindButton(dialog_, "OK").click();
  EXPECT_THAT(host_.profile.Keys("Comments"), ElementsAre("Des1", "Des2"));
  EXPECT_EQ(host_.profile.GetString("Comments", "Des2"), "Tetraploid");

  // A dialog that hides the comments must leave the stored list alone when it is accepted.
  CEditTextDlg plain(nullptr, {"Channels"}, FlashComments::kHidden);
  plain.accept();
  EXPECT_EQ(host_.profile.Keys("Comments").size(), 2U);
}

TEST_F(EditText, TabGoesThroughTheControlsInTheirVisualOrder) {
  // Delete is disabled while the list is empty, and Tab passes over disabled buttons, so a comment
  // is saved first.
  SaveComment("Diploid", "second");
  std::vector<QString> order;
  // Each round notes the control that has the focus and then leaves it. Ten presses for ten
  // controls must end at the editor again, which also means that Tab leaves the editor instead of
  // typing into it.
  for (int k = 0; k < 10; ++k) {
    QWidget* focus = FocusOf(dialog_);
    const auto* button = qobject_cast<QAbstractButton*>(focus);
    order.push_back(button ? button->text() : focus->metaObject()->className());
    PressKeys(dialog_, {Qt::Key_Tab});
  }
  EXPECT_THAT(order,
              ElementsAre("QPlainTextEdit", "&Font...", "O&pen...", "&Save...", "QListWidget",
                          "D&escription...", "&Delete", "&Update...", "OK", "Cancel"));
  EXPECT_EQ(FocusOf(dialog_), &editor_);
}

TEST_F(EditText, ReportsFilesThatCannotBeReadOrWritten) {
  // The queued names are used in order: Open gets a file that does not exist, Save gets a path
  // whose folder does not exist.
  host_.prompts.files = {host_.folder / "absent.txt", host_.folder / "no folder/new.txt"};
  FindButton(dialog_, "Open...").click();
  FindButton(dialog_, "Save...").click();

  EXPECT_THAT(host_.prompts.TakeTexts(),
              ElementsAre(HasSubstr("absent.txt"), HasSubstr("new.txt")));
  EXPECT_EQ(dialog_.GetText().text, "one\r\ntwo");
  EXPECT_EQ(list_.count(), 0);
}

TEST(ObjectDialogs, TheFontDialogChangesOnlyWhatTheUserChanged) {
  // Accepting at once has to return even values that a font dialog might lose, such as the
  // rotation, the light weight and a face that is not installed.
  const StyledFont initial{{.height = -111,
                            .escapement = 900,
                            .orientation = 900,
                            .weight = 300,
                            .face = "A face that is not installed"},
                           Rgb(0, 0, 255)};
  WhenDialogOpens([](QDialog& dialog) { dialog.accept(); });
  EXPECT_EQ(QtReportDialogs().ChooseFont(initial), initial);

  WhenDialogOpens([](QDialog& dialog) {
    dialog.findChild<QSpinBox*>()->setValue(12);
    FindButton(dialog, "Bold").click();
    SaveScreenshot(dialog, "font");
    dialog.accept();
  });
  const StyledFont chosen = QtReportDialogs().ChooseFont(DefaultTextStyle()).value();
  // Heights are negative and count thousandths of an inch: 12 points are 12 / 72 inch, which
  // rounds to -167. Only the size and the weight were changed, so the other values stay at their
  // defaults.
  EXPECT_EQ(chosen.font, (Font{.height = -167, .weight = Font::kBoldWeight}));
}

TEST(ObjectDialogs, TheArrowAndKeywordsDialogsGiveBackWhatTheyWereShown) {
  TestHost host;
  WhenDialogOpens([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Edit Properties for Arrow");
    SaveScreenshot(dialog, "arrow");
    FindButton(dialog, "OK").click();
  });
  const ArrowStyle style = QtReportDialogs().EditArrow({Rgb(200, 0, 0), 3}).value();
  EXPECT_EQ(style.color, Rgb(200, 0, 0));
  EXPECT_EQ(style.size, 3);

  CDragKeywords block;
  WhenDialogOpens([](QDialog& dialog) { dialog.accept(); });
  // The text has to keep its line break as carriage return and line feed on the way through the
  // editor.
  EXPECT_EQ(QtReportDialogs().EditKeywords("a\r\n[b]", nullptr, block), "a\r\n[b]");
}

TEST(ObjectDialogs, TheZoomIsChosenWithTheArrowKeys) {
  // From 100 the keys step to 75 or 150, so 125 is not one of the steps. Tab does not change the
  // value, and Return then gives back 125 as it was shown.
  struct Case {
    double shown;
    Qt::Key key;
    double chosen;
  };
  for (const Case& c : {Case{100, Qt::Key_Down, 75}, Case{100, Qt::Key_Up, 150},
                        Case{50, Qt::Key_Up, 75}, Case{125, Qt::Key_Tab, 125}}) {
    SCOPED_TRACE(c.shown);
    // Key presses need a dialog that has the focus, so this waits until it is active and not
    // merely open.
    WhenDialogIsActive([&c](QDialog& dialog) {
      SaveScreenshot(dialog, "zoom");
      PressKeys(dialog, {c.key, Qt::Key_Return});
    });
    EXPECT_EQ(QtReportDialogs().ChooseZoom(c.shown), c.chosen);
  }
}

TEST(ObjectDialogs, ColorsReachEverySelectedComponentEvenOfTheSameName) {
  ModelColors colors;
  // The 18 even items share one name, so a change that looked its component up by name could not
  // reach them all.
  for (int k = 0; k < 35; ++k)
    colors.items.push_back({k % 2 == 0 ? std::string("An S") : "C" + std::to_string(k)});
  CColorsDialog dialog(colors);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto& list = *dialog.findChild<QListWidget*>();
  list.setFocus();
  // No component is chosen yet, so none looks chosen.
  EXPECT_FALSE(list.currentIndex().isValid());
  // Home and Shift+End select all 35 items. Item 1 is then taken out, to show that a change leaves
  // unselected components alone.
  PressKeys(dialog, {Qt::Key_Home, Qt::ShiftModifier | Qt::Key_End});
  list.item(1)->setSelected(false);
  dialog.findChild<QSlider*>()->setFocus();
  // Two steps of the slider take the hatch from -1, which item 1 still has at the end, to
  // kVertical.
  PressKeys(dialog, {Qt::Key_Right, Qt::Key_Right});
  for (int k = 0; k < 35; ++k) {
    EXPECT_EQ(dialog.colors().items[k].hatch, k == 1 ? -1 : static_cast<int>(Hatch::kVertical))
        << k;
  }
}

}  // namespace
}  // namespace dravex
