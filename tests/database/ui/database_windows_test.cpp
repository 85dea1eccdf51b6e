/*
 * Opens the viewer and keyword map windows over data files in the test host's folder, works their
 * actions and widgets as a user would, and compares what they show with the bytes left on disk.
 * The fixture writes and activates a two-record database; a test that needs other records rewrites
 * the file and detaches the database before it opens the viewer. The viewer tests point shown_in
 * at a local QtDatabaseWindows before ShowViewer. Questions are answered either by replies queued
 * in host.prompts or, under a HostScope with DialogPrompts, by callbacks registered ahead that
 * click the buttons of real message boxes.
 */
#include <gmock/gmock.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include "database/database_rig.h"
#include "database/held_messages.h"
#include "database/ui/db_viewer_window.h"
#include "database/ui/keyword_map_window.h"
#include "database/ui/qt_database_windows.h"
#include "datafiles/ui/dialog_prompts.h"
#include "platform/qt/convert.h"
#include "platform/text/numbers.h"
#include "support/ui/widgets.h"

namespace dravex {
namespace {

class DatabaseWindowsTest : public DatabaseRig, public testing::Test {
 protected:
  DatabaseWindowsTest() {
    // A tab ends each field, the last one too, so this is a header with the fields A and B and two
    // records. The tests that compare the whole file count on this form.
    host.folder.Write("data/Database1.txt", "A\tB\t\r\na1\tb1\t\r\na2\tb2\t\r\n");
    first().SetFlag(db_property::kPrompt, false);
    EXPECT_TRUE(first().ActivateDatabase(true));
  }

  // Looks through the application's top-level widgets by type, so a test needs no handle from
  // ShowViewer. It gives the first viewer found, hidden or not, and null when there is none, which
  // callers check before they use it.
  static DbViewerWindow* OpenViewer() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* viewer = dynamic_cast<DbViewerWindow*>(widget)) return viewer;
    }
    return nullptr;
  }
  // A status window is a label that belongs to the viewer as a child and yet is a window of its
  // own. isWindow() leaves out the labels laid out inside the viewer, and isVisible() leaves out a
  // status window that is hidden.
  static std::vector<QLabel*> StatusWindows(const QWidget& viewer) {
    std::vector<QLabel*> found;
    for (QLabel* label : viewer.findChildren<QLabel*>()) {
      if (label->isWindow() && label->isVisible()) found.push_back(label);
    }
    return found;
  }
};

TEST_F(DatabaseWindowsTest, TheViewerShowsTheRecordsAndOffersWhatTheSelectionAllows) {
  QtDatabaseWindows qt_windows(windows.editor());
  shown_in = &qt_windows;
  first().ShowViewer(true);
  DbViewerWindow* found = OpenViewer();
  ASSERT_TRUE(found);
  DbViewerWindow& window = *found;
  SaveScreenshot(window, "database_viewer");

  // The model is held by reference and read again after the deletion below, so its row count has
  // to follow the database without the window being opened anew.
  const QAbstractItemModel& model = *window.table().model();
  ASSERT_EQ(model.rowCount(), 2);
  // Column 0 is the record's Id, which moves the fields one to the right: A is column 1 and B is
  // column 2. Rows count from 0, so index(1, 1) is field A of the second record, a2.
  EXPECT_EQ(FromQt(model.headerData(0, Qt::Horizontal).toString()), "Id");
  EXPECT_EQ(FromQt(model.headerData(2, Qt::Horizontal).toString()), "B");
  EXPECT_EQ(FromQt(model.index(1, 1).data().toString()), "a2");
  // No row is selected yet, so there is nothing to delete.
  EXPECT_FALSE(window.ActionFor(ViewerCommand::kDeleteRecord)->isEnabled());
  EXPECT_TRUE(window.ActionFor(ViewerCommand::kActivation)->isChecked());

  // What the commands allow follows a login made in the main window, once the viewer is active.
  EXPECT_TRUE(window.ActionFor(ViewerCommand::kEditMap)->isEnabled());
  group = UserGroup::kStandard;
  // sendEvent delivers the event before it returns, so the check can follow at once, and the test
  // does not depend on a window manager that really activates the window.
  QEvent activation(QEvent::ActivationChange);
  QCoreApplication::sendEvent(&window, &activation);
  EXPECT_FALSE(window.ActionFor(ViewerCommand::kEditMap)->isEnabled());
  group = UserGroup::kAdvanced;
  QCoreApplication::sendEvent(&window, &activation);
  EXPECT_TRUE(window.ActionFor(ViewerCommand::kEditMap)->isEnabled());

  window.table().selectRow(1);
  EXPECT_TRUE(window.ActionFor(ViewerCommand::kDeleteRecord)->isEnabled());
  // The answer has to be queued before the trigger, because the question is asked while trigger()
  // runs.
  host.prompts.answers = {Answer::kYes};
  window.ActionFor(ViewerCommand::kDeleteRecord)->trigger();
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(host.folder.Read("data/Database1.txt"), "A\tB\t\r\na1\tb1\t\r\n");
}

