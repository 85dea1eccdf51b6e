#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/geometry.h"
#include "platform/storage/bytes.h"

namespace dravex {

class Archive;

class ArchiveError : public std::runtime_error {
 public:
  enum class Cause {
    kEndOfFile,  // The data end early, or a length promises more than remains.
    kBadIndex,   // A reference to a class or an object that cannot be used here.
    kBadClass,   // An unknown class, or not the one that the reader expects.
    kBadSchema,  // An unknown version, or a value that no writer produces.
  };

  explicit ArchiveError(Cause cause);
  Cause cause() const { return cause_; }

 private:
  Cause cause_;
};

// An object that is stored behind a class tag, so that a reader can create it by name.
class Serializable {
 public:
  virtual ~Serializable() = default;
  virtual void Serialize(Archive& archive) = 0;
};

struct ClassRecord {
  std::string_view name;
  std::uint16_t schema;
  std::type_index type;
  std::unique_ptr<Serializable> (*create)();
};

void RegisterClass(const ClassRecord& record);
// Every class that archives can create, in the order in which they became known.
void ForEachRegisteredClass(const std::function<void(const ClassRecord&)>& visit);

// Makes a class known to archives, from the class's own .cpp file:
//   const ClassRegistration<CDragText> kRegistration("CDragText");
// Every program links the folders' libraries whole (src/CMakeLists.txt), so the class is known
// even where nothing refers to that file. The order in which classes become known changes no
// stored byte: a file numbers its classes in the order in which it holds them.
template <class T>
struct ClassRegistration {
  explicit ClassRegistration(std::string_view name, std::uint16_t schema = 1) {
    RegisterClass({name, schema, typeid(T),
                   []() -> std::unique_ptr<Serializable> { return std::make_unique<T>(); }});
  }
};

// The same for a class that only its owner can create, and reads with Archive::ObjectInPlace.
template <class T>
struct InPlaceClassRegistration {
  explicit InPlaceClassRegistration(std::string_view name, std::uint16_t schema = 1) {
    RegisterClass({name, schema, typeid(T), []() -> std::unique_ptr<Serializable> {
                     throw ArchiveError(ArchiveError::Cause::kBadClass);
                   }});
  }
};

// The little-endian stored form of reports and object-tree files.
//
// One function describes both directions, so that reader and writer cannot drift apart: each call
// writes the variable it is given, or reads into it.
//
//   void Marker::Serialize(Archive& archive) {
//     const int version = archive.Version(2, 1);
//     archive.Text(label_);
//     if (version >= 2) archive.Flag(visible_);
//   }
//
// Reading trusts nothing. Lengths and counts are checked against the bytes that remain before
// anything is allocated, nesting is bounded, and every failure is an ArchiveError.
class Archive {
 public:
  static Archive ForWriting() { return {false, {}}; }
  // `bytes` must outlive the archive.
  static Archive ForReading(ByteView bytes) { return {true, bytes}; }

  bool IsReading() const { return reading_; }
  std::size_t Remaining() const { return input_.size(); }
  const Bytes& Written() const { return output_; }

  void UInt8(std::uint8_t& value) { Scalar(value); }
  void UInt16(std::uint16_t& value) { Scalar(value); }
  void Int32(int& value) { Scalar(value); }
  void UInt32(std::uint32_t& value) { Scalar(value); }
  void Float(float& value) { Scalar(value); }
  void Double(double& value) { Scalar(value); }
  void Flag(bool& value);  // 32 bits.
  void Text(std::string& value);
  void Text32(std::string& value);  // Its length is always a 32-bit integer.
  void Coordinates(Point& point);
  void Coordinates(Rect& rect);  // Left, top, right, bottom.
  void Raw(std::span<std::uint8_t> bytes);

  // 32 bits, whatever the stored value: the caller checks or tolerates unknown ones.
  template <class E>
  void Enum(E& value) {
    int number = static_cast<int>(value);
    Int32(number);
    value = static_cast<E>(number);
  }

