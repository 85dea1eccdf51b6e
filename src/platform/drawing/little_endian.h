#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "platform/storage/bytes.h"

// Fields of picture formats, which lie at known offsets.
namespace dravex {

// What lies beyond the end of `bytes` reads as 0.
inline std::uint32_t UnsignedAt(ByteView bytes, std::size_t offset, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size && offset + i < bytes.size(); ++i) {
    value |= std::uint32_t{bytes[offset + i]} << (8 * i);
  }
  return value;
}
inline std::uint32_t UInt16At(ByteView bytes, std::size_t at) { return UnsignedAt(bytes, at, 2); }
inline std::uint32_t UInt32At(ByteView bytes, std::size_t at) { return UnsignedAt(bytes, at, 4); }
inline int Int16At(ByteView bytes, std::size_t at) {
  return static_cast<std::int16_t>(UInt16At(bytes, at));
}
inline int Int32At(ByteView bytes, std::size_t at) { return static_cast<int>(UInt32At(bytes, at)); }

// The bytes from `offset` on; none when it lies beyond the end.
inline ByteView BytesFrom(ByteView bytes, std::size_t offset) {
  return offset < bytes.size() ? bytes.subspan(offset) : ByteView{};
}

// These append the low bits of `value`.
inline void Append16(Bytes& bytes, std::integral auto value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}
inline void Append32(Bytes& bytes, std::integral auto value) {
  Append16(bytes, value);
  Append16(bytes, value >> 16);
}
inline void Append(Bytes& bytes, ByteView more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

}  // namespace dravex