// A login in the main window changes what the viewer offers, and the viewer follows it.
TEST_F(DatabaseWindowsTest, TheViewerFollowsWhatTheLoginAllows) {
  QtDatabaseWindows qt_windows(windows.editor());
  shown_in = &qt_windows;
  group = UserGroup::kAdvanced;
  first().ShowViewer(true);
  DbViewerWindow* window = OpenViewer();
  ASSERT_TRUE(window);
  // The action is held by reference, so each isEnabled() below reads its state at that moment.
  const QAction& edit_map = *window->ActionFor(ViewerCommand::kEditMap);
  ASSERT_TRUE(edit_map.isEnabled());
  // Ticks go by, without a click in the viewer, until it shows `enabled` or a while has passed.
  const auto shown_after_ticks = [&edit_map](bool enabled) {
    QElapsedTimer waited;
    waited.start();
    // Each round runs a nested event loop for about 20 ms, in which the viewer's own timers can
    // fire. The wait ends as soon as the state is right, and after five seconds at the latest, so
    // a slow machine costs time and not a failure.
    while (edit_map.isEnabled() != enabled && waited.elapsed() < 5000) {
      QEventLoop loop;
      QTimer::singleShot(20, &loop, &QEventLoop::quit);
      loop.exec();
    }
    // The state is compared once more, since the loop may also have ended because the time ran
    // out.
    return edit_map.isEnabled() == enabled;
  };
  list->SetEnableEditMapping(false);
  EXPECT_TRUE(shown_after_ticks(false));
  list->SetEnableEditMapping(true);
  EXPECT_TRUE(shown_after_ticks(true));
}

// The viewer's progress is a small window of its own over the viewer, gone when the work ends;
// the last record is in view.
TEST_F(DatabaseWindowsTest, TheViewersProgressIsAStatusWindowOverIt) {
  std::string records = "A\tB\t\r\n";
  // With 300 records the table is taller than its window; otherwise there would be nothing to
  // scroll and the position of the last record would prove nothing.
  for (int n = 1; n <= 300; ++n) records += Format("a%d\tb%d\t\r\n", n, n);
  host.folder.Write("data/Database1.txt", records);
  // The constructor activated the database over the two-record file, so it is detached once the
  // file has been replaced and before the viewer reads it.
  first().Detach();
  QtDatabaseWindows qt_windows(windows.editor());
  shown_in = &qt_windows;
  first().ShowViewer(true);
  DbViewerWindow* window = OpenViewer();
  ASSERT_TRUE(window);
  const QScrollBar& scroll_bar = *window->table().verticalScrollBar();
  // Without this check a table that fits its window would pass the next one, with value and
  // maximum both 0.
  EXPECT_GT(scroll_bar.value(), 0);
  EXPECT_EQ(scroll_bar.value(), scroll_bar.maximum());
  // The search is repeated at each call, as the label comes and goes with the progress.
  const auto status_windows = [&] { return StatusWindows(*window); };
  EXPECT_TRUE(status_windows().empty());

  window->ShowProgress("Reading the database.  50 % complete...");
  ASSERT_EQ(status_windows().size(), 1U);
  const QLabel& status = *status_windows().front();
  EXPECT_EQ(FromQt(status.text()), "Reading the database.  50 % complete...");
  // Both are windows, so their geometries are in the same screen coordinates. The centres may lie
  // up to 6 pixels apart, horizontal and vertical distance added, which leaves room for rounding.
  EXPECT_LE((status.geometry().center() - window->geometry().center()).manhattanLength(), 6);
  // An empty text ends the progress and takes the status window away.
  window->ShowProgress("");
  EXPECT_TRUE(status_windows().empty());
}

