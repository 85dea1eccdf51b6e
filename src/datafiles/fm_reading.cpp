// The part of CFM that reads the file on disk.

#include <algorithm>
#include <array>
#include <cerrno>

#include "datafiles/fm.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr std::string_view kFcsMark = "FCS";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The HEADER is the version, then the first and the last byte of TEXT, DATA and ANALYSIS.
constexpr std::size_t kVersionLength = 10;
constexpr std::size_t kOffsetLength = 8;
constexpr std::size_t kHeaderLength = kVersionLength + 6 * kOffsetLength;

// Far beyond any file, and small enough for sums of offsets not to overflow.
constexpr std::int64_t kMaxOffset = std::int64_t{1} << 60;
// All that a HEADER field can span.
constexpr std::uint64_t kMaxKeywordBytes = 100'000'000;

// First and last byte, counted from the start of the dataset.
struct Extent {
  std::int64_t first = 0;
  std::int64_t last = 0;
};

std::optional<FileSegment> ToSegment(Extent extent, std::uint64_t dataset_offset) {
  if (extent.first <= 0 || extent.last < extent.first || extent.last > kMaxOffset) {
    return std::nullopt;
  }
  return FileSegment{.begin = dataset_offset + static_cast<std::uint64_t>(extent.first),
                     .length = static_cast<std::uint64_t>(extent.last - extent.first) + 1};
}

// A segment beyond the reach of the HEADER's eight digits is located by two keywords.
Extent WithKeywordFallback(Extent header, const CFM& file, const std::string& segment_name) {
  if (header.first != 0 || header.last != 0) return header;
  const Extent extent{.first = StrToInt64(file.GetKeyword("$BEGIN" + segment_name).value_or("")),
                      .last = StrToInt64(file.GetKeyword("$END" + segment_name).value_or(""))};
  return extent.first < extent.last ? extent : header;
}

// Where the key or value that begins at `start` ends; npos when the text ends first. One doubled
// delimiter belongs to the token, unless a "$" follows: then it is an empty value before a key.
std::size_t FindTokenEnd(std::string_view text, std::size_t start, char delimiter) {
  const std::size_t end = text.find(delimiter, start);
  if (end == std::string_view::npos) return end;
  const std::string_view rest = text.substr(end + 1);
  const bool doubled = rest.starts_with(delimiter) && !rest.substr(1).starts_with('$');
  return doubled ? text.find(delimiter, end + 2) : end;
}

void ParseKeywords(std::string_view segment, KeywordMap& keywords) {
  const std::string_view text = segment.substr(0, segment.find('\0'));
  if (text.empty()) return;
  const char delimiter = text.front();
  for (std::size_t start = 1; start < text.size();) {
    const std::size_t key_end = FindTokenEnd(text, start, delimiter);
    if (key_end == std::string_view::npos) return;
    const std::size_t value_end = std::min(FindTokenEnd(text, key_end + 1, delimiter), text.size());
    keywords.Set(ToUpper(DecodeStoredText(text.substr(start, key_end - start))),
                 DecodeStoredText(text.substr(key_end + 1, value_end - key_end - 1)));
    start = value_end + 1;
  }
}

std::string WithoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Collects the runs of digits in a stream of characters.
class CountScanner {
 public:
  // False at a character that no text of counts holds.
  bool Take(std::uint8_t c) {
    if (IsDigit(static_cast<char>(c))) {
      value_ = std::min<std::uint64_t>(value_ * 10 + (c - '0'), UINT32_MAX);
      in_number_ = true;
      return true;
    }
    EndNumber();
    if (IsLetter(static_cast<char>(c))) list_.has_letters = true;
    return (c < 14 || c > 19) && c < 127;
  }

  std::size_t size() const { return list_.counts.size(); }

  CountList Finish() {
    EndNumber();
    return std::move(list_);
  }

 private:
  void EndNumber() {
    if (in_number_) list_.counts.push_back(static_cast<std::uint32_t>(value_));
    value_ = 0;
    in_number_ = false;
  }

  CountList list_;
  std::uint64_t value_ = 0;
  bool in_number_ = false;
};

bool BeginsWith(const CFM& file, std::string_view mark) {
  Bytes start(mark.size());
  return file.ReadAt(0, start) && AsChars(start) == mark;
}

}  // namespace

std::uint64_t CFM::BytesPresent(FileSegment segment) const {
  if (!file_ || segment.begin >= file_->Size()) return 0;
  return std::min(segment.length, file_->Size() - segment.begin);
}

