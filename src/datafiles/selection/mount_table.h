#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/files.h"

namespace dravex {

enum class DriveType { kFixed, kHome, kRemovable, kOptical, kRemote };

struct Drive {
  std::string name;
  std::string folder;  // With "/" at its end.
  DriveType type = DriveType::kFixed;
};

struct NetworkShare {
  std::string domain;
  std::string computer;
  std::string name;
  std::string folder;  // Where it is mounted, with "/" at its end.
};

// The drives and the network, as far as they are mounted. Everything comes from the system's table
// of mounts; none of them is touched.
class MountTable {
 public:
  explicit MountTable(const Path& table = "/proc/self/mounts");

  // "/", the home folder, and the volumes that are mounted for users.
  const std::vector<Drive>& ListLogicalDrives() const { return drives_; }

  const std::vector<NetworkShare>& shares() const { return shares_; }
  std::vector<std::string> ListNetworkDomains() const;
  std::vector<std::string> ListNetworkComputers(std::string_view domain) const;
  std::vector<NetworkShare> ListNetworkShares(std::string_view domain,
                                              std::string_view computer) const;

 private:
  std::vector<Drive> drives_;
  std::vector<NetworkShare> shares_;
};

}  // namespace dravex
