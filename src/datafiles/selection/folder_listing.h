#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/selection/file_enumerator.h"
#include "propertyui/lists/object_tree_ctrl.h"

namespace dravex {

// A named copy of the prototype, or without one a new `Plain`.
template <class Plain>
std::unique_ptr<CDumbObject> MakeEntry(const CDumbObject* prototype, std::string_view name) {
  std::unique_ptr<CDumbObject> entry = prototype ? prototype->Clone() : std::make_unique<Plain>();
  entry->SetName(name);
  return entry;
}

// Turns what is in one folder into tree objects.
class FolderListing {
 public:
  FolderListing(CFolderReader& reader, std::string_view folder, std::string_view pattern,
                const CObjectTreeCtrl::Listing& settings)
      : reader_(reader), folder_(folder), pattern_(pattern), settings_(settings) {}

  void AddFiles(CSmartObject& entries);
  // When the folder prototype mirrors the children of another object, the folder's files follow,
  // in groups of that many.
  void AddFolders(CSmartObject& entries);

 private:
  std::vector<ListedFile> ListFiles();
  void Locate(CDumbObject& entry, const std::string& name) const;
  void Describe(CDumbObject& entry, const ListedFile& file) const;
  std::unique_ptr<CDumbObject> MakeGroup(const CSmartObject& prototype,
                                         std::span<const ListedFile> files) const;

  CFolderReader& reader_;
  std::string folder_;
  std::string pattern_;
  CObjectTreeCtrl::Listing settings_;
};

}  // namespace dravex
