#pragma once

#include <cstddef>
#include <cstdint>

namespace dravex {

// The unsigned value in the `width` bytes (2, 3 or 4, else 1) at `bytes`.
inline std::uint32_t ReadUnsigned(const std::uint8_t* bytes, std::size_t width, bool big_endian) {
  const auto at = [bytes](std::size_t i) -> std::uint32_t { return bytes[i]; };
  // Spelled out for each width, so that the compiler makes single loads of them.
  switch (width) {
    case 4:
      return big_endian ? at(0) << 24 | at(1) << 16 | at(2) << 8 | at(3)
                        : at(3) << 24 | at(2) << 16 | at(1) << 8 | at(0);
    case 3:
      return big_endian ? at(0) << 16 | at(1) << 8 | at(2) : at(2) << 16 | at(1) << 8 | at(0);
    case 2:
      return big_endian ? at(0) << 8 | at(1) : at(1) << 8 | at(0);
    default:
      return at(0);
  }
}

}  // namespace dravex
