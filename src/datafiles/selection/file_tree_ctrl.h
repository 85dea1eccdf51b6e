#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "datafiles/selection/file_enumerator.h"
#include "datafiles/selection/file_filter.h"
#include "datafiles/selection/mount_table.h"
#include "propertyui/lists/object_tree_ctrl.h"

namespace dravex {

// The drives, the network and their folders. A folder is read when its item is first selected or
// opened; the listing holds the entries of the selected one.
class CFileTreeCtrl final : public CObjectTreeCtrl {
 public:
  struct ListingKinds {
    bool files = false;
    bool folders = false;
    bool drives = false;
  };

  explicit CFileTreeCtrl(ListingKinds kinds, MountTable mounts = MountTable());

  // Shows the drives and opens the folder.
  void Fill(std::string_view folder);
  // Selects the folder, or else the deepest one on the way to it that exists. The way may lead
  // through hidden folders, and start at the current directory.
  void SelectPath(std::string_view path);

  // With "/" at its end. Empty for the items that only group others.
  std::string GetItemPath(const TreeItem& item) const;
  std::string GetSelectedPath() const;

  // Lists the selected folder again with the new pattern.
  void SetFilter(std::string_view pattern);
  // Reads the selected folder from the disk again, and opens its item.
  void RefreshSelected();

  // These keep the folder and the pattern in the data object.
  void Populate() override;
  void StoreSelection() override;

 private:
  enum class Kind { kFolder, kDrive, kNetwork, kDomain, kComputer, kShare };

  void AddChildren(TreeItem& item) override;
  void ListItem(const TreeItem& item, CSmartObject& entries) override;
  void OnDataChanged() override;

  TreeItem& Insert(TreeItem& parent, std::string text, Kind kind);
  void AddRootItems();
  TreeItem& FindStart(const std::string& folder);
  TreeItem* FindSubfolder(TreeItem& parent, const std::string& name);
  void LoadFilter();

  ListingKinds kinds_;
  MountTable mounts_;
  CFolderReader reader_;
  std::string pattern_{kAllFilesPattern};
  std::string domain_;  // The last one opened, which opens again with the network.
  std::unordered_map<std::uint64_t, std::string> mount_points_;  // Of drives and shares, by item.
};

}  // namespace dravex
