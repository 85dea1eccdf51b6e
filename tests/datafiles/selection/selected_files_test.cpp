/*
 * Covers the list of selected files, from choosing entries to storing them. The fixture builds an
 * object tree with two listings, a panel and a batch, and files_ draws on that tree when it is
 * edited. ScriptedEditor plays the user: a handler given to OnList or OnPage runs inside the next
 * Edit or EditProperties, so it has to be set first. The results are then read from the children
 * of files_ and the properties of batch_.
 */
#include <gmock/gmock.h>

#include "datafiles/selection/file_entries.h"
#include "datafiles/selection/file_tree_ctrl.h"
#include "datafiles/selection/smart_selected_files.h"
#include "objectmodel/tree/brilliant_object.h"
#include "propertyui/sample_objects.h"
#include "support/scripted_editor.h"
#include "support/stored_form.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using testing::ElementsAre;
using Command = CSmartListDlg::Command;

// The ids are fixed values; changing one stops the build before a test can run.
static_assert(CFileSelection::kClass.id == 19722 && CSmartSelectedFiles::kClass.id == 16032 &&
              CSmartFileFolder::kClass.id == 2521 && CSmartFileList::kClass.id == 17935 &&
              CSmartFile::kClass.id == 21736 && CSmartDrive::kClass.id == 52417);

class SelectedFilesTest : public testing::Test {
 protected:
  SelectedFilesTest() {
    for (const char* name : {"a.fcs", "b.fcs", "c.fcs", "d.lmd", "sub/e.fcs"})
      data_.Write(name, "");
    CSmartObject& configuration = *root_.AddChild(std::make_unique<CSmartObject>("Configuration"));
    for (const char* name : {"FolderSelection", "FileSelection"}) {
      auto listing = std::make_unique<CFileSelection>();
      listing->SetName(name);
      configuration.AddChild(std::move(listing));
    }
    // Two leaves make the panel's size two, which is why the files below come in pairs.
    AddLeaves(*root_.AddChild(std::make_unique<CSmartObject>("Panel")), {"DNA", "Control"});
    files_.SetName("Files");
    files_.SetString("FilePath", data_.path().string());
  }

  void AddAllEntries() {
    // The source offers three rows: the folder sub and two groups of two. Selecting rows 0 to 2
    // therefore takes every file of the folder, not just three of them.
    editor_.OnList([](CSmartListDlg& dialog) {
      dialog.source_list()->SetSelection({0, 1, 2});
      dialog.Execute(Command::kAdd);
      return true;
    });
    // ASSERT_TRUE needs a function that returns void, and a failure here leaves this helper but
    // not the test that called it.
    ASSERT_TRUE(files_.Edit(editor_));
  }

  TestHost host_;
  TemporaryFolder data_;
  ScriptedEditor editor_;
  CRootBrilliant root_;
  // Initialized after root_, which it is added to and which owns it; the reference just gives the
  // tests a short way to it.
  CDumbObject& batch_ = *root_.AddChild(std::make_unique<CDumbObject>("Batch"));
  CSmartSelectedFiles files_;
};

TEST_F(SelectedFilesTest, FilesAreOfferedInGroupsOfThePanelsSize) {
  editor_.OnPage([](PageUser& page) { page.Choose("File filter", "*.fcs"); });
  ASSERT_TRUE(files_.EditProperties(editor_));
  // Neither 2 nor 0, the values expected later, so an index left untouched would be noticed.
  batch_.SetInt("BatchIndex", 7);
  AddAllEntries();

  ASSERT_THAT(ChildNames(files_), ElementsAre("sub", "a.fcs...", "c.fcs..."));
  EXPECT_THAT(ChildNames(*files_.GetChildAs<CSmartObject>(1)), ElementsAre("a.fcs", "b.fcs"));
  // The filter drops d.lmd, leaving three files for two groups. The entry File2 fills the second
  // place of the last group.
  EXPECT_THAT(ChildNames(*files_.GetChildAs<CSmartObject>(2)), ElementsAre("c.fcs", "File2"));
  EXPECT_EQ(files_.GetStringProperty("Info"), "#Files= 4");
  EXPECT_EQ(batch_.GetIntProperty("BatchIndex"), 2);
  EXPECT_TRUE(batch_.GetFlagProperty("NeedsProcessing"));
  EXPECT_EQ(host_.profile.GetString("Pathways", "Files"), data_.path().string() + "/");

  // Removing an entry later also resets the index, here from 2 to 0.
  files_.RemoveChildAt(1);
  EXPECT_EQ(batch_.GetIntProperty("BatchIndex"), 0);
}

TEST_F(SelectedFilesTest, AFileOfAGroupCanBeReplaced) {
  AddAllEntries();
  CSmartFileList& group = *files_.GetChildAs<CSmartFileList>(1);
  // Set by hand so that the replacement can be seen to clear it.
  group.SetFlag("Analyzed", true);
  // Moves the source to sub, where row 0 is e.fcs, and puts it in the place of row 1 of the group,
  // b.fcs. The group keeps its two entries, and only the second gets a new path.
  editor_.OnList([this](CSmartListDlg& dialog) {
    dynamic_cast<CFileTreeCtrl&>(*dialog.source().tree).SelectPath((data_ / "sub").string());
    dialog.source_list()->SelectItem(0);
    dialog.list().SelectItem(1);
    dialog.Execute(Command::kReplace);
    return true;
  });
  ASSERT_TRUE(group.Edit(editor_));
  EXPECT_EQ(group.GetChildAt(1)->GetStringProperty("FilePath"), data_ / "sub/e.fcs");
  EXPECT_FALSE(group.GetFlagProperty("Analyzed"));
}

TEST_F(SelectedFilesTest, TheListSurvivesItsFile) {
  AddAllEntries();
  ASSERT_TRUE(files_.WriteToFile(data_ / "list.fls"));
  CSmartSelectedFiles read;
  ASSERT_TRUE(read.ReadFromFile(data_ / "list.fls"));
  ASSERT_EQ(ChildNames(read), ChildNames(files_));
  // Names alone would not show a lost folder, so one full path is compared too. No filter is set
  // here, so the second file of the last group is d.lmd.
  EXPECT_EQ(read.GetChildAs<CSmartFileList>(2)->GetChildAt(1)->GetStringProperty("FilePath"),
            data_ / "d.lmd");
}

TEST_F(SelectedFilesTest, AnEntryOfAnotherVersionIsRefused) {
  CSmartFile file("a.fcs");
  Bytes stored = Store(file);
  EXPECT_EQ(Load(file, stored), 0U);
  // The same bytes have just loaded, so this one changed byte alone must cause the error.
  stored[stored.size() - 4] = 1;
  EXPECT_THROW(Load(file, stored), ArchiveError);
}

TEST_F(SelectedFilesTest, DrivesCanBeListedAsEntries) {
  // Declared before the tree, which keeps a pointer to it, and so destroyed after it.
  CFileSelection entries;
  CFileTreeCtrl tree({.drives = true});
  tree.SetListing({.object = &entries});
  tree.Populate();
  ASSERT_NE(entries.GetChildAs<CSmartDrive>(0), nullptr);
  EXPECT_EQ(entries.GetChildAt(0)->GetName(), "/");
}

}  // namespace
}  // namespace dravex
