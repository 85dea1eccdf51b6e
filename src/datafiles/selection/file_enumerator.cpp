#include "datafiles/selection/file_enumerator.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/host/clock.h"
#include "platform/storage/files.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

std::string_view ExtensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

}  // namespace

void CFileEnumerator::SetFolder(std::string_view folder) {
  std::string wanted = WithTrailingSlash(std::string(folder.empty() ? "." : folder));
  if (wanted == folder_) return;
  folder_ = std::move(wanted);
  ResetCache();
}

void CFileEnumerator::SetPattern(std::string_view pattern) {
  if (Trim(pattern) == pattern_) return;
  pattern_ = Trim(pattern);
  // Files that came since the folder was read show up with the new pattern.
  if (matching_files_) ResetCache();
}

const std::vector<std::string>& CFileEnumerator::GetFolders() {
  Refresh();
  return folder_names_;
}

const std::vector<ListedFile>& CFileEnumerator::GetFiles() {
  Refresh();
  if (matching_files_) return *matching_files_;
  std::vector<ListedFile>& files = matching_files_.emplace();
  for (const std::string& name : file_names_) {
    struct stat status = {};
    if (!Matches(name) || ::stat((folder_ + name).c_str(), &status) != 0) continue;
    const TimePoint changed = std::chrono::system_clock::from_time_t(status.st_mtime);
    files.push_back(
        {name, FormatTime(changed, "%d-%b-%Y"), static_cast<std::uint64_t>(status.st_size)});
  }
  return files;
}

void CFileEnumerator::Refresh() {
  if (std::exchange(scanned_, true)) return;
  folder_names_.clear();
  file_names_.clear();
  matching_files_.reset();

  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder_, error), end; !error && entry != end;
       entry.increment(error)) {
    std::string name = entry->path().filename();
    std::error_code broken_link;
    if (name.starts_with('.')) continue;
    if (entry->is_directory(broken_link)) {
      folder_names_.push_back(std::move(name));
    } else if (entry->is_regular_file(broken_link)) {
      file_names_.push_back(std::move(name));
    }
  }
  std::ranges::sort(folder_names_);
  std::ranges::sort(file_names_);
}

bool CFileEnumerator::Matches(std::string_view name) const {
  const std::string_view extension = ExtensionOf(pattern_);
  return MatchesPattern(name, pattern_) &&
         (extension == "*" || EqualsNoCase(extension, ExtensionOf(name)));
}

std::vector<std::string> CFolderReader::ListSubfolders(std::string_view folder) {
  enumerator_.SetFolder(folder);
  return enumerator_.GetFolders();
}

std::vector<ListedFile> CFolderReader::ListFiles(std::string_view folder,
                                                 std::string_view pattern) {
  enumerator_.SetFolder(folder);
  enumerator_.SetPattern(pattern);
  return enumerator_.GetFiles();
}

}  // namespace dravex
