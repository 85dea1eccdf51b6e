#include "datafiles/selection/file_filter.h"

#include "platform/text/text.h"

namespace dravex {

std::vector<FileType> ParseFileFilter(std::string_view filter) {
  if (filter.empty() || filter.starts_with('|')) filter = kAllFilesFilter;
  const std::vector<std::string> fields = Split(filter, '|');
  std::vector<FileType> types;
  for (std::size_t i = 0; i < fields.size() && !fields[i].empty(); i += 2) {
    const std::string_view pattern = i + 1 < fields.size() ? Trim(fields[i + 1]) : "";
    types.push_back({fields[i], std::string(pattern.empty() ? kAllFilesPattern : pattern)});
  }
  return types;
}

}  // namespace dravex
