/*
 * Turns readable byte listings into the bytes they describe.
 */
#include "support/stored_form.h"

#include <string>

namespace dravex {

Bytes Hex(std::string_view listing) {
  Bytes bytes;
  bool quoted = false;
  for (std::size_t i = 0; i < listing.size(); ++i) {
    if (listing[i] == '\'') {
      quoted = !quoted;
    } else if (quoted) {
      bytes.push_back(listing[i]);
    } else if (listing[i] != ' ' && listing[i] != '\n') {
      // The i++ steps over the second digit, so "0300" is read as 03, then 00.
      bytes.push_back(std::stoi(std::string(listing.substr(i++, 2)), nullptr, 16));
    }
  }
  return bytes;
}

}  // namespace dravex
