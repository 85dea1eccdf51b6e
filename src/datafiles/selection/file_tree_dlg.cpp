#include "datafiles/selection/file_tree_dlg.h"

#include <algorithm>
#include <utility>

#include "datafiles/selection/file_browser.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr std::string_view kFilterSection = "FILTER";

}  // namespace

CFileTreeDlg::CFileTreeDlg(FileDialogMode mode) : mode_(mode) {}

std::string CFileTreeDlg::GetTitle() const {
  if (!title_.empty()) return title_;
  if (mode_ == FileDialogMode::kChooseFolder) return "Choose Folder";
  return mode_ == FileDialogMode::kSave ? "Save" : "Open";
}

void CFileTreeDlg::SetInitialFolder(std::string_view folder) {
  std::error_code ignored;
  folder_ = WithTrailingSlash(folder.empty() ? std::filesystem::current_path(ignored) : folder);
}

void CFileTreeDlg::SetFileName(std::string_view name) {
  file_name_ = name;
  selected_row_ = -1;
}

void CFileTreeDlg::SelectFilter(std::string_view pattern) {
  const std::vector<FileType> types = ParseFileFilter(filter_);
  const auto found = std::ranges::find(types, pattern, &FileType::pattern);
  filter_index_ = found == types.end() ? 0 : static_cast<int>(found - types.begin());
}

void CFileTreeDlg::SetExtraButton(std::string_view caption, ExtraAction action) {
  extra_caption_ = caption;
  extra_action_ = std::move(action);
}

bool CFileTreeDlg::LoadProfile(std::string_view key) {
  const Profile& profile = Host().profile;
  filter_index_ = profile.GetInt(kFilterSection, key, filter_index_);
  SetInitialFolder(profile.GetString(kPathwaysSection, key, folder_));
  return !folder_.empty();
}

void CFileTreeDlg::SaveProfile(std::string_view key) const {
  Profile& profile = Host().profile;
  const Profile::Batch batch(profile);
  profile.WriteInt(kFilterSection, key, filter_index_);
  profile.WriteString(kPathwaysSection, key, folder_);
}

bool CFileTreeDlg::DoModal(FileDialogRunner& runner) {
  FileBrowser browser(*this);
  return (auto_confirm_ && browser.OnOK()) || runner.Run(browser);
}

int CFileTreeDlg::GetFileCount() const { return SizeOf(selected_files_); }

void CFileTreeDlg::SetFileIndex(int index) {
  index = std::max(index, 0);
  file_name_ = IsIndexOf(selected_files_, index) ? selected_files_[index] : std::string();
}

void CFileTreeDlg::SetSelectedFiles(std::string_view folder, std::vector<std::string> names) {
  SetInitialFolder(folder);
  selected_files_ = std::move(names);
  SetFileIndex(0);
}

}  // namespace dravex
