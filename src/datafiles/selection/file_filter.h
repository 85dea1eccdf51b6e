#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dravex {

inline constexpr std::string_view kAllFilesPattern = "*.*";
inline constexpr std::string_view kAllFilesFilter = "All Files (*.*)|*.*||";

struct FileType {
  std::string description;
  std::string pattern;
};

// Reads "description|pattern|description|pattern||". A description without a pattern takes all
// files, and so does the one type that an empty filter gives.
std::vector<FileType> ParseFileFilter(std::string_view filter);

}  // namespace dravex
