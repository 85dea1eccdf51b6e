#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "objectmodel/notify/messages.h"
#include "platform/storage/files.h"

namespace dravex {

class ObjectEditor;

inline constexpr std::array kUserGroupNames = {"Standard user", "Advanced user", "Administrator"};

constexpr const char* NameOf(UserGroup group) {
  return kUserGroupNames.at(static_cast<int>(group));
}

// The passwords of the two higher user groups, as Argon2id hashes in a file that only the user can
// read. A group has none until an administrator sets one. While that file exists but cannot be
// read, both groups have a password that nothing matches.
class GroupPasswords {
 public:
  GroupPasswords();

  // The file, or nothing when it could be read or does not exist.
  std::optional<Path> DamagedFile() const;
  bool IsSet(UserGroup group) const;
  bool Admits(UserGroup group, std::string_view password) const;
  // The empty password removes the group's. A failure is shown to the user.
  bool Set(UserGroup group, std::string_view password);

  // Asks twice for a group's new password, and sets it.
  static void Edit(UserGroup group, ObjectEditor& editor);

 private:
  // By group; empty where there is none.
  using Hashes = std::array<std::string, kUserGroupNames.size()>;

  static std::optional<Hashes> Read();

  std::optional<Hashes> hashes_;
};

}  // namespace dravex
