#pragma once

#include <clocale>

namespace dravex {

// The "C" locale, for the library calls that would otherwise follow the user's.
inline locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

}  // namespace dravex
