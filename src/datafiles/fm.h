#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/keyword_map.h"
#include "platform/storage/archive.h"
#include "platform/storage/files.h"

namespace dravex {

// A run of bytes, counted from the start of the file. The file may end before it does.
struct FileSegment {
  std::uint64_t begin = 0;
  std::uint64_t length = 0;
};

// The numbers in a text file.
struct CountList {
  std::vector<std::uint32_t> counts;
  bool has_letters = false;  // Among the characters that separate them.
};

// Far more than the text of the most counts a histogram holds, with room for headings and wide
// separators. A larger file is no list of counts, and reading it could take hours.
inline constexpr std::uint64_t kMostCountListBytes = std::uint64_t{16} << 20;

// Reads Flow Cytometry Standard (FCS) files, and never writes one.
//
// A file holds a chain of datasets, each with a HEADER of offsets, TEXT keywords that describe the
// DATA, and sometimes ANALYSIS keywords. The keywords outlast the reading: they are the program's
// view of the sample, results are added to the ANALYSIS ones, and both travel with the report.
class CFM {
 public:
  static constexpr int kAskForDataset = -1;

  CFM() = default;
  CFM(const CFM&) = delete;
  CFM& operator=(const CFM&) = delete;
  virtual ~CFM() = default;

  virtual void Serialize(Archive& archive);

  // Forgets the previous file and its keywords, even when this one cannot be opened.
  bool Open(const Path& path);
  // The same for data that come from another program: `name` stands for path and title.
  void OpenWithoutFile(const std::string& name);
  // Lets go of the file on disk; the object stays open, with its keywords.
  void CloseDataFile() { file_.reset(); }
  void Close(bool clear_keywords);
  // Whether the object holds a sample's data.
  bool is_open() const { return open_; }
  // Why the last file could not be opened or read as far as it needed, with the system's reason.
  const std::optional<FileError>& file_error() const { return file_error_; }

  const std::string& path() const { return path_; }
  void set_path(std::string path) { path_ = std::move(path); }
  const std::string& title() const { return title_; }  // The name without its folder.

  // A TEXT keyword is looked up in upper case and stored as given.
  std::optional<std::string> GetKeyword(std::string_view key) const;
  void SetKeyword(std::string key, std::string value);
  // An ANALYSIS keyword is looked up and stored as given.
  std::optional<std::string> GetAnalysisKeyword(std::string_view key) const;
  void SetAnalysisKeyword(std::string key, std::string value);
  const KeywordMap& text_keywords() const { return text_; }
  const KeywordMap& analysis_keywords() const { return analysis_; }
  void RemoveAnalysisKeyword(std::string_view key) { analysis_.Remove(key); }
  void RemoveAnalysisKeywords() { analysis_.Clear(); }
  void RemoveAllKeywords();

  // "$PnX" for the parameter with this 0-based index: (0, 'R') gives the value of "$P1R".
  std::optional<std::string> GetParameterKeyword(int parameter, char letter) const;
  // "$PnR", limited to what 32 bits hold.
  std::optional<std::uint32_t> GetParameterRange(int parameter) const;
  // "$DATATYPE" without blanks; "I" when the file does not say.
  std::string GetDataType() const;
  bool IsListMode() const { return ModeIs('L'); }
  bool IsHistogramMode() const { return ModeIs('U'); }
  bool IsBigEndian() const;
  // The decades of a parameter that is already logarithmic, 0 for a linear one.
  double GetLogDecades(int parameter) const;

  // These read the file on disk, so they belong between Open and CloseDataFile. Whatever cannot be
  // read counts as missing.

  bool HasFcsMark() const;
  // The offset of dataset `index`. When the file has no such dataset but several others, the user
  // chooses; `index` becomes that of the dataset found.
  std::uint64_t SelectDataset(int& index);
  // Replaces the keywords by the TEXT of the dataset at `offset`, and locates its other segments.
  bool ReadDataset(std::uint64_t offset);
  void ReadAnalysis();
  const std::optional<FileSegment>& data_segment() const { return data_segment_; }
  // How much of `segment` the file holds.
  std::uint64_t BytesPresent(FileSegment segment) const;
  // Fills the whole of `buffer`, or fails.
  bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const;
  // The file as a text of channel counts. It stops at the first count beyond `limit`. A file
  // larger than kMostCountListBytes is refused before anything is read: nothing, with file_error.
  CountList ReadCountList(std::size_t limit);

 protected:
  void set_file_error(std::optional<FileError> error) { file_error_ = std::move(error); }

 private:
  bool ModeIs(char letter) const;
  bool ReadKeywords(FileSegment segment, KeywordMap& keywords) const;
  std::optional<std::uint64_t> NextDatasetOffset(std::uint64_t offset) const;
  std::string DescribeDataset(int number) const;

  std::optional<InputFile> file_;
  std::optional<FileError> file_error_;
  bool open_ = false;
  std::string path_;
  std::string title_;
  std::string version_;
  std::optional<FileSegment> data_segment_;
  std::optional<FileSegment> analysis_segment_;
  KeywordMap text_;
  KeywordMap analysis_;
};

}  // namespace dravex