// The progress window lets events run, in which a batch or another program may store a record: the
// reading has let go of the file by then, and the new record comes after those read.
TEST_F(DatabaseWindowsTest, ARecordStoredWhileTheViewerReadsIsStoredAndShownLast) {
  // The reading must last long enough for the progress window to appear and events to run;
  // while_reading below confirms that it did.
  constexpr int kRecords = 100000;
  std::string records = "A\tB\t\r\n";
  for (int n = 1; n <= kRecords; ++n) records += Format("a%d\tb%d\t\r\n", n, n);
  host.folder.Write("data/Database1.txt", records);
  first().Detach();
  QtDatabaseWindows qt_windows(windows.editor());
  shown_in = &qt_windows;
  bool while_reading = false;
  std::optional<CSmartDatabase::SaveResult> stored;
  // A timer of 0 ms fires as soon as events are handled, here inside ShowViewer, since nothing
  // else in this test runs them before the checks. It is therefore set before that call, and the
  // variables it writes to are declared before it.
  QTimer::singleShot(0, [&] {
    const DbViewerWindow* viewer = OpenViewer();
    while_reading = viewer && !StatusWindows(*viewer).empty();
    stored = first().SaveRecord(false);
  });
  first().ShowViewer(true);

  EXPECT_TRUE(while_reading);
  // If the timer had not fired, stored would still be empty and differ from kSaved, so this also
  // proves that the save took place.
  EXPECT_EQ(stored, CSmartDatabase::SaveResult::kSaved);
  EXPECT_THAT(host.prompts.TakeTexts(), testing::IsEmpty());
  // The record saved is an empty one, two fields with nothing before their tabs, and it stands
  // after the 100000 lines that were being read.
  EXPECT_EQ(host.folder.Read("data/Database1.txt"), records + "\t\t\r\n");
  const CKmrDbViewer& viewer = *first().viewer();
  ASSERT_EQ(viewer.rows().size(), kRecords + 1U);
  // Rows count from 0 and ids from 1: row 99999 holds a100000, the last record read, and the row
  // after it is the stored record with the id 100001.
  EXPECT_EQ(viewer.rows()[kRecords - 1].cells.front(), Format("a%d", kRecords));
  EXPECT_EQ(viewer.rows().back().id, std::to_string(kRecords + 1));
  EXPECT_THAT(viewer.rows().back().cells, testing::ElementsAre("", ""));
  ASSERT_TRUE(OpenViewer());
  EXPECT_EQ(OpenViewer()->table().model()->rowCount(), kRecords + 1);
}

