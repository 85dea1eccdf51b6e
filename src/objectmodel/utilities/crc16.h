#pragma once

#include <string_view>

namespace dravex {

// CRC-16/KERMIT: polynomial 0x1021, reflected, starting from 0.
constexpr int Crc16OfString(std::string_view text) {
  constexpr int kReflectedPolynomial = 0x8408;
  int crc = 0;
  for (const char c : text) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? kReflectedPolynomial : 0);
  }
  return crc;
}

}  // namespace dravex
