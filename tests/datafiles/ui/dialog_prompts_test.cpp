/*
 * Operates real Qt dialogs by keystrokes and checks what the calls return. A modal call comes back
 * only when its dialog closes, so each test first registers a callback with WhenDialogIsActive or
 * WhenDialogOpens and then makes the call. The callback checks the window, types, and has to end
 * the dialog itself, usually with Return. The key sequences depend on focus, tab order and list
 * order, so a change of layout can break them.
 */
#include "datafiles/ui/dialog_prompts.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "datafiles/ui/file_dialog_window.h"
#include "platform/qt/convert.h"
#include "platform/text/numbers.h"
#include "support/test_host.h"
#include "support/ui/keyboard.h"

namespace dravex {
namespace {

using testing::ElementsAre;

class DialogPromptsTest : public testing::Test {
 protected:
  DialogPromptsTest() {
    for (const char* name : {"a.fcs", "B.FCS", "c.lmd", "s2.fcs", "x.dcf", "Runs/r.fcs"}) {
      data_.Write(name, "12345");
    }
  }

  TestHost host_;
  TemporaryFolder data_;
  DialogPrompts prompts_;
};

TEST_F(DialogPromptsTest, SeveralFilesAreChosenByKeyboardAndTheSizeIsKept) {
  CFileTreeDlg dialog(FileDialogMode::kOpenSeveral);
  dialog.SetTitle("Open Data");
  dialog.SetFilter("FCS Files (*.fcs)|*.fcs|All Files (*.*)|*.*||");
  dialog.SetInitialFolder(data_.path().native());
  QtFileDialogRunner runner;
  WhenDialogIsActive([](QDialog& window) {
    window.resize(760, 450);
    // The first Return comes while no file is selected and must leave the window open for the keys
    // that follow. Alt+T then reaches the file types, where Down switches to all files, and Alt+F
    // reaches the file list.
    PressKeys(window, {Qt::Key_Return, Qt::ALT | Qt::Key_T, Qt::Key_Down, Qt::ALT | Qt::Key_F});
    // Down lands on B.FCS, Left and Right together must leave the row unchanged, and Shift+Down
    // extends the selection to c.lmd.
    PressKeys(window, {Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::SHIFT | Qt::Key_Down});
    SaveScreenshot(window, "file_open");
    PressKeys(window, {Qt::Key_Return});
  });
  ASSERT_TRUE(dialog.DoModal(runner));
  EXPECT_THAT(dialog.GetSelectedFiles(), ElementsAre("B.FCS", "c.lmd"));

  // The window reopens in the size it was given and with both files still selected, so Return
  // alone accepts them again.
  WhenDialogIsActive([](QDialog& window) {
    EXPECT_EQ(window.size(), QSize(760, 450));
    PressKeys(window, {Qt::Key_Return});
  });
  ASSERT_TRUE(dialog.DoModal(runner));
  EXPECT_EQ(dialog.GetFileCount(), 2);
}

TEST_F(DialogPromptsTest, SavingStaysOpenUntilTheNameIsAcceptable) {
  // Answers for the two overwrite questions. "a(1)" is refused with a message, the first "x"
  // becomes x.dcf, which exists, and is declined, and the second is confirmed. That makes three
  // recorded texts.
  host_.prompts.answers = {Answer::kNo, Answer::kYes};
  WhenDialogIsActive([](QDialog& window) {
    for (const char* name : {"a(1)", "x", "x"}) {
      EXPECT_TRUE(window.isVisible());
      // Selects the previous text, so that typing replaces it and does not add to it.
      PressKeys(window, {Qt::CTRL | Qt::Key_A});
      TypeText(window, name);
      SaveScreenshot(window, "file_save");
      PressKeys(window, {Qt::Key_Return});
    }
  });
  EXPECT_EQ(prompts_.ChooseFile({.mode = FileRequest::Mode::kSave,
                                 .title = "Save Configuration",
                                 .folder = data_.path(),
                                 .file_name = "Configuration",
                                 .filter = "Configuration Files (*.dcf)|*.dcf||",
                                 .default_extension = "dcf"}),
            data_ / "x.dcf");
  EXPECT_EQ(host_.prompts.TakeTexts().size(), 3U);
}

TEST_F(DialogPromptsTest, AFolderIsChosenInTheTree) {
  WhenDialogIsActive([](QDialog& window) {
    // One step down leads from the starting folder to its child Runs.
    PressKeys(window, {Qt::Key_Down});
    SaveScreenshot(window, "file_folder");
    PressKeys(window, {Qt::Key_Return});
  });
  EXPECT_EQ(prompts_.ChooseFile({.mode = FileRequest::Mode::kFolder, .folder = data_.path()}),
            data_ / "Runs/");
}

TEST_F(DialogPromptsTest, ChoicesStartAtThePreselectedItemAndFitTheScreen) {
  // The preselected index lies far beyond the 80 items and is taken as the last, 79. One step up
  // then gives 78 in both kinds of dialog.
  Choice choice{.prompt = "The file holds several datasets.", .preselected = 999};
  // Qt reads a single ampersand in a button's text as the mark of a shortcut, so the pictures show
  // whether the label comes out whole.
  for (int i = 1; i <= 80; ++i) choice.items.push_back(Format("Dataset %d & more", i));
  const auto step_up = [](const char* picture) {
    // The picture name is captured by value because the callback runs after step_up has returned.
    WhenDialogIsActive([picture](QDialog& dialog) {
      EXPECT_LT(dialog.height(), dialog.screen()->size().height());
      PressKeys(dialog, {Qt::Key_Up});
      SaveScreenshot(dialog, picture);
      PressKeys(dialog, {Qt::Key_Return});
    });
  };
  step_up("choose_one");
  EXPECT_EQ(prompts_.ChooseItem(choice), 78);
  step_up("option");
  EXPECT_EQ(prompts_.ChooseOption(choice), 78);

  // Accepting a dialog without items still yields no index, since there is nothing to choose.
  WhenDialogOpens([](QDialog& dialog) { dialog.accept(); });
  EXPECT_EQ(prompts_.ChooseOption({}), std::nullopt);
}

// Two datasets, one of many parameters: both are in view, and each is read from its start. A line
// of seven tenths of the screen, as a file's parameters are at double scale, is shown whole.
TEST_F(DialogPromptsTest, AFewOptionsNeedNoScrollingDown) {
  const QFontMetrics metrics(QApplication::font());
  std::string wide = "FCS2.0: ";
  // Stops at the first width of at least seven tenths, so the line overshoots that by less than
  // one added piece.
  while (metrics.horizontalAdvance(ToQt(wide)) <
         QApplication::primaryScreen()->size().width() * 7 / 10)
    wide += "FL3 INT LIN, ";
  // The line with 400 letters needs the horizontal bar, while the one just built must fit without
  // it.
  for (const auto& [first, scrolls] :
       {std::pair{"FCS2.0: " + std::string(400, 'P'), true}, {wide, false}}) {
    // Captured as a copy of its own, which clang before 16 needs for a structured binding.
    WhenDialogIsActive([scrolls = scrolls](QDialog& dialog) {
      auto* scroller = dialog.findChild<QScrollArea*>();
      ASSERT_NE(scroller, nullptr);
      EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
      EXPECT_EQ(scroller->horizontalScrollBar()->isVisible(), scrolls);
      // Zero means that the view stands at the start of the line, even when the line is wider than
      // the window.
      EXPECT_EQ(scroller->horizontalScrollBar()->value(), 0);
      SaveScreenshot(dialog, scrolls ? "option_long" : "option_wide");
      PressKeys(dialog, {Qt::Key_Return});
    });
    EXPECT_EQ(prompts_.ChooseOption({.items = {first, "FCS3.0: FS-H, FL3-A"}}), 0);
  }
}

TEST_F(DialogPromptsTest, TextsAreReplacedOnOneLineAndContinuedOnSeveral) {
  const auto enter = [this](const TextRequest& request, const char* typed) {
    // Capturing by reference is sound here, unlike in a helper that only registers the callback:
    // EnterText runs the dialog before this lambda returns.
    WhenDialogIsActive([&](QDialog& dialog) {
      TypeText(dialog, typed);
      SaveScreenshot(dialog, request.single_line ? "text_line" : "text_lines");
      // Return closes the one-line form, but the form of several lines needs Ctrl+Return.
      PressKeys(dialog, {request.single_line ? Qt::Key_Return : Qt::CTRL | Qt::Key_Return});
    });
    return prompts_.EnterText(request);
  };
  EXPECT_EQ(enter({.text = "New folder name", .single_line = true}, "Runs"), "Runs");
  EXPECT_EQ(enter({.text = "a\r\nb"}, ""), "a\r\nb");
  // Typing starts at the end of the existing text. Once edited, the text comes back with plain
  // line feeds, whereas the untouched one above kept its \r\n.
  EXPECT_EQ(enter({.text = "a\r\nb"}, "c"), "a\nbc");

  WhenDialogIsActive([](QDialog& dialog) {
    SaveScreenshot(dialog, "message");
    PressKeys(dialog, {Qt::Key_Return});
  });
  prompts_.ShowText("The fit has too few events.\r\n\r\nAcquire more.");
}

}  // namespace
}  // namespace dravex
