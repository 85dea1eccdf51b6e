/*
 * Keeps the list in numbered profile keys; Add and Remove each read it whole, change it and store
 * it whole, so nothing is cached between calls.
 */
#include "app/settings/recent_files.h"

#include "platform/host/host.h"
#include "platform/text/numbers.h"

namespace dravex::recent_files {
namespace {

constexpr std::string_view kSection = "Recent File List";

// Keys count from one: index 0 is "File1".
std::string KeyOf(int index) { return Format("File%d", index + 1); }

void Store(const std::vector<Path>& paths) {
  Profile& profile = Host().profile;
  const Profile::Batch batch(profile);
  // Every slot is written or removed, so a shortened list leaves no old entry behind, and a fifth
  // path is dropped.
  for (int index = 0; index < kCapacity; ++index) {
    if (IsIndexOf(paths, index)) {
      profile.WriteString(kSection, KeyOf(index), paths[index].native());
    } else {
      profile.RemoveKey(kSection, KeyOf(index));
    }
  }
}

}  // namespace

std::vector<Path> List() {
  std::vector<Path> paths;
  for (int index = 0; index < kCapacity; ++index) {
    const std::string path = Host().profile.GetString(kSection, KeyOf(index));
    if (!path.empty()) paths.emplace_back(path);
  }
  return paths;
}

void Add(const Path& path) {
  std::vector<Path> paths = List();
  // Erasing first moves a known path to the front instead of listing it twice.
  std::erase(paths, path);
  paths.insert(paths.begin(), path);
  Store(paths);
}

void Remove(const Path& path) {
  std::vector<Path> paths = List();
  std::erase(paths, path);
  Store(paths);
}

}  // namespace dravex::recent_files
