#pragma once

#include "platform/storage/files.h"

namespace dravex {

// Where the program keeps its own files.
struct Folders {
  Path config;  // The profile and the group passwords.
  Path data;    // What the program writes by itself: databases, their list, the log.
  Path help;    // The help pages.

  Path ProfileFile() const { return config / "Dravex.INI"; }

  // The user's XDG folders, created when missing, and the help pages that belong to this program.
  // Throws FileError when one of the program's folders is a link that another user owns.
  static Folders ForCurrentUser();
};

Path HomeFolder();

}  // namespace dravex
