#include "platform/storage/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace dravex {
namespace {

// A link along the way to the folder is followed only when it is the user's own, as with every
// file the program writes, and the folder itself must be the user's: one that another user planted
// or owns would have the program keep the user's settings and results wherever that user likes,
// and let them read them. What the program makes there is for the user alone.
Path OwnFolder(const char* xdg_variable, const char* fallback_below_home) {
  const char* value = std::getenv(xdg_variable);
  const Path base = value && value[0] == '/' ? Path(value) : HomeFolder() / fallback_below_home;
  Path folder = base / "dravex";
  try {
    CreateOwnFolder(folder);
  } catch (const FileError& error) {
    if (error.refusal() != Refusal::kNone) throw;
    // Any other failure is reported by whoever writes there first, with the file's name.
  }
  return folder;
}

// Beside the program in a build tree, and in the shared data folder when installed.
Path HelpFolder() {
  std::error_code ignored;
  const Path program_folder =
      std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
  const Path beside = program_folder / "help";
  return IsFolder(beside) ? beside : (program_folder / DRAVEX_HELP_FROM_PROGRAM).lexically_normal();
}

}  // namespace

Folders Folders::ForCurrentUser() {
  return {.config = OwnFolder("XDG_CONFIG_HOME", ".config"),
          .data = OwnFolder("XDG_DATA_HOME", ".local/share"),
          .help = HelpFolder()};
}

Path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] != '\0') return home;
  const passwd* user = getpwuid(getuid());
  return user ? user->pw_dir : "/";
}

}  // namespace dravex
