#include "app/ui/embedding/in_place_frame.h"

#include <gmock/gmock.h>

#include <set>
#include <vector>

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QWhatsThis>

#include "app/ui/main_window_rig.h"

namespace dravex {
namespace {

using enum CommandId;

// A report edited in place, here in a window of its own.
class InPlaceFrame : public testing::Test, public MainWindowRig {
 protected:
  InPlaceFrame() : MainWindowRig(LaunchMode::kEmbedded) {}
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

// The frame follows a handle of its border, and tells of its new place once the handle is let go.
TEST_F(InPlaceFrame, TellsOfThePlaceThatItsBorderIsDraggedTo) {
  std::vector<QRect> told;
  CInPlaceFrame in_place(*frame, [&](const QRect& place) { told.push_back(place); });
  ASSERT_TRUE(in_place.Activate(0));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&in_place));
  in_place.SetItemRect(QRect(100, 80, 600, 700));
  const QRect before = in_place.ItemRect();
  EXPECT_EQ(before.size(), QSize(600, 700));

  QWidget& border = *frame->report_view().parentWidget();
  const QPoint corner = border.rect().bottomRight() - QPoint(2, 2);
  QTest::mousePress(&border, Qt::LeftButton, {}, corner);
  QTest::mouseMove(&border, corner - QPoint(30, 20));
  EXPECT_EQ(in_place.ItemRect().size(), QSize(570, 680));
  EXPECT_TRUE(told.empty());
  QTest::mouseMove(&border, corner - QPoint(50, 40));
  QTest::mouseRelease(&border, Qt::LeftButton, {}, corner - QPoint(50, 40));
  EXPECT_THAT(told, testing::ElementsAre(QRect(before.topLeft(), QSize(550, 660))));

  // A click on the border moves nothing, and says nothing.
  QTest::mouseClick(&border, Qt::LeftButton, {}, corner - QPoint(50, 40));
  EXPECT_EQ(told.size(), 1U);
}

// The keys of the commands that the report brings to the container work in place. Those of the
// report's own file, which the container holds, do not.
TEST_F(InPlaceFrame, TakesTheKeysOfTheCommandsItOffers) {
  ASSERT_TRUE(app->document().command().OpenData(
                  host.folder.Write("s1.asc", CountListText(RoundedGaussians({{50, 2, 10000}}))),
                  ReadErrors::kShown) == OpenResult::kOk);
  CInPlaceFrame in_place(*frame);
  ASSERT_TRUE(in_place.Activate(0));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&in_place));
  frame->UpdateControls();

  const std::set<CommandId> in_place_keys = {kOpenData, kAutoAnalysis, kGetNextFile,  kCopy,
                                             kPaste,    kSendToBack,   kBringToFront, kHelpIndex};
  int keys = 0;
  for (const CommandEntry& entry : frame->commands().entries()) {
    QAction& action = frame->command_actions()[entry.id];
    if (entry.shortcut.empty() || !action.isEnabled()) continue;
    ++keys;
    QSignalSpy triggered(&action, &QAction::triggered);
    const QKeyCombination key = action.shortcut()[0];
    QTest::keyClick(&frame->report_view().canvas(), key.key(), key.keyboardModifiers());
    EXPECT_EQ(triggered.size(), in_place_keys.contains(entry.id) ? 1 : 0) << entry.text;
  }
  EXPECT_GE(keys, 8);
  EXPECT_TRUE(clipboard.contents.metafile.has_value());
  // The test's program has no help pages, so the manual is asked for in vain.
  EXPECT_THAT(host.prompts.TakeTexts(), testing::Contains(testing::HasSubstr("drvx32.htm")));
}

}  // namespace
}  // namespace dravex
