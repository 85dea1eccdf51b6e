#pragma once

#include <string>
#include <string_view>

namespace dravex {

// Opens help pages, files and addresses with the desktop's own programs.
struct CShellOpener {
  // With "/" at its end.
  static std::string GetHelpFolder();
  static bool Open(const std::string& path_or_address);

  // Opens "<page>.htm" in the help folder, and tells the user when that fails.
  static void ShowHelpPage(std::string_view page);
};

}  // namespace dravex