TEST_F(DatabaseWindowsTest, TheMapWindowAddsKeywordsAndKeepsOnlyNamesThatAreFree) {
  SetKeyword("Analysis keywords", "Z_RCS", "1.1");
  CKeywordMapDlg dialog(first(), first().map_definition(), results);
  KeywordMapWindow window(dialog);
  window.show();
  // Making the group current is what fills the keyword list, so it comes before the list is looked
  // at.
  for (QTreeWidgetItem* group : window.groups().findItems("Analysis keywords", Qt::MatchExactly)) {
    window.groups().setCurrentItem(group);
  }
  ASSERT_EQ(window.keywords().topLevelItemCount(), 1);
  window.keywords().topLevelItem(0)->setSelected(true);
  FindButton(window, "Add").click();
  // The two fields of the database, A and B, come first and the added one third. It takes the
  // keyword's name as its field name until the user changes it.
  ASSERT_EQ(window.fields().topLevelItemCount(), 3);
  EXPECT_EQ(FromQt(window.fields().topLevelItem(2)->text(0)), "Z_RCS");
  // At its first size each column shows its title and the new field's texts whole.
  QCoreApplication::processEvents();
  SaveScreenshot(window, "keyword_map");
  const QTreeWidget& fields = window.fields();
  const QHeaderView& header = *fields.header();
  for (int column = 0; column < fields.columnCount(); ++column) {
    SCOPED_TRACE(column);
    const QTreeWidgetItem& added = *fields.topLevelItem(2);
    // The width needed is that of the longer text, the column's title or the new field's entry,
    // each measured in the font that it is drawn with.
    const int text =
        std::max(header.fontMetrics().horizontalAdvance(fields.headerItem()->text(column)),
                 fields.fontMetrics().horizontalAdvance(added.text(column)));
    EXPECT_GT(header.sectionSize(column), text);
    // The text must also end inside the visible part of the list. A column that starts at 120 with
    // a text 60 pixels wide needs a viewport of at least 180, or the user would have to scroll.
    EXPECT_LE(header.sectionViewportPosition(column) + text, fields.viewport()->width());
  }

  // The name a differs from the field A only by case and still counts as taken. The window puts
  // the former name back and says so once, while the free name RCS below reaches the dialog's map.
  window.fields().topLevelItem(2)->setText(0, "a");
  QCoreApplication::processEvents();
  EXPECT_EQ(FromQt(window.fields().topLevelItem(2)->text(0)), "Z_RCS");
  EXPECT_THAT(host.prompts.TakeTexts(),
              testing::ElementsAre(testing::HasSubstr("The field name you entered, a")));
  window.fields().topLevelItem(2)->setText(0, "RCS");
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog.map().GetField(2)->GetName(), "RCS");

  // Accepting changes the records already stored, which is asked about first, so the answer is
  // queued before accept().
  host.prompts.answers = {Answer::kYes};
  window.accept();
  EXPECT_EQ(host.folder.Read("data/Database1.txt"),
            "A\tB\tRCS\t\r\na1\tb1\t??\t\r\na2\tb2\t??\t\r\n");
}

