/*
 * Runs the login page and decides whether the chosen group may be entered. Login loads the last
 * name and group from the profile into the members, from which FillPropertyDialog fills the page.
 * CanClosePropertyDialog checks the password against the group chosen in the dialog, and
 * ValidatePropertyDialog copies name and group back to the members, which Login then writes to the
 * profile.
 */
#include "app/settings/password.h"

#include "equations/program_values.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

constexpr std::string_view kUserGroupKey = "UserGroupIndex";

constexpr const char* kNameRow = "User name";
constexpr const char* kGroupRow = "User group";
constexpr const char* kPasswordRow = "Password";

// The index can come from the profile, where it may be anything: 2 gives the administrator, while
// 3 or -1 falls back to the standard user, the group without a password.
UserGroup GroupAt(int index) {
  return IsIndexOf(kUserGroupNames, index) ? static_cast<UserGroup>(index) : UserGroup::kStandard;
}

UserGroup ChosenGroup(CEditPropertyDlgBase& dialog) {
  return GroupAt(dialog.GetChoiceRowIndex(kGroupRow));
}

}  // namespace

CPassword::CPassword(bool passwords_required) : passwords_required_(passwords_required) {
  SetFlag(property::kEditProperties, true);
}

std::optional<UserGroup> CPassword::Login(ObjectEditor& editor) {
  Profile& profile = Host().profile;
  user_name_ = profile.GetString(kLoginSection, kUserNameKey);
  group_ = GroupAt(profile.GetInt(kLoginSection, kUserGroupKey, 0));
  // The damaged file is worth a message only when passwords are required, since otherwise it keeps
  // nobody out.
  if (const std::optional<Path> damaged = passwords_.DamagedFile();
      damaged && passwords_required_) {
    Host().prompts.Tell(
        {Format("The group passwords could not be read from %s, so only standard "
                "users can log in until that file is mended or removed.",
                *damaged)});
  }
  // Cancelling returns before anything is written, so the profile keeps the previous login.
  if (!EditProperties(editor)) return std::nullopt;

  const Profile::Batch batch(profile);
  profile.WriteString(kLoginSection, kUserNameKey, user_name_);
  profile.WriteInt(kLoginSection, kUserGroupKey, static_cast<int>(group_));
  return group_;
}

const char* CPassword::PasswordHint(UserGroup group) const {
  return passwords_required_ && passwords_.IsSet(group) ? "Required for this group"
                                                        : "Not required";
}

void CPassword::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  dialog.SetTitle("User Login");
  dialog.AddTextRow(kNameRow, "Enter your name", user_name_);
  dialog.AddChoiceRowByIndex(kGroupRow, "Choose your user group", static_cast<int>(group_),
                             {kUserGroupNames.begin(), kUserGroupNames.end()});
  CTextPropertyItem& password = dialog.AddTextRow(kPasswordRow, PasswordHint(group_), {});
  password.SetPassword();
  // Whether a password is needed depends on the group, so the hint is renewed after each edit,
  // from the choice in the dialog: `group_` still holds the earlier one.
  dialog.WhenRowEdited([this, &dialog, &password](CPropertyItem& /*row*/) {
    password.SetDescription(PasswordHint(ChosenGroup(dialog)));
    password.ReadBack();
    password.CommitValue();
  });
}

bool CPassword::CanClosePropertyDialog(CEditPropertyDlgBase& dialog) {
  const UserGroup group = ChosenGroup(dialog);
  // When passwords are not required the test stops here, whatever was typed. Otherwise a group
  // without a password admits any entry.
  if (!passwords_required_ || passwords_.Admits(group, dialog.GetTextRow(kPasswordRow)))
    return true;
  Host().prompts.Tell({Format(
      "The password entered for %s is not correct. Please re-enter the password or choose another "
      "group.\n",
      NameOf(group))});
  return false;
}

bool CPassword::ValidatePropertyDialog(CEditPropertyDlgBase& dialog) {
  user_name_ = dialog.GetTextRow(kNameRow);
  group_ = ChosenGroup(dialog);
  return true;
}

}  // namespace dravex
