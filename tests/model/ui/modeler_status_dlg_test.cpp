#include "model/ui/modeler_status_dlg.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "model/fitter/modeler_status.h"
#include "platform/qt/convert.h"
#include "support/test_host.h"
#include "support/ui/widgets.h"

namespace dravex {
namespace {

using testing::Contains;

class ModelerStatusDlgTest : public testing::Test {
 protected:
  ModelerStatusDlgTest() {
    status_.SetObserver(&dialog_);
    status_.Show();
  }

  static QWidget& Window() { return *QApplication::activeModalWidget(); }
  static std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const QLabel* label : Window().findChildren<QLabel*>()) {
      texts.push_back(FromQt(label->text()));
    }
    return texts;
  }
  void NextFrame(std::string_view line2) {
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
  EXPECT_THAT(Texts(), Contains("1.23"));
  SaveScreenshot(Window(), "modeler_status");

  status_.SetIterationRCS(4, 0.0);
  status_.SetLine2("too soon");
  EXPECT_THAT(Texts(), Contains("Calculating Linear Coefficients"));
  NextFrame("later");
  EXPECT_THAT(Texts(), testing::IsSupersetOf({"later", "4", "XXXX"}));
  EXPECT_FALSE(status_.stop_requested());
}

TEST_F(ModelerStatusDlgTest, EscapeAndCancelStopTheFitAndCloseTheWindow) {
  const std::function<void()> ways[] = {[] { QTest::keyClick(&Window(), Qt::Key_Escape); },
                                        [] { FindButton(Window(), "Cancel").click(); }};
  for (const auto& cancel : ways) {
    status_.Show();
    EXPECT_FALSE(status_.stop_requested());
    QTimer::singleShot(0, cancel);
    NextFrame("working");
    EXPECT_TRUE(status_.stop_requested());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  status_.SetIterationRCS(2, 1.5);
  EXPECT_EQ(host_.status.panes[StatusTexts::kProgressPane].back(), "Iteration: 2   RCS: 1.50");
}

}  // namespace
}  // namespace dravex
