#include "propertyui/shell_opener.h"

#include "platform/host/host.h"
#include "platform/text/numbers.h"

namespace dravex {

std::string CShellOpener::GetHelpFolder() { return WithTrailingSlash(Host().folders.help); }

bool CShellOpener::Open(const std::string& path_or_address) {
  if (path_or_address.empty()) return false;
  const WaitCursor wait;
  return Host().shell.Open(path_or_address);
}

void CShellOpener::ShowHelpPage(std::string_view page) {
  const std::string path = Format("%s%s.htm", GetHelpFolder(), page);
  // A browser starts just as well for a page that is not there.
  if (IsRegularFile(path) && Open(path)) return;
  Host().prompts.Tell(
      {.text = Format("The system was unable to open %s in default browser.", path)});
}

}  // namespace dravex
