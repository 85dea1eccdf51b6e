#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravex {

struct ListedFile {
  std::string name;
  std::string date;  // Of the last change: "07-Sep-2005".
  std::uint64_t size = 0;
};

// Lists one folder and remembers the listing, so that asking for its sub-folders and then for its
// files reads it once. Names come in byte order. Dot-files are hidden, and a folder that cannot be
// read is empty.
//
// Sub-folders are told from the directory entry alone: looking at a mount point would wake the
// mount, which for a dead server takes minutes.
class CFileEnumerator {
 public:
  void SetFolder(std::string_view folder);
  // "*.*" takes every file, "*" those without an extension. Case is ignored.
  void SetPattern(std::string_view pattern);
  void ResetCache() { scanned_ = false; }

  const std::vector<std::string>& GetFolders();
  const std::vector<ListedFile>& GetFiles();  // Regular files only.

 private:
  void Refresh();
  bool Matches(std::string_view name) const;

  std::string folder_ = "./";
  std::string pattern_ = "*.*";
  bool scanned_ = false;
  std::vector<std::string> folder_names_;
  std::vector<std::string> file_names_;
  std::optional<std::vector<ListedFile>> matching_files_;
};

// An enumerator for those who name the folder with each question.
class CFolderReader {
 public:
  std::vector<std::string> ListSubfolders(std::string_view folder);
  std::vector<ListedFile> ListFiles(std::string_view folder, std::string_view pattern);
  void Reset() { enumerator_.ResetCache(); }

 private:
  CFileEnumerator enumerator_;
};

}  // namespace dravex
