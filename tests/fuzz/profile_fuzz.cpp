// The profile, which users edit by hand. A value written must come back as it was, whatever the
// file held before.

#include <cstdlib>

#include "fuzz/fuzz_rig.h"
#include "platform/storage/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dravex;
  static TestHost host;
  const std::string_view text = InputText(data, size);
  const Path file = host.folder.Write("Fuzz.INI", text);
  Profile profile(file);
  for (const std::string& key : profile.Keys("PATHWAYS")) profile.GetString("PATHWAYS", key, "");

  // The input's first half names a section and a key, the rest is the value.
  const std::string_view name = text.substr(0, text.size() / 2);
  const std::string value(text.substr(text.size() / 2));
  const std::string key = name.empty() ? std::string("Key") : std::string(name);
  if (profile.WriteString(name, key, value) &&
      Profile(file).GetString(name, key, "\x01missing") != value) {
    std::abort();
  }
  return 0;
}
