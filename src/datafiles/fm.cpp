/*
 * Keeps the state of one sample: the open file, where its segments lie, and its keywords. Opening
 * starts with a full Close, so no keyword or segment of the previous sample survives. The
 * questions about parameters, mode and byte order are answered from the TEXT keywords alone, with
 * defaults where one is absent, so they work after the file is closed and also see values put in
 * by SetKeyword.
 */
#include "datafiles/fm.h"

#include <algorithm>
#include <utility>

#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {

// The order of these calls is the stored format. The file handle, the segments and the file error
// are not part of it, so a restored object can be open without a file to read from.
void CFM::Serialize(Archive& archive) {
  archive.Version(1);
  archive.Flag(open_);
  archive.Text(version_);
  archive.Text(path_);
  archive.Text(title_);
  archive.ReservedText();
  archive.ReservedText();
  text_.Serialize(archive);
  analysis_.Serialize(archive);
}

// Path and title change only once the file is open; after a failure they still name the previous
// one.
bool CFM::Open(const Path& path) {
  Close(true);
  file_error_.reset();
  try {
    file_.emplace(path);
  } catch (const FileError& error) {
    file_error_ = error;
    return false;
  }
  open_ = true;
  path_ = path.string();
  title_ = path.filename().string();
  return true;
}

void CFM::OpenWithoutFile(const std::string& name) {
  Close(true);
  file_error_.reset();
  open_ = true;
  path_ = name;
  title_ = name;
}

void CFM::Close(bool clear_keywords) {
  CloseDataFile();
  open_ = false;
  data_segment_.reset();
  analysis_segment_.reset();
  if (clear_keywords) RemoveAllKeywords();
}

std::optional<std::string> CFM::GetKeyword(std::string_view key) const {
  return text_.Find(ToUpper(key));
}

void CFM::SetKeyword(std::string key, std::string value) {
  // Keys are looked up upper-cased, as a file's are read.
  text_.Set(ToUpper(key), std::move(value));
}

std::optional<std::string> CFM::GetAnalysisKeyword(std::string_view key) const {
  return analysis_.Find(key);
}

void CFM::SetAnalysisKeyword(std::string key, std::string value) {
  analysis_.Set(std::move(key), std::move(value));
}

void CFM::RemoveAllKeywords() {
  text_.Clear();
  analysis_.Clear();
}

std::optional<std::string> CFM::GetParameterKeyword(int parameter, char letter) const {
  return GetKeyword(Format("$P%d", parameter + 1) + letter);
}

std::optional<std::uint32_t> CFM::GetParameterRange(int parameter) const {
  const auto text = GetParameterKeyword(parameter, 'R');
  if (!text) return std::nullopt;
  // As a real, because some instruments write "262144.0" or "1E6".
  return static_cast<std::uint32_t>(std::clamp<double>(StrToDouble(*text), 0.0, UINT32_MAX));
}

std::string CFM::GetDataType() const {
  return std::string(Trim(GetKeyword("$DATATYPE").value_or("I")));
}

bool CFM::ModeIs(char letter) const {
  return open_ && GetKeyword("$MODE").value_or("").starts_with(letter);
}

bool CFM::IsBigEndian() const {
  // When present, this keyword decides alone; the system's name counts only without it.
  if (const auto order = GetKeyword("$BYTEORD")) {
    return Trim(*order) == "4,3,2,1" || Trim(*order) == "2,1";
  }
  const std::string system = GetKeyword("$SYS").value_or("");
  return Contains(system, "HP") || Contains(system, "H.P.") || Contains(system, "FACSMate");
}

double CFM::GetLogDecades(int parameter) const {
  const std::string amplification = GetParameterKeyword(parameter, 'E').value_or("");
  const std::size_t comma = amplification.find(',');
  // A comma after at least one character ends the search, even when the result is 0, so the older
  // keywords matter only where this form is absent.
  if (comma != std::string::npos && comma > 0) return StrToDouble(amplification);

  // Files from before "$PnE" say it in ways of their own.
  const double decades = StrToDouble(GetKeyword("LOG DECADES").value_or(""));
  const auto name = GetParameterKeyword(parameter, 'N');
  // For a first parameter named FL1 the keys tried are "FL1 GAIN", "_P1G" and "$P1M", in that
  // order.
  if (name && GetKeyword(*name + " GAIN") == "LOG") return decades;
  if (GetKeyword(Format("_P%dG", parameter + 1)) == "LOG") return decades;
  const auto own_decades = GetParameterKeyword(parameter, 'M');
  return own_decades ? StrToDouble(*own_decades) : decades;
}

}  // namespace dravex