// A picture of a message box over the window it speaks for, as the user sees them, saved as
// SaveScreenshot saves one.
void SaveBoxOverWindow(QWidget& window, QWidget& box, std::string_view name) {
  // Pictures are made only when the environment names a folder for them; in other runs the
  // function returns before it draws anything.
  const QString folder = qEnvironmentVariable("DRAVEX_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QPixmap scene = window.grab();
  const QPixmap shown = box.grab();
  QPainter painter(&scene);
  // The box is centred: one of 300 by 120 over a window of 520 by 260 has its corner at (110, 70).
  const QPoint corner((scene.width() - shown.width()) / 2, (scene.height() - shown.height()) / 2);
  painter.drawPixmap(corner, shown);
  painter.setPen(Qt::black);
  // The rectangle is moved out by one pixel at the left and top, and drawRect draws its right and
  // bottom lines just past the given size, so the frame surrounds the box without covering any of
  // it.
  painter.drawRect(QRect(corner, shown.size()).adjusted(-1, -1, 0, 0));
  painter.end();
  scene.save(folder + '/' + ToQt(name) + ".png");
}

// The map file cannot be written (a folder has taken its name): OK puts the rewritten data file
// back, then says so in one box, and keeps the window open with the user's map, for another try.
TEST_F(DatabaseWindowsTest, AMapThatCannotBeWrittenKeepsTheMapWindowOpenAndSaysWhy) {
  // Declared before the HostScope that refers to it, so that it is destroyed after the scope has
  // ended.
  DialogPrompts boxes;
  const HostScope shown(
      {boxes, host.profile, host.clock, host.events, host.status, host.shell, Host().folders});
  const Path map = host.folder / "data/Database1.map";
  std::filesystem::remove(map);
  // A folder at the map's name makes opening it for writing fail whatever the user's permissions
  // are, which a read-only file would not do for root.
  std::filesystem::create_directories(map);
  const std::string before = host.folder.Read("data/Database1.txt");

  SetKeyword("Analysis keywords", "Z_RCS", "1.1");
  CKeywordMapDlg dialog(first(), first().map_definition(), results);
  KeywordMapWindow window(dialog);
  window.show();
  for (QTreeWidgetItem* group : window.groups().findItems("Analysis keywords", Qt::MatchExactly)) {
    window.groups().setCurrentItem(group);
  }
  window.keywords().topLevelItem(0)->setSelected(true);
  FindButton(window, "Add").click();

  // While a box stands, the user may be logged out: the files are as they were at every one.
  const auto files = [&] {
    std::vector<std::string> bytes;
    for (const char* name :
         {"data/Database1.txt", "data/Database1.txt backup", "data/Database1 key.txt"}) {
      bytes.push_back(host.folder.Read(name));
    }
    return bytes;
  };
  const std::vector<std::string> files_before = files();
  std::vector<std::string> told;
  std::vector<std::vector<std::string>> files_at_box;
  // Sets up the reply to the next box. The callback runs after this function has returned, so it
  // keeps copies of button and next, whose arguments may be gone by then, and refers only to the
  // test's own variables.
  const auto answer = [&](std::string_view button, const std::function<void()>& next) {
    WhenDialogOpens([&, button, next](QDialog& opened) {
      auto& box = dynamic_cast<QMessageBox&>(opened);
      told.push_back(FromQt(box.text()));
      files_at_box.push_back(files());
      if (told.size() == 2) SaveBoxOverWindow(window, box, "keyword_map_failed_ok");
      // The follow-up is registered before the click, because the click closes this box and the
      // code that goes on from there may open the next one.
      if (next) next();
      FindButton(box, button).click();
    });
  };
  // Two boxes are expected in this order: the question whether to change the records, answered
  // with Yes, and then the report of the failure, closed with OK.
  answer("Yes", [&] { answer("OK", {}); });
  window.accept();
  QCoreApplication::processEvents();

  ASSERT_EQ(told.size(), 2U);
  EXPECT_THAT(told[0], testing::HasSubstr("will affect 2 records"));
  EXPECT_THAT(told[1], testing::HasSubstr(map.native()));
  EXPECT_THAT(told[1], testing::EndsWith("\n\nThe keyword map of Database1 was not changed: the "
                                         "database and its files are as they were."));
  for (const std::vector<std::string>& at_box : files_at_box) EXPECT_EQ(at_box, files_before);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.fields().topLevelItemCount(), 3);
  EXPECT_EQ(host.folder.Read("data/Database1.txt"), before);
  // The database keeps its map of two fields, while the window still shows the three that the user
  // set up.
  EXPECT_EQ(first().map_definition().FieldCount(), 2);
  SaveScreenshot(window, "keyword_map_still_open");
}

// Message boxes on screen; the file to back up to is the test's.
struct BoxesAndAFile final : PassedOnPrompts {
  // The base class is constructed before the member boxes, so its constructor may keep the
  // reference but must not use the object yet.
  BoxesAndAFile() : PassedOnPrompts(boxes) {}
  // Stands in for the file dialog: the caller gets whatever the test put in file, or no file, as
  // after a cancel, while it is unset.
  std::optional<Path> ChooseFile(const FileRequest& /*request*/) override { return file; }

  DialogPrompts boxes;
  std::optional<Path> file;
};