bool CFM::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
  if (!file_ || BytesPresent({offset, buffer.size()}) < buffer.size()) return false;
  try {
    return file_->ReadAt(offset, buffer) == buffer.size();
  } catch (const FileError&) {
    return false;
  }
}

bool CFM::HasFcsMark() const { return BeginsWith(*this, kFcsMark); }

bool CFM::ReadDataset(std::uint64_t offset) {
  RemoveAllKeywords();
  data_segment_.reset();
  analysis_segment_.reset();

  std::array<std::uint8_t, kHeaderLength> bytes{};
  if (!ReadAt(offset, bytes)) return false;
  const std::string_view header = AsChars(bytes);
  if (!header.starts_with(kFcsMark)) return false;
  version_ = DecodeStoredText(header.substr(0, std::min(kVersionLength, header.find('\0'))));

  std::array<std::int64_t, 6> fields{};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    fields[i] = StrToInt64(header.substr(kVersionLength + i * kOffsetLength, kOffsetLength));
    if (fields[i] == -1) return false;
  }

  // Many writers give the byte after a segment as its last. A TEXT that lacks more than that was
  // cut short, perhaps in the middle of a number.
  const auto text = ToSegment({fields[0], fields[1]}, offset);
  if (!text || BytesPresent(*text) + 1 < text->length || !ReadKeywords(*text, text_)) return false;
  data_segment_ = ToSegment(WithKeywordFallback({fields[2], fields[3]}, *this, "DATA"), offset);
  analysis_segment_ =
      ToSegment(WithKeywordFallback({fields[4], fields[5]}, *this, "ANALYSIS"), offset);
  return true;
}

void CFM::ReadAnalysis() {
  if (analysis_segment_) ReadKeywords(*analysis_segment_, analysis_);
}

bool CFM::ReadKeywords(FileSegment segment, KeywordMap& keywords) const {
  Bytes bytes(std::min(BytesPresent(segment), kMaxKeywordBytes));
  if (!ReadAt(segment.begin, bytes)) return false;
  ParseKeywords(AsChars(bytes), keywords);
  return !keywords.empty();
}

std::uint64_t CFM::SelectDataset(int& index) {
  if (index == 0) return 0;
  Choice choice{.title = "Choose Dataset",
                .prompt = "This file contains more than one dataset.\nWhich do you want to use?"};
  std::vector<std::uint64_t> offsets;
  for (std::optional<std::uint64_t> offset = 0; offset && ReadDataset(*offset);
       offset = NextDatasetOffset(*offset)) {
    if (SizeOf(offsets) == index) return *offset;
    offsets.push_back(*offset);
    choice.items.push_back(DescribeDataset(SizeOf(offsets)));
  }
  RemoveAllKeywords();

  index = offsets.size() > 1 ? Host().prompts.ChooseOption(choice).value_or(0) : 0;
  if (IsIndexOf(offsets, index)) return offsets[static_cast<std::size_t>(index)];
  index = 0;
  return 0;
}

// The chain only ever leads forward, so it cannot loop.
std::optional<std::uint64_t> CFM::NextDatasetOffset(std::uint64_t offset) const {
  const std::int64_t distance = StrToInt64(GetKeyword("$NEXTDATA").value_or(""));
  if (distance < 1 || distance > kMaxOffset) return std::nullopt;
  return offset + static_cast<std::uint64_t>(distance);
}

std::string CFM::DescribeDataset(int number) const {
  // There cannot be more names than keywords.
  const int count = std::min(StrToInt(GetKeyword("$PAR").value_or("")), SizeOf(text_));
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int parameter = 0; parameter < count; ++parameter) {
    names.push_back(WithoutTrailingBlanks(GetParameterKeyword(parameter, 'N').value_or("")));
  }
  return Format("%d. %s:  %s", number, WithoutTrailingBlanks(version_), Join(names, ", "));
}

CountList CFM::ReadCountList(std::size_t limit) {
  constexpr std::uint64_t kBlockSize = 8192;
  if (file_ && file_->Size() > kMostCountListBytes) {
    file_error_ = FileError(FileError::Step::kRead, path_, EFBIG);
    return {};
  }
  CountScanner scanner;
  Bytes block;
  for (std::uint64_t offset = BeginsWith(*this, kByteOrderMark) ? kByteOrderMark.size() : 0;;
       offset += kBlockSize) {
    block.resize(BytesPresent({offset, kBlockSize}));
    if (block.empty()) return scanner.Finish();
    if (!ReadAt(offset, block)) return {};
    for (const std::uint8_t c : block) {
      if (!scanner.Take(c) || scanner.size() > limit) return scanner.Finish();
    }
  }
}

}  // namespace dravex
