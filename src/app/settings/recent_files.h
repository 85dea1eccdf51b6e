#pragma once

#include <vector>

#include "platform/storage/files.h"

// The reports last opened or saved, the latest first. The profile holds them.
namespace dravex::recent_files {

inline constexpr int kCapacity = 4;

std::vector<Path> List();
void Add(const Path& path);
void Remove(const Path& path);

}  // namespace dravex::recent_files
