/*
 * Exercises the file dialog without a window. A CFileTreeDlg carries settings in and the chosen
 * result out, while a FileBrowser built on it stands for the open dialog with its tree and list.
 * Tests either work a FileBrowser directly and call OnOK, or prepare a choice in
 * ScriptedFileDialogs that DoModal then uses. The expected lists and counts follow from the small
 * set of files the fixture writes. Refusals show up as texts recorded by the prompts of the
 * TestHost, which TakeTexts hands over.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <utime.h>

#include "propertyui/sample_objects.h"
#include "support/scripted_file_dialogs.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The first pattern has a space before its bar, and lists must still match "*.fcs" without it.
// Index 0 is the FCS type and index 1 takes all files.
constexpr const char* kDataFilter = "FCS Files (*.fcs)|*.fcs |All Files (*.*)|*.*||";

class FileDialogTest : public testing::Test {
 protected:
  FileDialogTest() {
    // Expected results depend on these names: B.FCS tests case, s2 and s10 test the order, .x.fcs
    // must stay out of the lists, and noext has no dot. a.fcs exists in both folders, but z.fcs
    // only in other. Adding a file here changes several expected lists and the count of 6 in the
    // profile test.
    for (const char* name : {"a.fcs", "B.FCS", "c.lmd", "s2.fcs", "s10.fcs", ".x.fcs", "noext",
                             "other/a.fcs", "other/z.fcs"}) {
      data_.Write(name, "12345");
    }
  }

  CFileTreeDlg Dialog(FileDialogMode mode) const {
    CFileTreeDlg dialog(mode);
    dialog.SetFilter(kDataFilter);
    dialog.SetInitialFolder(folder_);
    return dialog;
  }

  TestHost host_;
  TemporaryFolder data_;
  // Must stand after data_, since members are initialized in the order of declaration and this one
  // reads the path of data_. The closing slash is the form GetFolder returns.
  const std::string folder_ = data_.path().string() + "/";
  ScriptedFileDialogs dialogs_;
};

TEST_F(FileDialogTest, ListsRegularFilesOfTheTypeAsTextIgnoringCase) {
  // Noon UTC leaves the calendar day the same in time zones from twelve hours behind to almost
  // twelve ahead, so the date cell does not depend on where the test runs.
  constexpr time_t kNoonOn7September2005 = 1126094400;
  const utimbuf times{kNoonOn7September2005, kNoonOn7September2005};
  // The size exceeds 32 bits: cut to that width, 5000000000 would read 705032704.
  std::filesystem::resize_file(data_ / "a.fcs", 5'000'000'000);
  ::utime((data_ / "a.fcs").c_str(), &times);
  ::mkfifo((data_ / "pipe.fcs").c_str(), S_IRUSR);
  // The pipe and this dangling link match *.fcs by name, but neither is a regular file, so both
  // must be absent from the lists below.
  std::filesystem::create_symlink("missing", data_ / "broken.fcs");

  CFileTreeDlg dialog = Dialog(FileDialogMode::kOpenSeveral);
  FileBrowser browser(dialog);
  // Text order puts s10 before s2 because '1' sorts before '2', and ignoring case puts B.FCS right
  // after a.fcs.
  ASSERT_THAT(Labels(browser.list()), ElementsAre("a.fcs", "B.FCS", "s10.fcs", "s2.fcs"));
  EXPECT_THAT(browser.list().rows()[0].cells, ElementsAre("a.fcs", "07-Sep-2005", "5000000000"));
  browser.SelectFileType(1);
  EXPECT_THAT(Labels(browser.list()),
              ElementsAre("a.fcs", "B.FCS", "c.lmd", "noext", "s10.fcs", "s2.fcs"));
  // A star alone takes just names without an extension, whereas "*.*" above also took noext
  // although it has no dot.
  browser.tree().SetFilter("*");
  EXPECT_THAT(Labels(browser.list()), ElementsAre("noext"));
}

TEST_F(FileDialogTest, OnlyAnAcceptedOkChangesWhatABatchReads) {
  CFileTreeDlg dialog = Dialog(FileDialogMode::kOpenSeveral);
  dialogs_.Choose(folder_, {"s2.fcs", "a.fcs", "s10.fcs"});
  ASSERT_TRUE(dialog.DoModal(dialogs_));
  data_.Write("new.fcs", "");

  // The second run starts from the accepted batch, shown in list order and not in the order
  // chosen, and reads the folder again, so new.fcs appears. It then moves to other, which holds
  // just one of the three names, and DoModal returns false. The dialog must keep its first batch.
  dialogs_.OnBrowser([&](FileBrowser& browser) {
    EXPECT_THAT(browser.GetSelectedNames(), ElementsAre("a.fcs", "s10.fcs", "s2.fcs"));
    EXPECT_GE(browser.list().FindItem("new.fcs"), 0);
    browser.tree().SelectPath(folder_ + "other");
    return browser.OnOK();
  });
  EXPECT_FALSE(dialog.DoModal(dialogs_));

  EXPECT_EQ(dialog.GetFileCount(), 3);
  dialog.SetFileIndex(2);
  EXPECT_EQ(dialog.GetPathName(), folder_ + "s2.fcs");
  // An index below zero falls back to the first file, while 3, one past the last of three, gives
  // an empty name.
  dialog.SetFileIndex(-5);
  EXPECT_EQ(dialog.GetFileName(), "a.fcs");
  dialog.SetFileIndex(3);
  EXPECT_EQ(dialog.GetFileName(), "");
}

TEST_F(FileDialogTest, ANameLastsAcrossFoldersOnlyWhereItIsListed) {
  // Both names are listed in the starting folder. After the move, a.fcs is found in other as well
  // and OK succeeds, but s2.fcs is not there and OK is refused.
  for (const auto& [name, accepted] : {std::pair{"a.fcs", true}, {"s2.fcs", false}}) {
    CFileTreeDlg dialog = Dialog(FileDialogMode::kOpenOne);
    dialog.SetFileName(name);
    FileBrowser browser(dialog);
    browser.tree().SelectPath(folder_ + "other");
    EXPECT_EQ(browser.OnOK(), accepted) << name;
  }
}

TEST_F(FileDialogTest, FolderAndFilterComeBackFromTheProfile) {
  CFileTreeDlg dialog = Dialog(FileDialogMode::kOpenOne);
  dialog.SelectFilter("*.*");
  dialog.SaveProfile("FCS");
  CFileTreeDlg later;
  later.LoadProfile("FCS");
  EXPECT_EQ(later.GetFolder(), folder_);
  // The second type was selected, so index 1 is stored; the default of -1 would reveal an entry
  // that was never written.
  EXPECT_EQ(host_.profile.GetInt("FILTER", "FCS", -1), 1);

  // This one has a single file type, so the stored index lies outside its list.
  FileBrowser browser(later);
  // Six are the visible files of the starting folder: .x.fcs and the two files in other do not
  // count.
  EXPECT_EQ(browser.list().GetItemCount(), 6);
}

TEST_F(FileDialogTest, SaveNamesAreCompletedAndChecked) {
  // A null message marks a name that is accepted. The extension is added to a name without a dot,
  // except that "myfcs", which already ends in its letters, stays as it is. The length limit
  // applies to the completed name: "abcdefg" has 7 characters, but "abcdefg.fcs" has 11 and
  // exceeds 10. Likewise "a" collides with an existing file only as "a.fcs".
  const struct {
    const char* typed;
    const char* saved;
    const char* message;
  } kCases[] = {
      {"x", "x.fcs", nullptr},
      {"x.txt", "x.txt", nullptr},
      {"myfcs", "myfcs", nullptr},
      {"a(1)", "", "Please enter a valid file name."},
      {"", "", "Please enter a valid file name."},
      {"..", "", "Please enter a valid file name."},
      {"abcdefg", "", "Please shorten the file name to 10 characters or less."},
      {"a", "", "The file already exists.  Do you want to overwrite it?"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    CFileTreeDlg dialog = Dialog(FileDialogMode::kSave);
    dialog.SetDefaultExtension("fcs");
    dialog.SetMaximumNameLength(10);
    // Set afresh for each case, so an answer that one case leaves unused cannot pile up for the
    // next.
    host_.prompts.answers = {Answer::kNo};
    dialogs_.Choose(folder_, {c.typed});
    EXPECT_EQ(dialog.DoModal(dialogs_), !c.message);
    EXPECT_EQ(dialog.GetFileName(), c.saved);
    // The vector holds one text or none. The inner choice of "" is needed even for a count of
    // zero, because a std::string must not be built from a null pointer.
    EXPECT_EQ(host_.prompts.TakeTexts(),
              std::vector<std::string>(c.message ? 1 : 0, c.message ? c.message : ""));
  }
}

TEST_F(FileDialogTest, ATypedPathSavesIntoItsFolder) {
  data_.Write("my.dir/f", "");
  const std::string parent = data_.path().parent_path().string() + "/";
  // The dot in my.dir must not pass for an extension, so "my.dir/r" still becomes "r.fcs". Doubled
  // slashes and ".." are resolved before the result is stored. z.fcs exists only in other, so its
  // case shows that the overwrite question looks in the typed folder and not in the starting one.
  const struct {
    std::string typed;
    std::string saved;
    std::string message;
  } kCases[] = {
      {"other/r", folder_ + "other/r.fcs", ""},
      {folder_ + "other//r", folder_ + "other/r.fcs", ""},
      {"other/../my.dir/r", folder_ + "my.dir/r.fcs", ""},
      {"../x", parent + "x.fcs", ""},
      {"missing/r", "", "The folder " + folder_ + "missing/ does not exist."},
      {"other/", "", "Please enter a valid file name."},
      {"other/a(1)", "", "Please enter a valid file name."},
      {"/", "", "Please enter a valid file name."},
      {"other/z.fcs", "", "The file already exists.  Do you want to overwrite it?"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    CFileTreeDlg dialog = Dialog(FileDialogMode::kSave);
    dialog.SetDefaultExtension("fcs");
    host_.prompts.answers = {Answer::kNo};
    dialogs_.Choose(folder_, {c.typed});
    ASSERT_EQ(dialog.DoModal(dialogs_), c.message.empty());
    if (c.message.empty()) {
      EXPECT_EQ(dialog.GetPathName(), c.saved);
      EXPECT_EQ(dialog.GetFolder(), Path(c.saved).parent_path().string() + "/");
    }
    EXPECT_EQ(host_.prompts.TakeTexts(),
              std::vector<std::string>(c.message.empty() ? 0 : 1, c.message));
  }
}

TEST_F(FileDialogTest, ANewFolderAppearsInTheTreeOrIsReported) {
  CFileTreeDlg dialog = Dialog(FileDialogMode::kChooseFolder);
  FileBrowser browser(dialog);
  host_.prompts.texts = {"Runs", "other"};
  browser.OnNewFolder();
  ASSERT_EQ(browser.tree().selected()->children.size(), 2U);
  // Discards what the first call recorded, so that the last text below belongs to the second
  // attempt, which fails because other already exists.
  host_.prompts.TakeTexts();
  browser.OnNewFolder();
  EXPECT_EQ(host_.prompts.TakeTexts().back(),
            "The system is unable to create folder other in folder " + folder_ + ".");

  // The new folder stands behind other and thus has index 1. The selection is still on the
  // starting folder, whose children these are.
  browser.tree().Select(*browser.tree().selected()->children[1]);
  ASSERT_TRUE(browser.OnOK());
  EXPECT_EQ(dialog.GetFolder(), folder_ + "Runs/");
}

TEST_F(FileDialogTest, APathIsFollowedThroughHiddenFoldersAsFarAsItExists) {
  data_.Write(".hidden/Inner/f", "");
  data_.Write(".hidden/inner/f", "");
  CFileTreeCtrl tree({});
  tree.Fill(folder_);
  EXPECT_EQ(tree.selected()->children.size(), 1U);
  // The path steps out of other, passes a doubled slash and enters .hidden, which the tree did not
  // list as a child. Inner and inner differ only in case, so the exact spelling decides. The two
  // folders that do not exist are dropped.
  tree.SelectPath(folder_ + "other/..//.hidden/inner/missing/deeper");
  EXPECT_EQ(tree.GetSelectedPath(), folder_ + ".hidden/inner/");
  // An empty path leads to the working directory of the process.
  tree.SelectPath("");
  EXPECT_EQ(tree.GetSelectedPath(), std::filesystem::current_path().string() + "/");
}

TEST_F(FileDialogTest, TheNetworkLeadsToMountedSharesThroughItemsThatAreNoFolders) {
  // Lines in the format of the Linux mount table, where \040 is the octal escape for a space. The
  // drive takes the last part of its mount point as its name.
  const Path table = data_.Write("mounts",
                                 "proc /proc proc rw 0 0\n"
                                 "/dev/sdb1 /media/ann/USB\\040STICK vfat rw 0 0\n"
                                 "ann@store:/export /srv/x fuse.sshfs rw 0 0\n"
                                 "//PC1/docs " +
                                     folder_ + "other cifs rw,domain=LAB 0 0\n");
  const MountTable mounts(table);
  EXPECT_EQ(mounts.ListLogicalDrives().back().name, "USB STICK");
  // The sshfs line names no domain and falls into the default group, with the user cut from
  // ann@store. PC1 belongs to LAB and is therefore absent here.
  EXPECT_THAT(mounts.ListNetworkComputers("Local network"), ElementsAre("store"));

  CFileTreeDlg dialog = Dialog(FileDialogMode::kChooseFolder);
  FileBrowser browser(dialog, mounts);
  TreeItem* item = browser.tree().top().children.back().get();
  // Walks down from the last top item by first children. None of these three items has a folder
  // behind it, so OK is refused and the list stays empty. After the loop, item is the share
  // itself, whose folder is its mount point.
  for (const char* text : {"Network Neighborhood", "LAB", "PC1"}) {
    ASSERT_EQ(item->text, text);
    browser.tree().Select(*item);
    EXPECT_FALSE(browser.OnOK());
    EXPECT_THAT(browser.list().rows(), IsEmpty());
    item = item->children.front().get();
  }
  browser.tree().Select(*item);
  ASSERT_TRUE(browser.OnOK());
  EXPECT_EQ(dialog.GetFolder(), folder_ + "other/");
  EXPECT_EQ(host_.profile.GetString("FILETREECONTROL", "DOMAIN"), "LAB");
}

TEST_F(FileDialogTest, AFilterWithoutPatternsTakesAllFiles) {
  // Texts without any pattern still yield one type, so index 0 exists for them too.
  for (const char* filter : {"", "||", "Anything", "Anything||"}) {
    const std::vector<FileType> types = ParseFileFilter(filter);
    ASSERT_EQ(types.size(), 1U) << filter;
    EXPECT_EQ(types[0].pattern, "*.*");
  }
}

TEST_F(FileDialogTest, TheExtraButtonAndAutoConfirmUseTheSelectedFile) {
  CFileTreeDlg dialog = Dialog(FileDialogMode::kOpenOne);
  std::string previewed;
  dialog.SetExtraButton("Preview", [&](auto& folder, auto& name) { previewed = folder + name; });
  // Differs in case from the file on disk; the button must receive the listed spelling, B.FCS.
  dialog.SetFileName("b.fcs");
  FileBrowser(dialog).OnExtra();
  EXPECT_EQ(previewed, folder_ + "B.FCS");
  dialog.SetAutoConfirm(true);
  EXPECT_TRUE(dialog.DoModal(dialogs_));
  // No recorded title means that DoModal accepted the selected file without opening a dialog.
  EXPECT_THAT(dialogs_.titles, IsEmpty());
}

}  // namespace
}  // namespace dravex
