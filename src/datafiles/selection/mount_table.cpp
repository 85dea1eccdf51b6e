/*
 * Reads the system's mount table once, in the constructor, and sorts the mounts into drives and
 * network shares. One mount can land in both lists. The network queries then only filter the
 * stored shares, from domain to computer to share, so the result of one is the argument of the
 * next. Mounts made later show up only in a new MountTable.
 */
#include "datafiles/selection/mount_table.h"

#include <mntent.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>

#include "platform/storage/folders.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr std::array<std::string_view, 6> kNetworkSystems = {"cifs", "smb3", "smbfs",
                                                             "nfs",  "nfs4", "fuse.sshfs"};
constexpr std::string_view kUnnamedDomain = "Local network";

bool IsNetworkSystem(std::string_view type) {
  return std::ranges::find(kNetworkSystems, type) != kNetworkSystems.end();
}

bool IsRemovable(std::string_view folder) {
  return folder.starts_with("/media/") || folder.starts_with("/run/media/");
}

// The file system type goes before the place, so a share or a disc under /media/ is not reported
// as a plain removable drive.
DriveType TypeOf(const mntent& mount) {
  const std::string_view type = mount.mnt_type;
  if (IsNetworkSystem(type)) return DriveType::kRemote;
  if (type == "iso9660" || type == "udf") return DriveType::kOptical;
  return IsRemovable(mount.mnt_dir) ? DriveType::kRemovable : DriveType::kFixed;
}

// Options "rw,domain=LAB,uid=0" give "LAB". An empty "domain=" is passed over, and without a
// usable option the share goes under kUnnamedDomain, so it can still be found by domain.
std::string DomainOf(const mntent& mount) {
  constexpr std::string_view kOption = "domain=";
  for (const std::string& option : Split(mount.mnt_opts, ',')) {
    if (option.starts_with(kOption) && option != kOption) return option.substr(kOption.size());
  }
  return std::string(kUnnamedDomain);
}

// The source is "//computer/share", or "computer:/export" with perhaps "user@" before it.
NetworkShare ShareOf(const mntent& mount) {
  std::string_view source = mount.mnt_fsname;
  const bool by_slashes = source.starts_with("//");
  if (by_slashes) source.remove_prefix(2);
  // "//nas/data" gives computer "nas" and name "data"; "user@host:/export" gives "host" and
  // "/export". Without a separator the search returns npos, which the minimum turns into the end
  // of the text.
  const std::size_t end =
      std::min(by_slashes ? source.find('/') : source.rfind(':'), source.size());

  std::string_view computer = source.substr(0, end);
  // Without an "@", find returns npos, and adding 1 wraps it to 0, so nothing is removed.
  computer.remove_prefix(computer.find('@') + 1);
  const std::string_view name = source.substr(std::min(end + 1, source.size()));
  return {DomainOf(mount), std::string(computer), std::string(name.empty() ? mount.mnt_dir : name),
          WithTrailingSlash(mount.mnt_dir)};
}

// Keeps the names in the order of their first appearance.
void AddOnce(std::vector<std::string>& names, const std::string& name) {
  if (std::ranges::find(names, name) == names.end()) names.push_back(name);
}

}  // namespace

MountTable::MountTable(const Path& table) {
  drives_.push_back({"/", "/", DriveType::kFixed});
  const std::string home = WithTrailingSlash(HomeFolder());
  // A home folder of "/" would only repeat the root entry.
  if (home.size() > 1) drives_.push_back({"Home", home, DriveType::kHome});

  const std::unique_ptr<FILE, int (*)(FILE*)> file(::setmntent(table.c_str(), "r"), ::endmntent);
  // If the table can't be opened, the drives added above remain and there are no shares.
  if (!file) return;
  // The entry's text is valid only until the next getmntent call, so whatever is kept is copied
  // into strings.
  while (const mntent* mount = ::getmntent(file.get())) {
    const std::string folder = WithTrailingSlash(mount->mnt_dir);
    if (IsNetworkSystem(mount->mnt_type) && folder != "/") shares_.push_back(ShareOf(*mount));

    const bool is_volume = IsRemovable(folder) || folder.starts_with("/mnt/");
    // A folder can occur in the table more than once, or already be listed as home; the first
    // entry stays.
    if (is_volume && std::ranges::find(drives_, folder, &Drive::folder) == drives_.end()) {
      // The name comes from the folder without the added slash, since the file name of a path
      // ending in a slash is empty.
      drives_.push_back({Path(mount->mnt_dir).filename(), folder, TypeOf(*mount)});
    }
  }
}

std::vector<std::string> MountTable::ListNetworkDomains() const {
  std::vector<std::string> domains;
  for (const NetworkShare& share : shares_) AddOnce(domains, share.domain);
  return domains;
}

std::vector<std::string> MountTable::ListNetworkComputers(std::string_view domain) const {
  std::vector<std::string> computers;
  for (const NetworkShare& share : shares_) {
    if (share.domain == domain) AddOnce(computers, share.computer);
  }
  return computers;
}

std::vector<NetworkShare> MountTable::ListNetworkShares(std::string_view domain,
                                                        std::string_view computer) const {
  std::vector<NetworkShare> found;
  std::ranges::copy_if(shares_, std::back_inserter(found), [&](const NetworkShare& share) {
    return share.domain == domain && share.computer == computer;
  });
  return found;
}

}  // namespace dravex
