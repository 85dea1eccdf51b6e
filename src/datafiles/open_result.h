#pragma once

#include <optional>
#include <string_view>

#include "platform/storage/files.h"

namespace dravex {

// How opening a data file ended. Other programs are given these numbers.
enum class OpenResult {
  kOk = 0,
  kNotValid = 1,  // Neither an FCS file nor a list of counts.
  kBadText = 2,
  kBadListMode = 3,  // Also a cancelled choice of parameter.
  kBadHistogram = 4,
  kUnsupported = 5,
  kCannotOpen = 6,
};

std::string_view OpenResultText(OpenResult result);

// Shows that text in a "Read Error" box, with the file and the system's reason when a file step
// failed.
void ShowReadError(OpenResult result, const std::optional<FileError>& error = std::nullopt);

}  // namespace dravex
