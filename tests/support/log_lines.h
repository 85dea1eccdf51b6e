#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text.h"

namespace dravex {

// The texts of a program log's lines, newest first as the file has them. Each line is the time,
// the date, the text padded with blanks and the memory, separated by tabs.
inline std::vector<std::string> LogTexts(std::string_view log) {
  std::vector<std::string> texts;
  for (const std::string& line : SplitLines(log)) {
    const std::vector<std::string> fields = Split(line, '\t');
    if (fields.size() > 2) texts.emplace_back(Trim(fields[2]));
  }
  return texts;
}

}  // namespace dravex
