/*
 * Runs the fit's status object against its real dialog and looks at what the window shows. The
 * status object passes progress to the dialog as its observer, and the tests read the labels or
 * pixels of the active modal window. Time comes from the test host's clock, which moves only when
 * a test asks for the next frame, so it is settled which updates are drawn. The other tests cover
 * reuse between fits, position, parent window and cancelling.
 */
#include "model/ui/modeler_status_dlg.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "model/fitter/modeler_status.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "support/test_host.h"
#include "support/ui/widgets.h"

namespace dravex {
namespace {

using testing::Contains;

class ModelerStatusDlgTest : public testing::Test {
 protected:
  ModelerStatusDlgTest() {
    // The observer is set before Show so that the dialog hears of the opening; each test therefore
    // starts with the window open.
    status_.SetObserver(&dialog_);
    status_.Show();
  }

  // Valid only while the window is open, since the pointer is null when no modal widget is active.
  static QWidget& Window() { return *QApplication::activeModalWidget(); }
  static std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const QLabel* label : Window().findChildren<QLabel*>()) {
      texts.push_back(FromQt(label->text()));
    }
    return texts;
  }
  void NextFrame(std::string_view line2) {
    // The clock moves before the text is set, because it is the call to SetLine2 that gives the
    // dialog the chance to draw.
    host_.clock.elapsed += std::chrono::milliseconds(40);
    status_.SetLine2(line2);
  }

  TestHost host_;
  CModelerStatusDlg dialog_;
  CModelerStatus status_;
};

TEST_F(ModelerStatusDlgTest, ShowsTheProgressNoOftenerThanOncePerFrame) {
  status_.InitChart(12.0, 10);
  for (const double rcs : {12.0, 6.5, 2.8, 1.234}) status_.DrawChartBar(rcs);
  status_.SetIterationRCS(3, 1.234);
  status_.DrawChannelProgress(123, 246);
  status_.SetLine1("Changing NonLinear Parameter 2");
  status_.SetLine2("Calculating Linear Coefficients");
  // The RCS of 1.234 is shown with two decimals.
  EXPECT_THAT(Texts(), Contains("1.23"));
  SaveScreenshot(Window(), "modeler_status");

  status_.SetIterationRCS(4, 0.0);
  // The clock has not moved since the last text was drawn, so the label keeps the older line.
  status_.SetLine2("too soon");
  EXPECT_THAT(Texts(), Contains("Calculating Linear Coefficients"));
  NextFrame("later");
  // The frame that is due also brings the iteration number held back before it. An RCS of 0.0
  // appears as XXXX.
  EXPECT_THAT(Texts(), testing::IsSupersetOf({"later", "4", "XXXX"}));
  EXPECT_FALSE(status_.stop_requested());
}

// The window lays its texts out once, and must draw them as plain labels would.
TEST_F(ModelerStatusDlgTest, DrawsItsTextsAsPlainLabelsWould) {
  status_.InitChart(12.0, 10);
  status_.DrawChartBar(12.0);
  status_.SetIterationRCS(12, 1234.5678);
  status_.SetLine1("Changing NonLinear Parameter 12");
  NextFrame("Calculating Curvature Matrix");
  for (QLabel* label : Window().findChildren<QLabel*>()) {
    QLabel plain(label->text());
    // With the same font and size as the window's label, a difference in pixels can only come from
    // how the text is drawn.
    plain.setFont(label->font());
    plain.resize(label->size());
    const auto pixels = [](QWidget& widget) {
      // Both images get one pixel format, so that the comparison is about colours and not about
      // how they are stored.
      return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_EQ(pixels(*label), pixels(plain)) << FromQt(label->text());
  }
}

// The window is kept between fits, and must show nothing of the last one.
TEST_F(ModelerStatusDlgTest, OpensForTheNextFitAsANewWindowWould) {
  // Opens the window and sets the same two lines for whichever status it gets, so that the reused
  // and the new dialog can be compared as images.
  const auto first_frame = [](CModelerStatus& status) {
    status.Show();
    status.SetLine1("Fit with Initial Estimates");
    status.SetLine2("Calculating Linear Coefficients");
    return Window().grab().toImage();
  };
  // Fills the chart, iteration, RCS and channel progress, so that anything left over would show up
  // in the next fit's first frame.
  status_.InitChart(12.0, 10);
  status_.DrawChartBar(12.0);
  status_.SetIterationRCS(3, 1.234);
  status_.DrawChannelProgress(123, 246);
  NextFrame("Calculating New Values");
  status_.Close();
  const QImage again = first_frame(status_);
  // The iteration reads 0 again, not the 3 of the fit before.
  EXPECT_THAT(Texts(), testing::IsSupersetOf({"0", "Fit with Initial Estimates"}));
  status_.Close();

  CModelerStatusDlg new_dialog;
  CModelerStatus new_status;
  new_status.SetObserver(&new_dialog);
  EXPECT_EQ(first_frame(new_status), again);
}

// Where the user moved the last one does not matter: each fit's window opens where a new one would.
TEST_F(ModelerStatusDlgTest, OpensWhereANewWindowWould) {
  const QPoint first = Window().pos();
  Window().move(first + QPoint(120, 90));
  status_.Close();
  status_.Show();
  EXPECT_EQ(Window().pos(), first);
}

TEST_F(ModelerStatusDlgTest, OutlivesTheWindowThatItWasOpenedOver) {
  // The fixture opened the window without a main window, so it is closed here and opened again
  // over one.
  status_.Close();
  {
    // Qt deletes child widgets together with their parent. After this block the dialog has to work
    // without the window it was opened over.
    QWidget main_window;
    SetMainWindow(&main_window);
    status_.Show();
    EXPECT_EQ(Window().parentWidget(), &main_window);
    status_.Close();
    SetMainWindow(nullptr);
  }
  status_.Show();
  NextFrame("working");
  EXPECT_EQ(Window().parentWidget(), nullptr);
  EXPECT_THAT(Texts(), Contains("working"));
}

TEST_F(ModelerStatusDlgTest, EscapeAndCancelStopTheFitAndCloseTheWindow) {
  // Both ways act on whatever window is active when they run, so the same functions serve each
  // round of the loop.
  const std::function<void()> ways[] = {[] { QTest::keyClick(&Window(), Qt::Key_Escape); },
                                        [] { FindButton(Window(), "Cancel").click(); }};
  for (const auto& cancel : ways) {
    status_.Show();
    EXPECT_FALSE(status_.stop_requested());
    // A timer of 0 fires when events are next processed, so the cancel arrives while NextFrame is
    // updating the window, as a user's would in a running fit.
    QTimer::singleShot(0, cancel);
    NextFrame("working");
    EXPECT_TRUE(status_.stop_requested());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  // With the window closed, progress still reaches the progress pane of the status bar.
  status_.SetIterationRCS(2, 1.5);
  EXPECT_EQ(host_.status.panes[StatusTexts::kProgressPane].back(), "Iteration: 2   RCS: 1.50");
}

}  // namespace
}  // namespace dravex
