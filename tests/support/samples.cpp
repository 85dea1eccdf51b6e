#include "support/samples.h"

#include <cstdlib>

#include "platform/text/text.h"

namespace dravex {

Path SourceFolder() { return DRAVEX_SOURCE_DIR; }

std::optional<Path> SamplesFolder() {
  const char* chosen = std::getenv("DRAVEX_SAMPLES");
  const Path folder = chosen ? Path(chosen) : SourceFolder().parent_path() / "shared/samples";
  return IsFolder(folder) ? std::optional(folder) : std::nullopt;
}

std::vector<TableRow> ReadTable(const Path& file) {
  const std::vector<std::string> lines = SplitLines(AsChars(ReadFile(file)));
  const std::vector<std::string> names = Split(lines.at(0), '\t');
  std::vector<TableRow> rows(lines.size() - 1);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const std::vector<std::string> fields = Split(lines[row + 1], '\t');
    for (std::size_t i = 0; i < names.size(); ++i) rows[row][names[i]] = fields.at(i);
  }
  return rows;
}

}  // namespace dravex
