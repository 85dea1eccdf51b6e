/*
 * Runs the main window through a batch of three data files, by key presses, toolbar buttons and
 * commands, and checks the batch index, the bars and the status text along the way. The fixture
 * finds a toolbar by its object name and a button by its text. The test is one continuous run, so
 * its steps can't be reordered: each expected index follows from where the step before left the
 * batch.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>
#include <QToolBar>

#include "app/batch/file_processor.h"
#include "app/ui/main_window_rig.h"
#include "support/ui/widgets.h"

namespace dravex {
namespace {

// The main window around the document's scripted dialogs.
class BatchBars : public testing::Test, public MainWindowRig {
 protected:
  BatchBars() : MainWindowRig(LaunchMode::kAutomation) { ShowFrame(); }

  QToolBar& Bar(const char* title) { return *frame->findChild<QToolBar*>(title); }
  QAction& Button(const char* bar, const QString& text) {
    for (QAction* action : Bar(bar).actions()) {
      if (action->text() == text) return *action;
    }
    // An unknown text ends the test with that text in the message.
    throw std::invalid_argument(text.toStdString());
  }
  void Press(QWidget& widget, Qt::Key key) {
    widget.setFocus();
    QTest::keyClick(&widget, key);
    // Handles what the key press queued, so that the caller's checks see its effect.
    QCoreApplication::processEvents();
  }
};

TEST_F(BatchBars, TheFileBarComesWithItsBatchAndThePageTakesItsKeys) {
  EXPECT_FALSE(Bar("File Batch").isVisible());
  EXPECT_FALSE(Bar("Report Batch").isVisible());
  // Before any batch, the keys scroll the page.
  ReportView& page = frame->report_view();
  Press(page, Qt::Key_End);

  for (const char* name : {"a.fcs", "b.fcs", "c.fcs"}) {
    host.folder.Write(Path("data") / name,
                      CountListText(RoundedGaussians({{50, 2, 10000}, {100, 4, 1000}})));
  }
  file_dialogs.Choose(host.folder / "data", {"a.fcs", "b.fcs", "c.fcs"});
  frame->commands().Run(CommandId::kOpenData);
  frame->UpdateControls();
  EXPECT_TRUE(Bar("File Batch").isVisible());
  EXPECT_FALSE(Bar("Report Batch").isVisible());
  EXPECT_EQ(Button("File Batch", "Edit batch properties").toolTip(), "Data File Batch properties");
  EXPECT_TRUE(Button("File Batch", "Next batch item").isEnabled());
  EXPECT_FALSE(Button("File Batch", "Previous batch item").isEnabled());
  EXPECT_FALSE(Button("File Batch", "Stop").isEnabled());
  // The pane counts from one and batch_index() from zero: index 0 shows as "File 1 of 3", index 2
  // as "File 3 of 3".
  EXPECT_EQ(frame->status_bar().PaneText(2), "File 1 of 3");

  CDVFileProcessor& batch = app->document().file_processor();
  Press(page, Qt::Key_Right);
  EXPECT_EQ(batch.batch_index(), 1);
  Press(page, Qt::Key_End);
  EXPECT_EQ(batch.batch_index(), 2);
  EXPECT_EQ(frame->status_bar().PaneText(2), "File 3 of 3");

  // A box in the toolbar keeps its own keys.
  auto* zoom = frame->findChild<QComboBox*>();
  ASSERT_NE(zoom, nullptr);
  // Had the batch taken Home as a move to the first file, the index would drop from 2 to 0.
  Press(*zoom, Qt::Key_Home);
  EXPECT_EQ(batch.batch_index(), 2);

  Button("File Batch", "First batch item").trigger();
  EXPECT_EQ(batch.batch_index(), 0);

  // Past the last file, "Get Next File" asks for others.
  for (int next = 1; next <= 2; ++next) {
    ASSERT_TRUE(frame->commands().Run(CommandId::kGetNextFile));
    EXPECT_EQ(batch.batch_index(), next);
  }
  // Counted beforehand, so that exactly one new dialog is proved and back() has an element to
  // return.
  const std::size_t dialogs = file_dialogs.titles.size();
  ASSERT_TRUE(frame->commands().Run(CommandId::kGetNextFile));
  ASSERT_EQ(file_dialogs.titles.size(), dialogs + 1);
  EXPECT_EQ(file_dialogs.titles.back(), "Open Data");
  SaveScreenshot(*frame, "file_batch_bar");
}

}  // namespace
}  // namespace dravex
