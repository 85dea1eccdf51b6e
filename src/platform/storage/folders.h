#pragma once

#include "platform/storage/files.h"

namespace dravex {

// Where the program keeps its own files.
struct Folders {
  Path config;  // The profile and the group passwords.
  Path data;    // What the program writes by itself: databases, their list, the log.
  Path help;    // The help pages.

  Path ProfileFile() const { return config / "Dravex.INI"; }

  // The user's XDG folders, created for the user alone when missing, and the help pages that
  // belong to this program. Throws FileError when the way to one of the program's folders holds a
  // link that another user owns (Refusal::kForeignLink), or another user owns the folder itself
  // (Refusal::kForeignFolder).
  static Folders ForCurrentUser();
};

Path HomeFolder();

}  // namespace dravex
