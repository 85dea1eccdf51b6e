/*
 * Turns scalars, texts, collections and class-tagged objects into a little-endian byte stream and
 * back, with the same calls serving both directions. Data passes through Raw, which appends to
 * `output_` or consumes the front of `input_`, so fields must be read in the order in which they
 * were written. An object follows a tag that introduces its class by name or refers back to the
 * class's number; `classes_` and `next_index_` hold that numbering and must advance alike on both
 * sides.
 */
#include "platform/storage/archive.h"

#include <algorithm>
#include <bit>
#include <deque>

#include "platform/scoped_value.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

// Scalar hands a variable's own memory to Raw, so a big-endian machine would store each number
// with its bytes reversed.
static_assert(std::endian::native == std::endian::little, "Scalars are copied as they are");

using Cause = ArchiveError::Cause;

constexpr std::uint8_t kLongerText = 0xFF;
constexpr std::uint16_t kLongerCount = 0xFFFF;
constexpr std::size_t kLongestMediumText = 0xFFFD;

constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kKnownClassBit = 0x8000;
// Class numbers from here on need the 32-bit form: 0x7FFF with kKnownClassBit set would be 0xFFFF,
// which already means a new class.
constexpr std::uint16_t kLargeIndexTag = 0x7FFF;
constexpr std::uint32_t kLargeKnownClassBit = 0x80000000;

// Far beyond any real file, and far below what would exhaust the stack.
constexpr int kMaxDepth = 64;

// A deque, so that records stay where they are while more are added.
std::deque<ClassRecord>& Registry() {
  // Built on first use, so that a registration that runs during static initialisation in another
  // .cpp file finds it ready.
  static std::deque<ClassRecord> registry;
  return registry;
}

// Compares `value` with the chosen member of the records, so one search serves types when writing
// and names when reading. Of duplicates, the first registered wins.
template <class Field, class Value>
const ClassRecord* FindClass(Field ClassRecord::*field, const Value& value) {
  const auto found = std::ranges::find(Registry(), value, field);
  return found == Registry().end() ? nullptr : &*found;
}

const char* Describe(Cause cause) {
  switch (cause) {
    case Cause::kEndOfFile:
      return "The file ends too early.";
    case Cause::kBadIndex:
      return "The file refers to an object that it does not hold.";
    case Cause::kBadClass:
      return "The file holds an unexpected object.";
    case Cause::kBadSchema:
      break;
  }
  return "The file is of an unknown version or is damaged.";
}

}  // namespace

ArchiveError::ArchiveError(Cause cause) : std::runtime_error(Describe(cause)), cause_(cause) {}

void RegisterClass(const ClassRecord& record) { Registry().push_back(record); }

void ForEachRegisteredClass(const std::function<void(const ClassRecord&)>& visit) {
  for (const ClassRecord& record : Registry()) visit(record);
}

void Archive::Raw(std::span<std::uint8_t> bytes) {
  if (!reading_) {
    const std::size_t end = output_.size();
    output_.resize(end + bytes.size());
    std::ranges::copy(bytes, output_.data() + end);
    return;
  }
  RequireRoom(bytes.size(), 1);
  std::ranges::copy(input_.first(bytes.size()), bytes.begin());
  input_ = input_.subspan(bytes.size());
}

void Archive::Flag(bool& value) {
  int number = value ? 1 : 0;
  Int32(number);
  value = number != 0;
}

void Archive::Coordinates(Point& point) {
  Int32(point.x);
  Int32(point.y);
}

void Archive::Coordinates(Rect& rect) {
  Int32(rect.left);
  Int32(rect.top);
  Int32(rect.right);
  Int32(rect.bottom);
}

// Writes the shortest of three forms, or reads whichever is there, ignoring `length`. 200 is one
// byte; 300 is 0xFF, then 300 in 16 bits; 70000 is 0xFF, 0xFFFF, then 70000 in 32 bits.
std::size_t Archive::TextLength(std::size_t length) {
  auto short_length = static_cast<std::uint8_t>(std::min<std::size_t>(length, kLongerText));
  UInt8(short_length);
  if (short_length != kLongerText) return short_length;

  auto medium_length =
      length > kLongestMediumText ? kLongerCount : static_cast<std::uint16_t>(length);
  UInt16(medium_length);
  if (medium_length != kLongerCount) return medium_length;

  auto long_length = static_cast<std::uint32_t>(length);
  UInt32(long_length);
  return long_length;
}

void Archive::Text(std::string& value) {
  std::string stored = reading_ ? std::string() : EncodeStoredText(value);
  TextBytes(value, stored, TextLength(stored.size()));
}

void Archive::Text32(std::string& value) {
  std::string stored = reading_ ? std::string() : EncodeStoredText(value);
  TextBytes(value, stored, Count32(stored.size(), 1));
}

void Archive::TextBytes(std::string& value, std::string& stored, std::size_t length) {
  // Has to come before the resize, or a damaged length could ask for gigabytes of memory.
  RequireRoom(length, 1);
  stored.resize(length);
  Raw({reinterpret_cast<std::uint8_t*>(stored.data()), length});
  if (reading_) value = DecodeStoredText(stored);
}

void Archive::ReservedText() {
  std::string ignored;
  Text(ignored);
}

