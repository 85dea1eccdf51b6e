#pragma once

// The walk: every path, read or written, is walked one name at a time from the root or the working
// folder, each name opened without following a link in its place. A link is looked at through a
// descriptor of its own, so that its owner and its target are those of one and the same link; it
// is followed when the user or the administrator owns it (the system's own links, as /proc/self,
// are the administrator's), and refused otherwise, since anyone who may write in a folder along
// the path could have planted it there. The descriptor that was looked at is the one then used.
// For the file layer alone.

#include <string>

#include "platform/storage/files.h"

namespace dravex::storage_detail {

// A name in a folder as the walk reached it: the folder, held open so that nobody can put another
// folder in its place while it is used, the name there, and what is at the name when the walk
// opened it.
struct NameInFolder {
  FileDescriptor folder;
  std::string name;
  Path path;                               // For messages: the name as the walk reached it.
  FileDescriptor file = FileDescriptor();  // None when there is nothing at the name, or unopened.
};

// What a walk to a name does when the name is a link of the user's own that leads nowhere (to a
// missing file, or into a missing folder): reach the end of the link (kFollowed, as the system
// would, to create a file there when its folder exists), or the link itself (kReplaced).
enum class Dangling { kFollowed, kReplaced };

// Opens with `flags` what `path` leads to, by the walk. Its `file` is none when nothing is there.
NameInFolder OpenFollowingOwnLinks(const Path& path, int flags, Dangling dangling);

// The folder that holds the name at the end of `path`, reached by the walk; the name itself is
// neither followed nor opened.
NameInFolder ReachFolderOfName(const Path& path);

}  // namespace dravex::storage_detail
