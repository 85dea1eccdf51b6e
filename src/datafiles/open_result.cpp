/*
 * Turns the outcome of opening a data file into text for the user and shows it in a message box,
 * with the system's reason when a file error is given.
 */
#include "datafiles/open_result.h"

#include <string>

#include "platform/host/host.h"

namespace dravex {

std::string_view OpenResultText(OpenResult result) {
  switch (result) {
    case OpenResult::kOk:
      return "";
    case OpenResult::kNotValid:
      return "Not a valid FCS file";
    case OpenResult::kBadText:
      return "Error reading the text keywords";
    case OpenResult::kBadListMode:
      return "Error reading the listmode file";
    case OpenResult::kBadHistogram:
      return "Error reading the histogram data";
    case OpenResult::kUnsupported:
      return "Error: Unsupported FCS type";
    case OpenResult::kCannotOpen:
      return "File could not be opened";
  }
  // Reached only by a number outside the enumeration. The switch has no default, so that a
  // compiler can warn about an enumerator without a text.
  return "Unknown file error.";
}

void ShowReadError(OpenResult result, const std::optional<FileError>& error) {
  const std::string_view text = OpenResultText(result);
  Host().prompts.Tell(
      {.text = error ? WithSystemReason(text, *error) : std::string(text), .title = "Read Error"});
}

}  // namespace dravex
