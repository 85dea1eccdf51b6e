#include "platform/storage/owners.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace dravex {
namespace {

struct Account {
  std::string name;
  gid_t group = 0;  // The first group of the user.
};

std::optional<Account> AccountOf(uid_t user) {
  std::vector<char> buffer(4096);
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int error = getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found);
    if (error == ERANGE && buffer.size() < (std::size_t{1} << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (error != 0 || !found) return std::nullopt;
    return Account{entry.pw_name, entry.pw_gid};
  }
}

// Whether `user`, the owner of a file of `group` in `folder`, is a member of `group`. For a user
// that this computer does not know (one of another computer that shares the folder, or of a
// container), the folder has to tell: where the group may write and others may not, only the
// group's members, the folder's owner and the administrator can have made a file there; and a
// folder that does not hand its group down leaves a file the group of whoever made it, or one that
// its owner gave it, and an owner can give a file only a group of their own.
bool IsMember(uid_t user, gid_t group, const Ownership& folder) {
  const std::optional<Account> account = AccountOf(user);
  if (!account) {
    return (folder.group == group && (folder.access & S_IWGRP) != 0 &&
            (folder.access & S_IWOTH) == 0) ||
           (folder.access & S_ISGID) == 0;
  }
  if (account->group == group) return true;
  std::vector<gid_t> groups(64);
  for (;;) {
    int count = static_cast<int>(groups.size());
    if (getgrouplist(account->name.c_str(), account->group, groups.data(), &count) >= 0) {
      groups.resize(count);
      return std::ranges::find(groups, group) != groups.end();
    }
    if (count <= static_cast<int>(groups.size()) || count > 65536) return false;
    groups.resize(count);
  }
}

}  // namespace

bool IsUsersGroup(gid_t group) {
  if (getegid() == group) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(count);
  const int got = getgroups(count, groups.data());
  return got > 0 &&
         std::ranges::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

bool CouldHaveWrittenInPlace(const Ownership& laid, const Ownership& old, const Ownership& folder) {
  if (laid.owner == geteuid() || laid.owner == 0 || laid.owner == old.owner ||
      (old.access & S_IWOTH) != 0) {
    return true;
  }
  return (old.access & S_IWGRP) != 0 && laid.group == old.group &&
         IsMember(laid.owner, old.group, folder);
}

std::string UserName(uid_t user) {
  const std::optional<Account> account = AccountOf(user);
  return account ? account->name : "uid " + std::to_string(user);
}

}  // namespace dravex
