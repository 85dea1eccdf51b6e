#pragma once

#include <optional>

#include "app/settings/group_passwords.h"
#include "objectmodel/tree/dumb_object.h"

namespace dravex {

// The "User Login" page: a name, a user group and that group's password. What is typed as the
// password is checked and forgotten; it never becomes a property.
class CPassword final : public TreeClass<CPassword, CDumbObject> {
 public:
  static constexpr TreeClassInfo kClass{"CPassword"};

  explicit CPassword(bool passwords_required = true);

  // Asks, starting from the last login, and remembers the answer in the profile. Nothing when the
  // user cancels.
  std::optional<UserGroup> Login(ObjectEditor& editor);

  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool CanClosePropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;

 private:
  const char* PasswordHint(UserGroup group) const;

  bool passwords_required_;
  GroupPasswords passwords_;
  std::string user_name_;
  UserGroup group_ = UserGroup::kStandard;
};

}  // namespace dravex