// A value that a stopped store cut off is marked on screen; a record that another program changed
// since the viewer showed it is not deleted, and the box says why over the file as it is now; a
// backup that fails says so in one box.
TEST_F(DatabaseWindowsTest, TheViewerShowsTheFileAsItIsAndSaysWhatItDidNotDo) {
  // Record 2 lacks the tab that ends its second field, so its value 1 may be only the beginning of
  // what was to be stored. The other two records are whole.
  host.folder.Write("data/Database1.txt", "A\tB\t\r\na1\tb1\t\r\na2\t1\r\na3\tb3\t\r\n");
  first().Detach();
  BoxesAndAFile prompts;
  const HostScope shown(
      {prompts, host.profile, host.clock, host.events, host.status, host.shell, Host().folders});
  QtDatabaseWindows qt_windows(windows.editor());
  shown_in = &qt_windows;
  std::vector<std::string> told;
  const auto answer = [&](std::string_view button, std::string_view picture) {
    WhenDialogOpens([&told, button, picture](QDialog& opened) {
      auto& box = dynamic_cast<QMessageBox&>(opened);
      told.push_back(FromQt(box.text()));
      DbViewerWindow* viewer = OpenViewer();
      // The picture is taken before the click, while the box is still open.
      if (viewer && !picture.empty()) SaveBoxOverWindow(*viewer, box, picture);
      FindButton(box, button).click();
    });
  };
  // The warning about record 2 comes up while ShowViewer runs, so its reply must be waiting
  // beforehand.
  answer("OK", "");
  first().ShowViewer(true);
  DbViewerWindow* found = OpenViewer();
  ASSERT_TRUE(found);
  DbViewerWindow& window = *found;
  window.resize(520, 260);
  QCoreApplication::processEvents();
  ASSERT_EQ(told.size(), 1U);
  EXPECT_EQ(told[0],
            "Some records in \"Database1\" have the wrong number of fields (record 2 of 3).\nThe "
            "database may not be valid.");
  const QAbstractItemModel& model = *window.table().model();
  EXPECT_EQ(FromQt(model.index(1, 2).data().toString()), "1 (cut?)");
  EXPECT_EQ(model.index(1, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkRed));
  // Only the cut value is coloured; the whole value beside it in the same record leaves the colour
  // to the view.
  EXPECT_FALSE(model.index(1, 1).data(Qt::ForegroundRole).isValid());
  SaveScreenshot(window, "database_viewer_cut_value");

  // The file changes behind the open viewer, which still shows b3 for the third record. Deleting
  // by position alone would now remove a record that the user has not seen.
  host.folder.Write("data/Database1.txt", "A\tB\t\r\na1\tb1\t\r\na2\t1\r\na3\tchanged\t\r\n");
  window.table().selectRow(2);
  told.clear();
  // The first box asks for the deletion. Its callback registers the reply to the refusal before it
  // clicks Yes, as the refusal follows from that click.
  WhenDialogOpens([&](QDialog& opened) {
    auto& box = dynamic_cast<QMessageBox&>(opened);
    told.push_back(FromQt(box.text()));
    answer("OK", "database_viewer_delete_refused");
    FindButton(box, "Yes").click();
  });
  window.ActionFor(ViewerCommand::kDeleteRecord)->trigger();
  QCoreApplication::processEvents();
  ASSERT_EQ(told.size(), 2U);
  EXPECT_THAT(told[1], testing::StartsWith("Record 3, which you chose, is no longer in the "
                                           "database Database1"));
  // After the refusal the viewer shows the file's present content, and the record is still there.
  EXPECT_EQ(FromQt(model.index(2, 2).data().toString()), "changed");
  EXPECT_EQ(host.folder.Read("data/Database1.txt"),
            "A\tB\t\r\na1\tb1\t\r\na2\t1\r\na3\tchanged\t\r\n");

  // A folder chosen as the backup's destination cannot be written as a file, and the message ends
  // with the system's own reason.
  const Path folder = host.folder / "data/a folder";
  std::filesystem::create_directories(folder);
  prompts.file = folder;
  told.clear();
  answer("OK", "database_viewer_backup_failed");
  window.ActionFor(ViewerCommand::kBackup)->trigger();
  QCoreApplication::processEvents();
  EXPECT_THAT(told, testing::ElementsAre(testing::EndsWith("a folder: Is a directory.")));
}

}  // namespace
}  // namespace dravex
