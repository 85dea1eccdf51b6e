#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/files.h"

namespace dravex {

Path SourceFolder();

// Instrument files and their expected values: $DRAVEX_SAMPLES, or shared/samples beside the
// project. They are not ours to distribute, so tests that use them skip when they are absent.
std::optional<Path> SamplesFolder();

// The rows of a tab-separated table, each by the names in its first line.
using TableRow = std::map<std::string, std::string>;
std::vector<TableRow> ReadTable(const Path& file);

}  // namespace dravex
