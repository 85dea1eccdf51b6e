/*
 * Keeps the group passwords as salted hashes in one small text file and checks typed passwords
 * against them. Constructing an object reads the file once into `hashes_`, and the queries answer
 * from that copy. The copy has two levels of absence: no value at all means the file could not be
 * understood, while an empty string means that the group has no password. Set rewrites the whole
 * file and then updates the copy; other objects that already exist keep what they read earlier.
 */
#include "app/settings/group_passwords.h"

#include <sodium.h>

#include "objectmodel/utilities/utilities.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "propertyui/pages/edit_property_dlg.h"

namespace dravex {
namespace {

// The file has one line, "<group name>=<hash>", for each of these.
constexpr std::array kGuardedGroups = {UserGroup::kAdvanced, UserGroup::kAdministrator};

Path PasswordFile() { return Host().folders.config / "passwords"; }

std::size_t IndexOf(UserGroup group) { return static_cast<std::size_t>(group); }

// Gives nothing when libsodium cannot start or the hashing runs out of memory. The result carries
// its own salt and cost parameters, so verifying needs no other stored data.
std::optional<std::string> Hash(std::string_view password) {
  std::array<char, crypto_pwhash_argon2id_STRBYTES> hash{};
  if (sodium_init() < 0 ||
      crypto_pwhash_argon2id_str(hash.data(), password.data(), password.size(),
                                 crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                 crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != 0) {
    return std::nullopt;
  }
  return hash.data();
}

}  // namespace

GroupPasswords::GroupPasswords() : hashes_(Read()) {}

std::optional<GroupPasswords::Hashes> GroupPasswords::Read() {
  // Only a file that is known not to exist means that no password was ever set.
  std::error_code ignored;
  // symlink_status does not follow links, so a link that leads nowhere still counts as an existing
  // file. An error such as a denied folder does not give not_found either, and goes on to the
  // reading below.
  if (std::filesystem::symlink_status(PasswordFile(), ignored).type() ==
      std::filesystem::file_type::not_found) {
    return Hashes();
  }
  // A file that cannot be read becomes empty text, which fails the line count and so ends as
  // damaged.
  const std::vector<std::string> lines = SplitLines(TryReadTextFile(PasswordFile()).value_or(""));
  if (lines.size() != kGuardedGroups.size()) return std::nullopt;

  Hashes hashes;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    const std::string key = Format("%s=", NameOf(kGuardedGroups[line]));
    if (!lines[line].starts_with(key)) return std::nullopt;
    // The line is cut after the known prefix and not split at "=", since an Argon2id hash contains
    // that character itself.
    hashes[IndexOf(kGuardedGroups[line])] = lines[line].substr(key.size());
  }
  return hashes;
}

std::optional<Path> GroupPasswords::DamagedFile() const {
  if (hashes_) return std::nullopt;
  return PasswordFile();
}

bool GroupPasswords::IsSet(UserGroup group) const {
  // With a damaged file both guarded groups count as having a password, which Admits then refuses
  // to match.
  return group != UserGroup::kStandard && (!hashes_ || !(*hashes_)[IndexOf(group)].empty());
}

bool GroupPasswords::Admits(UserGroup group, std::string_view password) const {
  if (!IsSet(group)) return true;
  if (!hashes_ || password.empty() || sodium_init() < 0) return false;
  // The zeroed array and the limit of one less than its size keep the hash terminated, as the
  // verification expects, even if the line in the file is too long.
  std::array<char, crypto_pwhash_argon2id_STRBYTES> hash{};
  (*hashes_)[IndexOf(group)].copy(hash.data(), hash.size() - 1);
  return crypto_pwhash_argon2id_str_verify(hash.data(), password.data(), password.size()) == 0;
}

bool GroupPasswords::Set(UserGroup group, std::string_view password) {
  // An empty password gives an empty hash, so nothing in `hash` means only that hashing failed.
  const std::optional<std::string> hash = password.empty() ? "" : Hash(password);
  Hashes hashes = hashes_.value_or(Hashes());
  hashes[IndexOf(group)] = hash.value_or("");
  std::string contents;
  for (const UserGroup guarded : kGuardedGroups) {
    contents += Format("%s=%s\n", NameOf(guarded), hashes[IndexOf(guarded)]);
  }
  try {
    // A failed hashing takes the same way out as a failed write, before the file is touched.
    if (!hash) throw FileError(FileError::Step::kWrite, PasswordFile(), ENOMEM);
    ReplaceFile(PasswordFile(), AsBytes(contents), FileAccess::kOwnerOnly);
  } catch (const FileError& error) {
    ReportUnwritableFile(PasswordFile(), error.reason());
    return false;
  }
  // Updated only once the file is replaced, so after a failure the object still holds what it held
  // before.
  hashes_ = hashes;
  return true;
}

void GroupPasswords::Edit(UserGroup group, ObjectEditor& editor) {
  constexpr const char* kPasswordRow = "New password";
  constexpr const char* kRepeatRow = "Repeat";
  for (;;) {
    CEditPropertyDlg dialog(editor);
    dialog.SetObjectName("Password");
    dialog.SetTitle(Format("Password for %s", NameOf(group)));
    dialog.AddTextRow(kPasswordRow, "Leave it empty for no password.", {}).SetPassword();
    dialog.AddTextRow(kRepeatRow, "Type the password once more.", {}).SetPassword();
    if (!dialog.DoModal()) return;

    const std::string password = dialog.GetTextRow(kPasswordRow);
    if (password == dialog.GetTextRow(kRepeatRow)) {
      // A fresh object reads the file just before it is rewritten, so the other group's line is
      // carried over as it stands now.
      GroupPasswords().Set(group, password);
      return;
    }
    Host().prompts.Tell({"The two passwords are not the same."});
  }
}

}  // namespace dravex
