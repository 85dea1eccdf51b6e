#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/files.h"

namespace dravex {

// The channel between two Gaussian peaks, the lower one first, where they are equally high.
double GaussianCrossover(double mean1, double sd1, double area1, double mean2, double sd2,
                         double area2);

// Ascending and stable, ignoring case.
void SortStringArray(std::vector<std::string>& texts);

// Takes the next line off `text`; nothing at its end. Any two CR or LF bytes in a row are one line
// end, so a file with empty lines must use CR LF.
std::optional<std::string_view> ReadTextLine(std::string_view& text);

// 1 to 255 letters, digits, blanks, "-", "." and "_".
bool IsValidFileName(std::string_view name);

// Deletes the file if it exists. A failure is logged and gives false.
bool DeleteFileSafely(const Path& path);

// Tells the user that a file could not be created.
// The reason, as FileError::reason gives it, follows the sentence when there is one.
void ReportUnwritableFile(const Path& path, std::string_view reason = {});

}  // namespace dravex
