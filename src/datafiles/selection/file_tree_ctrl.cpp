#include "datafiles/selection/file_tree_ctrl.h"

#include <algorithm>
#include <utility>

#include "datafiles/selection/file_entries.h"
#include "datafiles/selection/folder_listing.h"
#include "platform/host/host.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr std::string_view kSection = "FILETREECONTROL";
constexpr std::string_view kDomainKey = "DOMAIN";

std::string_view DriveIcon(DriveType type) {
  switch (type) {
    case DriveType::kHome:
      return "file_home";
    case DriveType::kRemovable:
      return FileIcon(FileImage::kRemovableDrive);
    case DriveType::kOptical:
      return FileIcon(FileImage::kOpticalDrive);
    case DriveType::kRemote:
      return FileIcon(FileImage::kRemoteDrive);
    case DriveType::kFixed:
      break;
  }
  return FileIcon(FileImage::kFixedDrive);
}

void SetIcon(TreeItem& item, std::string_view icon) { item.icon = item.selected_icon = icon; }

void SortChildren(TreeItem& item) {
  std::ranges::stable_sort(item.children, [](const auto& a, const auto& b) {
    return CompareNoCase(a->text, b->text) < 0;
  });
}

}  // namespace

CFileTreeCtrl::CFileTreeCtrl(ListingKinds kinds, MountTable mounts)
    : kinds_(kinds),
      mounts_(std::move(mounts)),
      domain_(Host().profile.GetString(kSection, kDomainKey)) {}

void CFileTreeCtrl::Fill(std::string_view folder) {
  reader_.Reset();
  RemoveAllChildren(top());
  AddRootItems();
  SelectPath(folder);
  SetExpanded(*selected(), true);
}

void CFileTreeCtrl::AddRootItems() {
  for (const Drive& drive : mounts_.ListLogicalDrives()) {
    TreeItem& item = Insert(top(), drive.name, Kind::kDrive);
    SetIcon(item, DriveIcon(drive.type));
    mount_points_[item.id] = drive.folder;
  }
  SetIcon(Insert(top(), "Network Neighborhood", Kind::kNetwork), FileIcon(FileImage::kNetwork));
}

TreeItem& CFileTreeCtrl::Insert(TreeItem& parent, std::string text, Kind kind) {
  TreeItem& item = InsertItem(parent, std::move(text));
  item.kind = static_cast<int>(kind);
  item.icon = FileIcon(FileImage::kFolder);
  item.selected_icon = FileIcon(FileImage::kOpenFolder);
  return item;
}

void CFileTreeCtrl::AddChildren(TreeItem& item) {
  const WaitCursor wait;
  switch (static_cast<Kind>(item.kind)) {
    case Kind::kNetwork:
      for (const std::string& name : mounts_.ListNetworkDomains()) {
        TreeItem& domain = Insert(item, name, Kind::kDomain);
        SetIcon(domain, FileIcon(FileImage::kDomain));
        domain.expanded = name == domain_;
        if (domain.expanded) Load(domain);
      }
      break;
    case Kind::kDomain:
      if (std::exchange(domain_, item.text) != item.text) {
        Host().profile.WriteString(kSection, kDomainKey, domain_);
      }
      for (const std::string& name : mounts_.ListNetworkComputers(item.text)) {
        SetIcon(Insert(item, name, Kind::kComputer), FileIcon(FileImage::kComputer));
      }
      break;
    case Kind::kComputer:
      for (const NetworkShare& share : mounts_.ListNetworkShares(item.parent->text, item.text)) {
        mount_points_[Insert(item, share.name, Kind::kShare).id] = share.folder;
      }
      break;
    default:
      for (std::string& name : reader_.ListSubfolders(GetItemPath(item))) {
        Insert(item, std::move(name), Kind::kFolder);
      }
  }
  SortChildren(item);
}

