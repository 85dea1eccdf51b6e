#pragma once

#include <sys/types.h>

#include <string>

namespace dravex {

// Who owns a file or a folder, and what its permission bits allow.
struct Ownership {
  uid_t owner = 0;
  gid_t group = 0;
  // The permission bits alone; a folder's also tell whether it hands its group down (S_ISGID).
  mode_t access = 0;
};

// Whether whoever owns `laid`, a file found at the name of the file `old` in `folder`, could have
// written `old` in place anyway: the user, the administrator, the owner of `old`, a member of the
// group through which `old` could be written, `laid` keeping that group, or anyone when everyone
// could write `old`. A file laid by anyone else is no file to write into unasked: they could read
// and change what is written there.
bool CouldHaveWrittenInPlace(const Ownership& laid, const Ownership& old, const Ownership& folder);

// Whether the user is a member of `group`, as the system checks it.
bool IsUsersGroup(gid_t group);

// The name of the user, or "uid <n>" for one that this computer does not know.
std::string UserName(uid_t user);

}  // namespace dravex
