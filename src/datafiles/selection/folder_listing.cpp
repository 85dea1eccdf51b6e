/*
 * Turns the contents of one folder into child entries of a tree object. AddFiles makes an entry
 * per file; AddFolders makes one per subfolder and, if the folder prototype asks for it, adds
 * groups of files after them. Names and paths are set through Locate, and file order comes from
 * ListFiles, so single files and grouped files are sorted alike. Nothing read is kept: each call
 * reads the folder again.
 */
#include "datafiles/selection/folder_listing.h"

#include <algorithm>

#include "datafiles/selection/file_entries.h"
#include "objectmodel/utilities/utilities.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {

void FolderListing::AddFiles(CSmartObject& entries) {
  for (const ListedFile& file : ListFiles()) {
    std::unique_ptr<CDumbObject> entry = MakeEntry<CSmartFile>(settings_.file_prototype, file.name);
    Describe(*entry, file);
    entries.AddChild(std::move(entry));
  }
}

void FolderListing::AddFolders(CSmartObject& entries) {
  std::vector<std::string> names = reader_.ListSubfolders(folder_);
  if (settings_.name_sort) SortStringArray(names);
  for (const std::string& name : names) {
    auto entry = MakeEntry<CSmartFileFolder>(settings_.folder_prototype, name);
    Locate(*entry, name);
    // The subfolder's own files are not read here, unlike in MakeGroup, which adds its members at
    // once and sets this flag to true.
    entry->SetFlag(file_property::kFilesAdded, false);
    entries.AddChild(std::move(entry));
  }

  const auto* prototype = dynamic_cast<const CSmartObject*>(settings_.folder_prototype);
  // A missing folder prototype also ends here, because the cast of a null pointer gives null.
  if (!prototype || prototype->GetLinkType() != LinkType::kReference || !prototype->GetLink())
    return;
  const auto group_size = static_cast<std::size_t>(prototype->GetChildCount());
  // With a size of zero the loop below would never advance.
  if (group_size == 0) return;
  const std::vector<ListedFile> files = ListFiles();
  for (std::size_t first = 0; first < files.size(); first += group_size) {
    // Ten files in groups of four give counts of 4, 4 and 2, so the subspan stays within the
    // files.
    const std::size_t count = std::min(group_size, files.size() - first);
    entries.AddChild(MakeGroup(*prototype, std::span(files).subspan(first, count)));
  }
}

std::vector<ListedFile> FolderListing::ListFiles() {
  std::vector<ListedFile> files = reader_.ListFiles(folder_, pattern_);
  if (settings_.name_sort) {
    // The sort is stable, so names that differ only in case keep the order in which the reader
    // gave them.
    std::ranges::stable_sort(files, [](const ListedFile& a, const ListedFile& b) {
      return CompareNoCase(a.name, b.name) < 0;
    });
  }
  return files;
}

void FolderListing::Locate(CDumbObject& entry, const std::string& name) const {
  entry.SetString(file_property::kFileName, name);
  // The two are joined as they are, so folder_ must already end with a slash.
  entry.SetString(file_property::kFilePath, folder_ + name);
}

void FolderListing::Describe(CDumbObject& entry, const ListedFile& file) const {
  Locate(entry, file.name);
  entry.SetString(file_property::kModifiedDate, file.date);
  entry.SetString(file_property::kFileSize, Format("%u", file.size));
}

// Needs at least one file, since it reads front() and back(); the loop in AddFolders ensures that.
std::unique_ptr<CDumbObject> FolderListing::MakeGroup(const CSmartObject& prototype,
                                                      std::span<const ListedFile> files) const {
  std::unique_ptr<CDumbObject> entry = prototype.CreateNew();
  auto& group = dynamic_cast<CSmartObject&>(*entry);
  const ListedFile& first = files.front();
  const int size = prototype.GetChildCount();
  group.CopyProperties(prototype);
  group.SetName(first.name + "...");
  Locate(group, first.name);
  SetFileImage(group, FileImage::kGroup);
  group.SetString(file_property::kModifiedDate, first.date);
  group.SetString(file_property::kFirstFileName, first.name);
  group.SetString(file_property::kLastFileName, files.back().name);
  // This counts members, placeholders included: two files in a group of four still give 4.
  group.SetInt(file_property::kTotalFiles, size);
  group.SetFlag(file_property::kFilesAdded, true);

  // Each member is made from the prototype child at the same position. Positions past the last
  // file get a placeholder name, and no path, date, size or pattern is set on them.
  for (int i = 0; i < size; ++i) {
    const bool has_file = IsIndexOf(files, i);
    auto member = MakeEntry<CSmartFile>(
        prototype.GetChildAt(0), has_file ? files[i].name : CSmartFileFolder::PlaceholderName(i));
    if (has_file) {
      Describe(*member, files[i]);
      member->SetString(file_property::kFilterSpec, pattern_);
    }
    group.AddChild(std::move(member));
  }
  return entry;
}

}  // namespace dravex