  // A field that is written as `value` and ignored when read.
  void ReservedInt32(int value = 0) { Int32(value); }
  void ReservedText();

  // Writes `current`, or reads a version from `oldest` to `current`. Returns the one in force.
  int Version(int current, int oldest);
  int Version(int current) { return Version(current, current); }
  int Version16(int current, int oldest);

  // Writes `count`, or reads one that is possible with elements of at least `min_element_bytes`.
  // Count is the collection form (16 bits, or 0xFFFF and 32 bits); Count32 a plain 32-bit integer.
  std::size_t Count(std::size_t count, std::size_t min_element_bytes);
  std::size_t Count32(std::size_t count, std::size_t min_element_bytes);

  // A collection count, then `transfer(element)` for each element.
  template <class T, class Transfer>
  void Collection(std::vector<T>& elements, std::size_t min_element_bytes, Transfer transfer) {
    const std::size_t count = Count(elements.size(), min_element_bytes);
    if (reading_) elements.clear();
    for (std::size_t i = 0; i < count; ++i) {
      // Growing as elements arrive keeps a forged count from allocating much.
      transfer(reading_ ? elements.emplace_back() : elements[i]);
    }
  }
  void Texts(std::vector<std::string>& texts);

  // An object reference that may be null. Objects have one owner, so a reference to an object
  // that was already read is refused.
  template <class T>
  void OptionalObject(std::unique_ptr<T>& object) {
    if (!reading_) return WriteObject(object.get());
    constexpr auto kIsT = [](const Serializable& o) { return !!dynamic_cast<const T*>(&o); };
    object.reset(dynamic_cast<T*>(ReadObject(kIsT).release()));
  }

  // The same, where null is refused.
  template <class T>
  void Object(std::unique_ptr<T>& object) {
    OptionalObject(object);
    if (reading_ && !object) throw ArchiveError(ArchiveError::Cause::kBadClass);
  }

  // A collection of object references, none of them null.
  template <class T>
  void Objects(std::vector<std::unique_ptr<T>>& objects) {
    Collection(objects, sizeof(std::uint16_t), [this](auto& object) { this->Object(object); });
  }

  // An object reference that is read into `object`, and must be of exactly its class.
  void ObjectInPlace(Serializable& object) {
    if (!reading_) return WriteObject(&object);
    const ClassRecord* record = ReadClassTag();
    if (!record || record->type != typeid(object)) {
      throw ArchiveError(ArchiveError::Cause::kBadClass);
    }
    ++next_index_;
    object.Serialize(*this);
  }

  // Writes a reference to an object that is owned elsewhere, or the null reference.
  void WriteObject(Serializable* object);

  // Objects that are created by name get no arguments: their owner leaves here what they need
  // while they are read.
  std::any& context() { return context_; }

  // When reading, refuses a value that no writer produces.
  void Require(bool valid) const;
  // When reading, fails unless `count` elements of `element_bytes` can still follow.
  void RequireRoom(std::size_t count, std::size_t element_bytes) const;

 private:
  Archive(bool reading, ByteView input) : reading_(reading), input_(input) {}

  template <class T>
  void Scalar(T& value) {
    Raw({reinterpret_cast<std::uint8_t*>(&value), sizeof value});
  }
  std::size_t TextLength(std::size_t length);
  void TextBytes(std::string& value, std::string& stored, std::size_t length);
  std::unique_ptr<Serializable> ReadObject(bool (*is_expected)(const Serializable&));
  const ClassRecord* ReadClassTag();
  const ClassRecord& ReadNewClass();
  void WriteClassTag(const ClassRecord& record);

  struct SeenClass {
    const ClassRecord* record;
    std::uint32_t index;
  };

  bool reading_;
  ByteView input_;
  Bytes output_;
  std::vector<SeenClass> classes_;
  std::uint32_t next_index_ = 1;  // Classes and objects are numbered in one sequence.
  int depth_ = 0;
  std::any context_;
};

}  // namespace dravex