void Archive::Texts(std::vector<std::string>& texts) {
  Collection(texts, 1, [this](std::string& text) { Text(text); });
}

int Archive::Version(int current, int oldest) {
  int version = current;
  Int32(version);
  Require(version >= oldest && version <= current);
  return version;
}

int Archive::Version16(int current, int oldest) {
  auto version = static_cast<std::uint16_t>(current);
  UInt16(version);
  Require(version >= oldest && version <= current);
  return version;
}

// 65535 itself has to take the long form, as its 16-bit value is the escape: 0xFFFF, then 65535 in
// 32 bits. 65534 still fits the short one.
std::size_t Archive::Count(std::size_t count, std::size_t min_element_bytes) {
  auto short_count = static_cast<std::uint16_t>(std::min<std::size_t>(count, kLongerCount));
  UInt16(short_count);
  auto stored = short_count == kLongerCount ? static_cast<std::uint32_t>(count) : short_count;
  if (short_count == kLongerCount) UInt32(stored);
  RequireRoom(stored, min_element_bytes);
  return stored;
}

std::size_t Archive::Count32(std::size_t count, std::size_t min_element_bytes) {
  auto stored = static_cast<int>(count);
  Int32(stored);
  Require(stored >= 0);
  RequireRoom(stored, min_element_bytes);
  return stored;
}

void Archive::Require(bool valid) const {
  if (reading_ && !valid) throw ArchiveError(Cause::kBadSchema);
}

void Archive::RequireRoom(std::size_t count, std::size_t element_bytes) const {
  // Dividing avoids the overflow that multiplying could bring: with 10 bytes left and elements of
  // 4, 10 / 4 allows 2 and refuses 3. The floor of 1 prevents a division by zero.
  if (reading_ && count > input_.size() / std::max<std::size_t>(element_bytes, 1)) {
    throw ArchiveError(Cause::kEndOfFile);
  }
}

void Archive::WriteObject(Serializable* object) {
  if (!object) {
    std::uint16_t tag = kNullTag;
    return UInt16(tag);
  }
  const ClassRecord* record = FindClass(&ClassRecord::type, std::type_index(typeid(*object)));
  if (!record) throw ArchiveError(Cause::kBadClass);
  WriteClassTag(*record);
  // The object takes its number after its class and before its contents: the first object of a new
  // class makes the class 1 and itself 2, and whatever is nested in it starts at 3. Null takes no
  // number. ReadObject has to count in the same way, or later class tags would miss.
  ++next_index_;
  object->Serialize(*this);
}

void Archive::WriteClassTag(const ClassRecord& record) {
  const auto write = [this](auto value) { Scalar(value); };
  const auto seen = std::ranges::find(classes_, &record, &SeenClass::record);
  if (seen == classes_.end()) {
    write(kNewClassTag);
    write(record.schema);
    write(static_cast<std::uint16_t>(record.name.size()));
    for (const char c : record.name) write(c);
    classes_.push_back({&record, next_index_++});
  } else if (seen->index < kLargeIndexTag) {
    write(static_cast<std::uint16_t>(kKnownClassBit | seen->index));
  } else {
    write(kLargeIndexTag);
    write(kLargeKnownClassBit | seen->index);
  }
}

std::unique_ptr<Serializable> Archive::ReadObject(bool (*is_expected)(const Serializable&)) {
  const ClassRecord* record = ReadClassTag();
  if (!record) return nullptr;

  std::unique_ptr<Serializable> object = record->create();
  // Checked before Serialize, so an object of an unexpected class does not get to read any fields.
  if (!is_expected(*object)) throw ArchiveError(Cause::kBadClass);
  const ScopedValue nested(depth_, depth_ + 1);
  Require(depth_ <= kMaxDepth);
  ++next_index_;
  object->Serialize(*this);
  return object;
}

const ClassRecord* Archive::ReadClassTag() {
  std::uint16_t tag = 0;
  UInt16(tag);
  if (tag == kNullTag) return nullptr;
  if (tag == kNewClassTag) return &ReadNewClass();

  // Brings a short tag to the 32-bit layout: 0x8001 becomes 0x80000001, and the XOR below leaves
  // index 1. A tag without the class bit, such as 5, turns into 0x80000005 there, matches no class
  // and ends as kBadIndex.
  std::uint32_t large_tag =
      (tag & kKnownClassBit ? kLargeKnownClassBit : 0) | (tag & ~kKnownClassBit);
  if (tag == kLargeIndexTag) UInt32(large_tag);
  const auto seen = std::ranges::find(classes_, large_tag ^ kLargeKnownClassBit, &SeenClass::index);
  if (seen == classes_.end()) throw ArchiveError(Cause::kBadIndex);
  return seen->record;
}

const ClassRecord& Archive::ReadNewClass() {
  std::uint16_t schema = 0;
  std::uint16_t name_length = 0;
  UInt16(schema);
  UInt16(name_length);
  Bytes name(name_length);
  Raw(name);

  const ClassRecord* record = FindClass(&ClassRecord::name, AsChars(name));
  if (!record) throw ArchiveError(Cause::kBadClass);
  Require(schema == record->schema);
  classes_.push_back({record, next_index_++});
  return *record;
}

}  // namespace dravex
