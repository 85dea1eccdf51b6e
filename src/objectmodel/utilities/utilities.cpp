/*
 * Separate helpers without shared state: the crossing point of two Gaussian curves, text sorting
 * and line reading, and file name checks, deletion and error messages.
 */
#include "objectmodel/utilities/utilities.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "platform/host/host.h"
#include "platform/host/log.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {

double GaussianCrossover(double mean1, double sd1, double area1, double mean2, double sd2,
                         double area2) {
  // Written as a negation so that a NaN width or area also gives mean1.
  if (!(sd1 > 0.0 && area1 > 0.0 && sd2 > 0.0 && area2 > 0.0)) return mean1;

  // Equal heights are a quadratic equation in the channel.
  const double variance1 = sd1 * sd1;
  const double variance2 = sd2 * sd2;
  const double a = variance2 - variance1;
  const double b = 2.0 * (mean2 * variance1 - mean1 * variance2);
  const double c = 2.0 * variance1 * variance2 * (std::log(area2 / sd2) - std::log(area1 / sd1)) -
                   mean2 * mean2 * variance1 + mean1 * mean1 * variance2;
  if (a == 0.0) {
    // Equal widths leave a linear equation. Means 10 and 20 with widths and areas of 1 give b = 20
    // and c = -300, so x is 15.
    const double x = b == 0.0 ? mean1 : -c / b;
    return x < mean1 ? mean1 : std::min(x, mean2);
  }

  // A negative discriminant means that the curves never meet; taken as 0, it makes both roots the
  // same point.
  const double root = std::sqrt(std::max(0.0, b * b - 4.0 * a * c));
  const double x1 = (root - b) / (2.0 * a);
  const double x2 = -(b + root) / (2.0 * a);
  if (mean1 <= x1 && x1 <= mean2) return x1;
  if (mean1 <= x2 && x2 <= mean2) return x2;
  // With no crossing between the means, the mean that lies closer to its root is the answer.
  return std::fabs(mean1 - x1) < std::fabs(x2 - mean2) ? mean1 : mean2;
}

void SortStringArray(std::vector<std::string>& texts) {
  // Stable, so texts that differ only in case keep their order.
  std::ranges::stable_sort(texts,
                           [](const auto& a, const auto& b) { return CompareNoCase(a, b) < 0; });
}

// The line is a view into the caller's characters, which must outlive it. An empty line is
// returned as such; nullopt means the end of the text.
std::optional<std::string_view> ReadTextLine(std::string_view& text) {
  if (text.empty()) return std::nullopt;
  const auto is_line_end = [](char c) { return c == '\r' || c == '\n'; };
  const std::string_view line(text.begin(), std::ranges::find_if(text, is_line_end));
  text.remove_prefix(line.size());
  for (int i = 0; i < 2 && !text.empty() && is_line_end(text.front()); ++i) text.remove_prefix(1);
  return line;
}

bool IsValidFileName(std::string_view name) {
  constexpr std::size_t kLongestName = 255;
  return !name.empty() && name.size() <= kLongestName && std::ranges::all_of(name, [](char c) {
    // A slash is not accepted, so a name that includes a folder is refused.
    return IsLetter(c) || IsDigit(c) || Contains(" -._", {&c, 1});
  });
}

bool DeleteFileSafely(const Path& path) {
  try {
    // A folder is never what a caller means, even an empty one.
    if (IsFolder(path)) throw FileError(FileError::Step::kWrite, path, EISDIR);
    RemoveFile(path);
    return true;
  } catch (const FileError& error) {
    // The failure, including the one thrown above for a folder, goes to the log and the result;
    // the user sees no message from here.
    LogTextInt(error.what(), error.error_number());
    return false;
  }
}

void ReportUnwritableFile(const Path& path, std::string_view reason) {
  Host().prompts.Tell({UnwritableFileText(path, reason)});
}

}  // namespace dravex
