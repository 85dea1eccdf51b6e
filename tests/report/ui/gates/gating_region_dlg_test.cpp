// Define Gating Region: every setting of the plot shows on the dialog's own plot at once.
#include "report/ui/gates/gating_region_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QScreen>
#include <QTest>

#include "support/test_host.h"
#include "support/ui/widgets.h"

namespace dravex {
namespace {

constexpr int kSide = CGateInfo::kHistogramSize;

class GatingRegion : public testing::Test {
 protected:
  GatingRegion() {
    // A population whose counts fall off from its middle, so that every level is used.
    for (int y = 30; y < 90; ++y) {
      for (int x = 30; x < 90; ++x) histogram_.SetAt(y * kSide + x, 1 + (x - 30) * (y - 30));
    }
    plot_.SetHistogram(histogram_);
    plot_.object().graph().levels().rainbow = false;  // High and Low then colour the plot.
    dialog_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
  }

  QWidget& PlotWindow() { return FindNamed(dialog_, "Plot"); }

  // What the screen shows of the plot window, which is what it was last painted with.
  QImage Shown() {
    QCoreApplication::processEvents();
    QWidget& plot = PlotWindow();
    const QPoint corner = plot.mapTo(&dialog_, QPoint(0, 0));
    return dialog_.screen()
        ->grabWindow(dialog_.winId(), corner.x(), corner.y(), plot.width(), plot.height())
        .toImage();
  }
  // What the plot window draws from the plot's present settings.
  QImage Drawn() { return PlotWindow().grab().toImage(); }

  void Press(const char* button) {
    FindButton(dialog_, button).click();
    QCoreApplication::processEvents();
  }

  TestHost host_;
  CData histogram_{kSide, kSide};
  ReportGatePlot plot_{0};
  CGatingRegionDlg dialog_{plot_, nullptr};
  ColorLevels& levels_ = plot_.object().graph().levels();
};

TEST_F(GatingRegion, ColoursAndLevelsRepaintThePlotAtOnce) {
  const struct {
    const char* button;
    QColor chosen;  // For the colour dialog.
  } cases[] = {{"BG", QColor(255, 255, 128)},
               {"High", QColor(255, 0, 0)},
               {"Low", QColor(0, 128, 0)},
               {"+", {}},
               {"+", {}},
               {"-", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    const QImage before = Shown();
    if (c.chosen.isValid()) {
      WhenDialogOpens([&](QDialog& dialog) {
        dynamic_cast<QColorDialog&>(dialog).setCurrentColor(c.chosen);
        dialog.accept();
      });
    }
    Press(c.button);
    const QImage after = Shown();
    EXPECT_TRUE(after != before) << "the setting changes the plot";
    EXPECT_TRUE(after == Drawn()) << "and the plot shows it";
  }
  const CGraph& graph = plot_.object().graph();
  EXPECT_EQ(graph.background_color(), Rgb(255, 255, 128));
  EXPECT_EQ(levels_.end_color, Rgb(255, 0, 0));
  EXPECT_EQ(levels_.start_color, Rgb(0, 128, 0));
  EXPECT_EQ(levels_.divisor, 2);
}

TEST_F(GatingRegion, EnhanceSmallPopsFollowsTheMouseAndTheSpaceBar) {
  auto& enhance = *dialog_.findChild<QCheckBox*>();
  ASSERT_TRUE(enhance.isChecked());
  const std::function<void()> ways[] = {
      [&] { QTest::mouseClick(&enhance, Qt::LeftButton, {}, enhance.rect().center()); },
      [&] {
        enhance.setFocus();
        QTest::keyClick(&enhance, Qt::Key_Space);
      }};
  for (const auto& toggle : ways) {
    for (const bool expected : {false, true}) {
      const QImage before = Shown();
      toggle();
      EXPECT_EQ(enhance.isChecked(), expected);
      EXPECT_EQ(levels_.enhance, expected);
      const QImage after = Shown();
      EXPECT_TRUE(after != before);
      EXPECT_TRUE(after == Drawn());
    }
  }
}

// The same switch in "Edit 2P Graphics", which a double-click on the plot opens.
TEST_F(GatingRegion, TheBoxFollowsTheGraphsOwnDialog) {
  bool opened = false;
  WhenDialogOpens([&](QDialog& graphics) {
    opened = true;
    FindButton(graphics, "Enhance").click();
    graphics.accept();
  });
  QWidget& plot = PlotWindow();
  // Beside the region, which would take the double-click itself.
  QTest::mouseDClick(&plot, Qt::LeftButton, {}, QPoint(plot.width() / 5, plot.height() * 3 / 4));
  QCoreApplication::processEvents();
  ASSERT_TRUE(opened);
  EXPECT_FALSE(levels_.enhance);
  EXPECT_FALSE(dialog_.findChild<QCheckBox*>()->isChecked());
  EXPECT_TRUE(Shown() == Drawn());
}

}  // namespace
}  // namespace dravex