std::string CFileTreeCtrl::GetItemPath(const TreeItem& item) const {
  if (static_cast<Kind>(item.kind) == Kind::kFolder) {
    return GetItemPath(*item.parent) + item.text + '/';
  }
  const auto found = mount_points_.find(item.id);
  return found == mount_points_.end() ? std::string() : found->second;
}

std::string CFileTreeCtrl::GetSelectedPath() const {
  return selected() ? GetItemPath(*selected()) : std::string();
}

void CFileTreeCtrl::SelectPath(std::string_view path) {
  std::error_code ignored;
  const Path absolute = std::filesystem::current_path(ignored) / path;
  const std::string folder = WithTrailingSlash((Path("/") / absolute).lexically_normal());

  TreeItem* item = &FindStart(folder);
  for (const std::string& name : Split(folder.substr(GetItemPath(*item).size()), '/')) {
    TreeItem* below = name.empty() ? nullptr : FindSubfolder(*item, name);
    if (!below) break;
    item = below;
  }
  Select(*item);
}

// The drive that leaves the shortest way to the folder.
TreeItem& CFileTreeCtrl::FindStart(const std::string& folder) {
  TreeItem* start = top().children.front().get();
  for (const auto& drive : top().children) {
    const std::string root = GetItemPath(*drive);
    if (folder.starts_with(root) && root.size() > GetItemPath(*start).size()) start = drive.get();
  }
  return *start;
}

TreeItem* CFileTreeCtrl::FindSubfolder(TreeItem& parent, const std::string& name) {
  Load(parent);
  for (const auto& child : parent.children) {
    if (child->text == name) return child.get();
  }
  // It may be hidden, or lie in a folder that can be passed through but not read.
  if (!IsFolder(GetItemPath(parent) + name)) return nullptr;
  TreeItem& unlisted = Insert(parent, name, Kind::kFolder);
  SortChildren(parent);
  return &unlisted;
}

void CFileTreeCtrl::SetFilter(std::string_view pattern) {
  pattern_ = Trim(pattern);
  if (selected()) RelistSelected();
}

void CFileTreeCtrl::RefreshSelected() {
  TreeItem* item = selected();
  if (!item) return;
  reader_.Reset();
  RemoveAllChildren(*item);
  SetExpanded(*item, true);
}

void CFileTreeCtrl::ListItem(const TreeItem& item, CSmartObject& entries) {
  const std::string folder = GetItemPath(item);
  entries.SetString(file_property::kFilePath, folder);
  if (!folder.empty()) {
    FolderListing folder_listing(reader_, folder, pattern_, listing());
    if (kinds_.files) folder_listing.AddFiles(entries);
    if (kinds_.folders) folder_listing.AddFolders(entries);
  }
  if (!kinds_.drives) return;
  for (const Drive& drive : mounts_.ListLogicalDrives()) {
    entries.AddChild(MakeEntry<CSmartDrive>(listing().file_prototype, drive.name));
  }
}

void CFileTreeCtrl::Populate() {
  CDumbObject* data = data_object();
  if (!data) return Fill({});
  if (!data->Find(file_property::kFilePath)) {
    data->SetString(file_property::kFilePath,
                    Host().profile.GetString(kPathwaysSection, data->GetName(), "Data"));
  }
  LoadFilter();
  Fill(data->GetStringProperty(file_property::kFilePath));
}

void CFileTreeCtrl::StoreSelection() {
  CDumbObject* data = data_object();
  const std::string folder = GetSelectedPath();
  if (!data || folder.empty()) return;
  data->SetString(file_property::kFilePath, folder);
  data->SetString(file_property::kFilterSpec, pattern_);
  Host().profile.WriteString(kPathwaysSection, data->GetName(), folder);
}

void CFileTreeCtrl::OnDataChanged() {
  LoadFilter();
  RelistSelected();
}

void CFileTreeCtrl::LoadFilter() {
  const CDumbObject* data = data_object();
  if (const CKmrVariant* pattern = data ? data->Find(file_property::kFilterSpec) : nullptr) {
    pattern_ = pattern->GetString(kAllFilesPattern);
  }
}

}  // namespace dravex
