/*
 * Opens the property windows for real, works them with keys and mouse, and then checks the values,
 * objects and widgets that are left. A modal call returns only once its window is closed, so a
 * test first registers a callback for the window and then makes the call that opens it. The
 * callback has to close that window, or the call would not return. Where one window opens another,
 * the callback for the inner one is registered inside the outer one, just before the key or click
 * that opens it.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "platform/qt/convert.h"
#include "propertyui/lists/object_display.h"
#include "propertyui/lists/smart_list_dlg.h"
#include "propertyui/pages/edit_property_dlg.h"
#include "propertyui/sample_objects.h"
#include "propertyui/ui/dialogs/kmr_status_wnd.h"
#include "propertyui/ui/grid/picker_button.h"
#include "propertyui/ui/qt_object_editor.h"
#include "support/test_host.h"
#include "support/ui/keyboard.h"
#include "support/ui/widgets.h"

namespace dravex {
namespace {

using testing::ElementsAre;

class PropertyWindowsTest : public testing::Test {
 protected:
  TestHost host_;
  QtObjectEditor editor_;
};

// Relies on the focused editor carrying its row's name as its accessible name. Some widget must
// have the focus, since the pointer is not checked.
std::string FocusedRow(const QDialog& dialog) {
  return FromQt(dialog.focusWidget()->accessibleName());
}

TEST_F(PropertyWindowsTest, EveryKindOfRowWorksByKeyboard) {
  CEditPropertyDlg page(editor_);
  int presses = 0;
  page.AddHeadingRow("General");
  page.AddTextRow("Name", "A <b>name</b> & nothing else.", "old");
  page.AddTextRow("Serial number", "Cannot be changed.", "17", false, false);
  page.AddBoolRow("Active", "Whether it takes part.", false);
  page.AddChoiceRow("Shape", "The curve that is fitted.", "Gaussian", {"Gaussian", "Rectangle"});
  page.AddHeadingRow();
  page.AddRealRow("Low linearity", "The lowest ratio of G2 to G1 that the search tries.", 1.9, 1.85,
                  1.94);
  page.AddColorRow("Color", "Of the filled curve.", Rgb(200, 0, 0));
  page.AddButtonRow("Defaults", "Start again.", "Reset", [&] { ++presses; });

  WhenDialogIsActive([&](QDialog& window) {
    // A first opening is as tall as the rows: no scroll bar, and no empty strip below them.
    const auto& table = *window.findChild<QTableWidget*>();
    int rows_height = 0;
    for (int line = 0; line < table.rowCount(); ++line) rows_height += table.rowHeight(line);
    EXPECT_EQ(table.viewport()->height(), rows_height);

    // The focus starts in "Name", and the typed text replaces "old". The first Tab passes over the
    // read-only serial number to "Active", where Space ticks the box. Down then moves "Shape" from
    // Gaussian to Rectangle, and the last Tab passes over the empty heading to "Low linearity".
    TypeText(window, "new");
    PressKeys(window, {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Tab});
    // Below the row's lowest value of 1.85, to provoke the error list further down.
    TypeText(window, "1.5");
    PressKeys(window, {Qt::Key_Tab});
    WhenDialogOpens([](QDialog& picker) {
      dynamic_cast<QColorDialog&>(picker).setCurrentColor(Qt::blue);
      picker.accept();
    });
    // The first Space opens the color dialog and the second presses "Defaults". The Tab after it
    // wraps round from the last row to the first, and Backtab goes the other way.
    PressKeys(window, {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Tab});
    EXPECT_EQ(FocusedRow(window), "Name");
    PressKeys(window, {Qt::Key_Backtab});
    EXPECT_EQ(FocusedRow(window), "Defaults");

    WhenDialogIsActive([](QDialog& errors) {
      SaveScreenshot(errors, "property_errors");
      EXPECT_EQ(errors.findChild<QListWidget*>()->count(), 1);
      PressKeys(errors, {Qt::Key_Return});
    });
    // Enter confirms the page even though the focus is on the "Defaults" button, which is why
    // `presses` is still 1 at the end. The one error listed is for 1.5. The page stays open, and a
    // second Enter is accepted with the row at 1.85, its nearest limit.
    PressKeys(window, {Qt::Key_Return});
    EXPECT_TRUE(window.isVisible());
    SaveScreenshot(window, "property_page");
    PressKeys(window, {Qt::Key_Return});
  });

  ASSERT_TRUE(page.DoModal());
  EXPECT_EQ(page.GetTextRow("Name"), "new");
  EXPECT_TRUE(page.GetBoolRow("Active"));
  EXPECT_EQ(page.GetChoiceRowText("Shape"), "Rectangle");
  EXPECT_EQ(page.GetRealRow("Low linearity"), 1.85);
  EXPECT_EQ(page.GetColorRow("Color"), Rgb(0, 0, 255));
  EXPECT_EQ(presses, 1);
}

TEST_F(PropertyWindowsTest, EnterInAMultiLineRowOpensTheTextInsteadOfClosing) {
  CEditPropertyDlg page(editor_);
  page.AddTextRow("Equation", "", "a\r\nb", true);
  page.AddTextRow("Untouched", "", "c\r\nd", true);
  CPropertyItem* option_row = nullptr;
  page.SetOption("More", [&](CPropertyItem* row) { option_row = row; });
  // The text that the scripted prompt gives back when Enter opens the "Equation" row.
  host_.prompts.texts = {"a\nb\nc"};
  WhenDialogIsActive([](QDialog& window) {
    PressKeys(window, {Qt::Key_Return});
    // The option's callback receives the row that is current when the button is clicked, here
    // still "Equation".
    FindButton(window, "More").click();
    // Ctrl+Tab leaves the rows for the window's buttons. From there Enter closes the page instead
    // of opening the text again.
    PressKeys(window, {Qt::CTRL | Qt::Key_Tab});
    EXPECT_EQ(window.focusWidget(), &FindButton(window, "OK"));
    PressKeys(window, {Qt::Key_Return});
  });
  ASSERT_TRUE(page.DoModal());
  EXPECT_EQ(page.GetTextRow("Equation"), "a\nb\nc");
  // A row that was never opened keeps its \r\n line ends.
  EXPECT_EQ(page.GetTextRow("Untouched"), "c\r\nd");
  EXPECT_EQ(option_row, page.FindRow("Equation"));
}

TEST_F(PropertyWindowsTest, APageKeepsTheSizeThatTheUserGaveIt) {
  PagedObject object("Configuration");
  object.fill = [](auto&) {};
  WhenDialogIsActive([](QDialog& window) {
    window.resize(701, 403);
    // The page is cancelled, yet its size is still stored, in a profile section whose name ends
    // with the object's name.
    PressKeys(window, {Qt::Key_Tab, Qt::Key_Escape});
  });
  object.EditProperties(editor_);
  EXPECT_TRUE(host_.profile.Find("CEditPropertyDlgBaseConfiguration", "RIGHT"));

  WhenDialogOpens([](QDialog& window) {
    EXPECT_EQ(window.size(), QSize(701, 403));
    window.reject();
  });
  object.EditProperties(editor_);
}

TEST_F(PropertyWindowsTest, ATreeFollowsItsObjectsAndCannotBeCancelledAfterAChange) {
  Branch root("G0/G1", 3);
  WhenDialogIsActive([](QDialog& window) {
    auto& tree = *window.findChild<QTreeWidget*>();
    PressKeys(window, {Qt::Key_Tab, Qt::Key_Tab});
    // Goes into "Twigs", but the object still has three twigs until the page is left.
    TypeText(window, "2");
    // Taken before the click, because the click makes the page apply the 2 and so removes the very
    // twig that is being clicked. The selection therefore stays on the root.
    const QRect third = tree.visualItemRect(tree.topLevelItem(0)->child(2));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 2);

    // Down moves to Twig 1. Neither Escape nor closing the window works any more, since the number
    // of twigs has already been changed.
    PressKeys(window, {Qt::Key_Down, Qt::Key_Escape});
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(FromQt(window.windowTitle()), "Edit Properties for Twig 1");

    // The button replaces itself, and the focus stays on its row.
    PressKeys(window, {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Space});
    EXPECT_EQ(FocusedRow(window), "Defaults");
    SaveScreenshot(window, "property_tree");
    PressKeys(window, {Qt::Key_Return});
  });
  EXPECT_TRUE(root.EditProperties(editor_));
  // Two twigs under the root, plus the one that "Defaults" gave Twig 1 through Resize(1).
  EXPECT_EQ(root.CountDescendants(), 3);
}

TEST_F(PropertyWindowsTest, ListCommandsActOnTheRowThatTheKeysSelected) {
  Branch branch("Branch", 3);
  branch.SetDescription("Three twigs to begin with");
  WhenDialogIsActive([](QDialog& window) {
    // No row is chosen yet, so none looks chosen.
    const auto& items = *window.findChild<QTreeView*>();
    EXPECT_TRUE(items.hasFocus());
    EXPECT_FALSE(items.currentIndex().isValid());
    // The first Down selects the first row, so three of them reach the third, which "Up" then
    // moves to the middle.
    PressKeys(window, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});
    SaveScreenshot(window, "child_list");
    FindButton(window, "Up").click();
    // Renaming starts in the middle row. Tab goes on to the row below and then wraps round to the
    // top one, hence the order of the three names. The first Return only ends the renaming, and
    // the second closes the list.
    PressKeys(window, {Qt::Key_F2});
    TypeText(window, "Middle");
    PressKeys(window, {Qt::Key_Tab});
    TypeText(window, "Last");
    PressKeys(window, {Qt::Key_Tab});
    TypeText(window, "First");
    PressKeys(window, {Qt::Key_Return});
    EXPECT_TRUE(window.isVisible());
    PressKeys(window, {Qt::Key_Return});
  });
  // Marks the third twig. Finding the mark at index 1 afterwards shows that the object itself was
  // moved, not just its label.
  branch.GetChildAt(2)->SetInt("Level", 3);
  using namespace list_button;
  EXPECT_TRUE(editor_.ShowChildren(
      branch, {.buttons = kEdit | kCopy | kUpAndDown | kOpenAndSave | kHelp | kCancel,
               .editable_labels = true}));
  EXPECT_THAT(ChildNames(branch), ElementsAre("First", "Middle", "Last"));
  EXPECT_EQ(branch.GetChildAt(1)->GetIntProperty("Level"), 3);
}

TEST_F(PropertyWindowsTest, ARowDraggedOntoTheMainListIsAdded) {
  CSmartObject source("Source");
  CSmartObject target("Target");
  AddLeaves(source, {"a", "b"});
  CSmartListDlg dialog(editor_, target, {.buttons = list_button::kAdd | list_button::kReplace});
  dialog.SetTree({.object = &source});
  dialog.SetLinkObject(source);
  WhenDialogIsActive([](QDialog& window) {
    auto* offered = &FindNamed<QTreeView>(window, "Source");
    auto* items = &FindNamed<QTreeView>(window, "Items");
    const auto drag = [&](int row, const QWidget& onto) {
      QWidget* viewport = offered->viewport();
      const QPoint from = offered->visualRect(offered->model()->index(row, 0)).center();
      // The whole drag is sent to the viewport where it began, so the target is expressed in that
      // viewport's coordinates and may lie outside it.
      const QPoint to = viewport->mapFromGlobal(onto.mapToGlobal(onto.rect().center()));
      QTest::mousePress(viewport, Qt::LeftButton, {}, from);
      for (const QPoint point : {from + QPoint(2, 0), to}) QTest::mouseMove(viewport, point);
      QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    };
    // Dropping "a" on a button must add nothing. Only "b", dropped on the main list, arrives in
    // the target.
    drag(0, FindButton(window, "OK"));
    drag(1, *items);
    SaveScreenshot(window, "child_list_with_source");
    window.accept();
  });
  dialog.DoModal();
  EXPECT_THAT(ChildNames(target), ElementsAre("b"));
}

TEST_F(PropertyWindowsTest, DetailsShowAndEditAnObjectsProperties) {
  CSmartObject object("Top");
  object.SetDouble("0 Ratio", 1.5);
  CDumbObject listener("Listener");
  // Gives the notification window the one link whose text is checked below.
  listener.Connect(object, NOTIFY_CHANGED);
  WhenDialogIsActive([](QDialog& list) {
    WhenDialogIsActive([](QDialog& details) {
      SaveScreenshot(details, "show_properties");
      WhenDialogIsActive([](QDialog& value) {
        SaveScreenshot(value, "property_value");
        // Only the leading number counts: the property ends up as 2.25 and the rest of the text is
        // dropped.
        TypeText(value, "2.25 or so");
        PressKeys(value, {Qt::Key_Return});
      });
      PressKeys(details, {Qt::Key_Home, Qt::Key_F2});
      WhenDialogOpens([](QDialog& links) {
        SaveScreenshot(links, "notifications");
        EXPECT_EQ(FromQt(links.findChild<QTreeWidget*>()->topLevelItem(0)->text(1)),
                  "4519998 [UPDATE]");
        links.accept();
      });
      FindButton(details, "Show Common Interface Notifications...").click();
      details.accept();
    });
    FindButton(list, "Details...").click();
    list.accept();
  });
  SetShowAll(true);
  editor_.ShowChildren(object);
  // The setting belongs to no window or object of this test, so it is switched back by hand.
  SetShowAll(false);
  EXPECT_EQ(object.GetDoubleProperty("0 Ratio"), 2.25);
}

TEST_F(PropertyWindowsTest, PickersKeepTheirValueWhenCancelled) {
  CPickerButton picker("Pick...");
  picker.show();
  picker.SetColor(Rgb(1, 2, 3));
  WhenDialogOpens([](QDialog& dialog) { dialog.reject(); });
  picker.click();
  EXPECT_EQ(picker.color(), Rgb(1, 2, 3));
  // Cancelling does not clear this, although the color is the one that was set before.
  EXPECT_TRUE(picker.changed());

  picker.SetSwatches({kBlack, kWhite}, 0);
  // The swatches open a popup menu and not a dialog, so a zero timer is used: it fires once the
  // menu's own event loop is running. The second action is swatch 1, while the picker started at
  // 0.
  QTimer::singleShot(0, [] {
    auto& menu = dynamic_cast<QMenu&>(*QApplication::activePopupWidget());
    menu.setActiveAction(menu.actions()[1]);
    SaveScreenshot(menu, "color_menu");
    QTest::keyClick(&menu, Qt::Key_Return);
  });
  picker.click();
  EXPECT_EQ(picker.swatch_index(), 1);

  picker.SetPickedFont(QFont("Liberation Sans", 12), kBlack);
  WhenDialogOpens([](QDialog& dialog) {
    dynamic_cast<QFontDialog&>(dialog).setCurrentFont(QFont("Liberation Sans", 18));
    dialog.accept();
  });
  picker.click();
  EXPECT_EQ(picker.picked_font().pointSize(), 18);
}

TEST_F(PropertyWindowsTest, TheStatusWindowIsCreatedOnce) {
  QWidget owner;
  owner.show();
  CKmrStatusWnd status(&owner);
  status.Show("Reading the database.  0 % complete...");
  status.Show("Reading the database.  50 % complete...");
  // Has to be an assertion that stops the test, since the next lines dereference the label.
  ASSERT_EQ(owner.findChildren<QLabel*>().size(), 1);
  EXPECT_TRUE(owner.findChild<QLabel*>()->text().contains("50"));
  SaveScreenshot(*owner.findChild<QLabel*>(), "status_window");
  status.Close();
  // The label must be gone as soon as Close returns, with no event loop run in between.
  EXPECT_EQ(owner.findChild<QLabel*>(), nullptr);
}

}  // namespace
}  // namespace dravex
