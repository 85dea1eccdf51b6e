/*
 * Takes one folder through the real window of selected files by keyboard and checks the entry that
 * results. The object tree must hold the FolderSelection listing before Edit is called, and the
 * callback must be registered by then, because Edit returns only after the window closes.
 */
#include <gmock/gmock.h>

#include "datafiles/selection/file_entries.h"
#include "datafiles/selection/smart_selected_files.h"
#include "objectmodel/tree/brilliant_object.h"
#include "propertyui/sample_objects.h"
#include "propertyui/ui/qt_object_editor.h"
#include "support/test_host.h"
#include "support/ui/keyboard.h"

namespace dravex {
namespace {

TEST(SelectedFilesWindowTest, AFolderIsFoundInTheTreeAndAddedByKeyboard) {
  const TestHost host;
  const TemporaryFolder data;
  data.Write("Runs/Monday/a.fcs", "");
  CRootBrilliant root;
  auto listing = std::make_unique<CFileSelection>();
  listing->SetName("FolderSelection");
  root.AddChild(std::make_unique<CSmartObject>("Configuration"))->AddChild(std::move(listing));
  CSmartSelectedFiles files;
  files.SetName("Selected Files");
  files.SetString("FilePath", data.path().native());

  WhenDialogIsActive([](QDialog& window) {
    // Three steps back through the tab order reach the tree, where Down moves from the starting
    // folder to Runs. Tab then leads to the list of its contents, and Down selects Monday. A new
    // control in between would shift these counts.
    PressKeys(window, {Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Down});
    PressKeys(window, {Qt::Key_Tab, Qt::Key_Down});
    FindButton(window, "Add").click();
    SaveScreenshot(window, "selected_files");
    PressKeys(window, {Qt::Key_Return});
  });
  QtObjectEditor editor;
  ASSERT_TRUE(files.Edit(editor));
  EXPECT_THAT(ChildNames(files), testing::ElementsAre("Monday"));
}

}  // namespace
}  // namespace dravex
