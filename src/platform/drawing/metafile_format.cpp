/*
 * Splits WMF bits into records and builds them again. Sizes are in 16-bit words throughout, so
 * parameters are padded to an even number of bytes. A RecordWriter gathers records through Add,
 * and Finish, called once at the end, puts the header before them.
 */
#include "platform/drawing/metafile_format.h"

#include <algorithm>

#include "platform/drawing/little_endian.h"

namespace dravex::wmf {
namespace {

constexpr std::size_t kHeaderWords = 9;
constexpr std::size_t kRecordHeaderWords = 3;
constexpr std::uint32_t kInMemory = 1;
constexpr std::uint32_t kOnDisk = 2;
constexpr int kVersion = 0x0300;

}  // namespace

std::optional<std::vector<Record>> ReadRecords(ByteView bits) {
  const std::uint32_t kind = UInt16At(bits, 0);
  if (bits.size() < 2 * kHeaderWords || (kind != kInMemory && kind != kOnDisk) ||
      UInt16At(bits, 2) != kHeaderWords) {
    return std::nullopt;
  }
  std::vector<Record> records;
  // The records are views into `bits`, which must outlive them. A chain that ends without an end
  // record is accepted.
  for (ByteView rest = bits.subspan(2 * kHeaderWords); !rest.empty();) {
    const std::size_t words = UInt32At(rest, 0);
    // A size below the 3 words of a record header is refused; 0 would keep the loop in place.
    if (words < kRecordHeaderWords || words > rest.size() / 2) return std::nullopt;
    const auto function = static_cast<Function>(UInt16At(rest, 4));
    if (function == Function::kEnd) break;
    records.push_back({function, rest.first(2 * words).subspan(2 * kRecordHeaderWords)});
    rest = rest.subspan(2 * words);
  }
  return records;
}

Bytes Words(std::initializer_list<int> values) {
  Bytes bytes;
  for (const int value : values) Append16(bytes, value);
  return bytes;
}

void RecordWriter::Add(Function function, ByteView parameters) {
  // Rounds up: 3 bytes of parameters make 3 + 2 = 5 words, the last byte being the zero added
  // below.
  const std::size_t words = kRecordHeaderWords + (parameters.size() + 1) / 2;
  largest_record_ = std::max(largest_record_, words);
  Append32(records_, words);
  Append16(records_, static_cast<int>(function));
  Append(records_, parameters);
  if (parameters.size() % 2 != 0) records_.push_back(0);
}

Bytes RecordWriter::Finish(int objects) {
  // The end record counts towards the total size, so it goes in before the header is written.
  Add(Function::kEnd);
  Bytes bits = Words({kInMemory, kHeaderWords, kVersion});
  Append32(bits, kHeaderWords + records_.size() / 2);
  Append16(bits, objects);
  Append32(bits, largest_record_);
  Append16(bits, 0);
  Append(bits, records_);
  return bits;
}

}  // namespace dravex::wmf
