#pragma once

#include <optional>
#include <string>
#include <vector>

#include "datafiles/selection/file_entries.h"
#include "datafiles/selection/file_tree_ctrl.h"
#include "datafiles/selection/file_tree_dlg.h"
#include "propertyui/lists/smart_list_ctrl.h"

namespace dravex {

// One showing of a file dialog: the folder tree, the files of its selected folder, and the checks
// that OK makes before the choice goes to the dialog.
class FileBrowser {
 public:
  explicit FileBrowser(CFileTreeDlg& dialog, MountTable mounts = MountTable());

  const CFileTreeDlg& dialog() const { return dialog_; }
  CFileTreeCtrl& tree() { return tree_; }
  CSmartListCtrl& list() { return list_; }
  // Empty while the selected item is no folder.
  const std::string& folder() const { return folder_; }

  const std::vector<FileType>& file_types() const { return file_types_; }
  void SelectFileType(int index);

  // In list order.
  std::vector<std::string> GetSelectedNames() const;

  // Null without the extra button.
  const std::string* extra_caption() const;
  void OnExtra() const;
  void OnNewFolder();
  // Returns whether the dialog took the choice and may close.
  bool OnOK();

  // The name box, when saving. It may hold a path, absolute or from the shown folder.
  std::string name_text;

 private:
  void ApplyConfiguredLayout();
  void SelectPreviousChoice();
  void ShowFiles();
  std::vector<int> RowsLabelled(const std::vector<std::string>& labels) const;
  struct SaveChoice {
    std::string folder;  // With "/" at its end.
    std::string name;
  };
  // A folder typed into the name box leads from the shown one, unless it starts with "/".
  std::string TypedFolder(const Path& typed) const;
  std::optional<SaveChoice> CheckedSaveChoice() const;

  CFileTreeDlg& dialog_;
  std::vector<FileType> file_types_;
  CFileSelection entries_;
  CFileTreeCtrl tree_;
  CSmartListCtrl list_;
  std::string folder_;
};

}  // namespace dravex
