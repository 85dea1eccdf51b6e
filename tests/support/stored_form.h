#pragma once

#include <string_view>

#include "platform/storage/archive.h"

namespace dravex {

template <class T>
Bytes Store(T& object) {
  Archive archive = Archive::ForWriting();
  object.Serialize(archive);
  return archive.Written();
}

// Returns the number of bytes that the object left unread.
template <class T>
std::size_t Load(T& object, ByteView bytes) {
  Archive archive = Archive::ForReading(bytes);
  object.Serialize(archive);
  return archive.Remaining();
}

// Hex digits, blanks and 'quoted text':  Hex("0300 'abc' FF").
Bytes Hex(std::string_view listing);

}  // namespace dravex
