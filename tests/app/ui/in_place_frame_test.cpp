#include "app/ui/in_place_frame.h"

#include <gtest/gtest.h>

#include <optional>

#include <QComboBox>
#include <QTest>
#include <QToolBar>
#include <QWhatsThis>

#include "app/dravex_app.h"
#include "app/ui/main_frame.h"
#include "support/test_document.h"

namespace dravex {
namespace {

using enum CommandId;

// A report edited in place, here in a window of its own.
class InPlaceFrame : public testing::Test, public TestDocument {
 protected:
  InPlaceFrame() {
    document.reset();
    app.emplace(Services(LaunchMode::kEmbedded));
    frame.emplace(*app);
  }

  std::optional<CDravexApp> app;
  std::optional<CMainFrame> frame;
};

TEST_F(InPlaceFrame, BorrowsTheReportViewAndOffersTheToolbarWithContextHelp) {
  ReportView& view = frame->report_view();
  {
    CInPlaceFrame in_place(*frame);
    ASSERT_TRUE(in_place.Activate(0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&in_place));
    EXPECT_TRUE(in_place.isAncestorOf(&view));
    EXPECT_EQ(frame->centralWidget(), nullptr);
    EXPECT_TRUE(view.isVisible());

    auto* toolbar = in_place.findChild<QToolBar*>();
    ASSERT_NE(toolbar, nullptr);
    const CommandActions& actions = frame->command_actions();
    const QList<QAction*> shown = toolbar->actions();
    EXPECT_EQ(shown.size(), 19);
    EXPECT_TRUE(shown.contains(&actions[kContextHelp]));
    EXPECT_FALSE(shown.contains(&actions[kHelp]));
    EXPECT_EQ(shown.indexOf(&actions[kContextHelp]), 14);
    EXPECT_EQ(in_place.findChild<QComboBox*>(), nullptr);

    actions[kContextHelp].trigger();
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    QWhatsThis::leaveWhatsThisMode();
  }
  EXPECT_EQ(frame->centralWidget(), &view);
}

}  // namespace
}  // namespace dravex
