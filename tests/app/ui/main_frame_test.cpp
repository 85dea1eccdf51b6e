#include "app/ui/window/main_frame.h"

#include <gtest/gtest.h>

#include <string>

#include <QDockWidget>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include "app/ui/main_window_rig.h"
#include "platform/text/numbers.h"
#include "support/ui/widgets.h"

namespace dravex {
namespace {

using enum CommandId;

// The main window on a histogram with two peaks, which either wizard can model.
class MainFrame : public testing::Test, public MainWindowRig {
 protected:
  MainFrame() : MainWindowRig(LaunchMode::kAutomation) {
    ShowFrame();
    host.folder.Write("cells.fcs",
                      CountListText(RoundedGaussians({{50, 2, 10000}, {100, 4, 1000}})));
    file_dialogs.Choose(host.folder.path(), {"cells.fcs"});
    Run(kOpenData);
  }

  void Run(CommandId id) {
    ASSERT_TRUE(frame->commands().Run(id)) << static_cast<int>(id);
    frame->UpdateControls();
  }
};

// Each time its wizard starts, a wizard's bar floats an eighth of the window across and a ninth of
// it down below the menus, whatever the window's size; in between it stays where the user put it.
TEST_F(MainFrame, AWizardBarFloatsNearTheTopLeftEachTimeItsWizardStarts) {
  const struct {
    CommandId run, quit;
    const char* bar;
  } wizards[] = {{kSyncWizard, kSyncWizardQuit, "Sync Wizard"},
                 {kProlifWizard, kProlifWizardQuit, "Proliferation Wizard"}};
  for (const auto& [run, quit, name] : wizards) {
    auto* bar = frame->findChild<QDockWidget*>(name);
    ASSERT_NE(bar, nullptr) << name;
    for (const QSize size : {QSize(1200, 900), QSize(900, 1000)}) {
      frame->resize(size);
      ASSERT_EQ(frame->size(), size);
      Run(run);
      ASSERT_TRUE(bar->isVisible()) << name;
      EXPECT_TRUE(bar->isFloating());
      const int menus = frame->menuBar()->height();
      const QPoint place(size.width() / 8, menus + (size.height() - menus) / 9);
      EXPECT_EQ(bar->pos(), frame->mapToGlobal(place)) << name << " " << size.width();

      const QPoint moved = bar->pos() + QPoint(300, 200);
      bar->move(moved);
      frame->UpdateControls();
      EXPECT_EQ(bar->pos(), moved);

      host.prompts.answers = {Answer::kYes};
      Run(quit);
      EXPECT_FALSE(bar->isVisible()) << name;
    }
  }
}

// At any scroll and zoom a new object's top is half an inch of the page below the top of what the
// view shows, and its left an inch right of the view's left: half an inch into the page,
// unscrolled.
TEST_F(MainFrame, ANewObjectLandsHalfAnInchBelowTheVisibleTop) {
  ReportView& view = frame->report_view();
  const double pixels_per_inch = view.canvas().GetDisplay().PixelsPerInch();
  const struct {
    double zoom;
    QPoint scroll;
  } cases[] = {{CZoom::kActualSize, {0, 0}},
               {CZoom::kActualSize, {0, 400}},
               {200, {300, 1200}},
               {50, {0, 0}}};
  for (const auto& [zoom, scroll] : cases) {
    view.view().SetZoom(zoom);
    view.horizontalScrollBar()->setValue(scroll.x());
    view.verticalScrollBar()->setValue(scroll.y());
    ASSERT_EQ(QPoint(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()),
              scroll);
    Run(kInsertRectangle);

    const CDrag& added = *app->document().page().objects().Objects().back();
    const QPoint shown = view.canvas().ToPixel(added.GetRect().TopLeft());
    const double inch = pixels_per_inch * zoom / CZoom::kActualSize;
    EXPECT_NEAR(shown.y(), inch / 2, 1) << zoom << " " << scroll.y();
    EXPECT_NEAR(shown.x(), inch, 1) << zoom << " " << scroll.x();
    SaveScreenshot(*frame, "inserted_at_" + std::to_string(TruncateToInt(zoom)) + "_scrolled_" +
                               std::to_string(scroll.y()));
  }
}

}  // namespace
}  // namespace dravex
