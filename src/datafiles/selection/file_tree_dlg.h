#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/selection/file_filter.h"
#include "platform/storage/files.h"

namespace dravex {

class FileBrowser;

enum class FileDialogMode { kOpenOne, kOpenSeveral, kSave, kChooseFolder };

// Puts a file dialog before the user.
class FileDialogRunner {
 public:
  virtual ~FileDialogRunner() = default;

  // Returns true when the browser's OnOK agreed, false when the user cancelled.
  virtual bool Run(FileBrowser& browser) = 0;
};

// The program's file dialog between its showings: what the caller set, and what the user chose.
//
// Batches step through the choice while the dialog may be open again, so browsing happens in a
// FileBrowser, and folder, name and selection change here only with an accepted OK.
class CFileTreeDlg {
 public:
  using ExtraAction = std::function<void(const std::string& folder, const std::string& name)>;

  explicit CFileTreeDlg(FileDialogMode mode = FileDialogMode::kOpenOne);

  FileDialogMode mode() const { return mode_; }

  void SetTitle(std::string_view title) { title_ = title; }
  std::string GetTitle() const;

  // Empty stands for the current directory.
  void SetInitialFolder(std::string_view folder);
  // With "/" at its end, or empty while none was set.
  const std::string& GetFolder() const { return folder_; }

  void SetFileName(std::string_view name);
  const std::string& GetFileName() const { return file_name_; }
  Path GetPathName() const { return folder_ + file_name_; }

  // Descriptions and patterns in turn: "FCS Files (*.fcs)|*.fcs|All Files (*.*)|*.*||".
  void SetFilter(std::string_view filter) { filter_ = filter; }
  // Makes the first entry with this pattern the current one, or else the first of all.
  void SelectFilter(std::string_view pattern);
  int filter_index() const { return filter_index_; }

  // For saving. The extension has no dot.
  void SetDefaultExtension(std::string_view extension) { default_extension_ = extension; }
  void SetMaximumNameLength(int characters) { maximum_name_length_ = characters; }
  void SetConfirmOverwrite(bool confirm) { confirm_overwrite_ = confirm; }

  // One more button, which leaves the dialog open.
  void SetExtraButton(std::string_view caption, ExtraAction action);
  // The dialog presses OK by itself.
  void SetAutoConfirm(bool auto_confirm) { auto_confirm_ = auto_confirm; }

  // The folder and the filter, under a key that names the use.
  bool LoadProfile(std::string_view key);
  void SaveProfile(std::string_view key) const;

  bool DoModal(FileDialogRunner& runner);

  int GetFileCount() const;
  // In list order.
  const std::vector<std::string>& GetSelectedFiles() const { return selected_files_; }
  // Makes a chosen file the current file name; past the last, the name is empty.
  void SetFileIndex(int index);
  // Takes these files of the folder as chosen, as an accepted OK does.
  void SetSelectedFiles(std::string_view folder, std::vector<std::string> names);

 private:
  friend class FileBrowser;

  FileDialogMode mode_;
  std::string title_;
  std::string folder_;
  std::string file_name_;
  std::vector<std::string> selected_files_;
  int selected_row_ = -1;  // Selected at the next showing when there is no file name.
  std::string filter_{kAllFilesFilter};
  int filter_index_ = 0;
  std::string default_extension_;
  int maximum_name_length_ = -1;
  bool confirm_overwrite_ = true;
  bool auto_confirm_ = false;
  std::string extra_caption_;
  ExtraAction extra_action_;
};

}  // namespace dravex
