#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dravex {

// Numbers as they appear in keywords, property rows and the profile. A positive width pads on the
// left, a negative one on the right.
struct CNumberFormatter {
  static std::string IntToText(std::int64_t value, int width = 0);

  // Formats one decimal more than asked and cuts it off: 1.239 gives "1.23", 1.9996 "2.00".
  // Negative decimals give eight significant digits.
  static std::string DoubleToText(double value, int decimals, int width = 0);
  // Rounds to the decimals, an exact tie away from zero.
  static std::string DoubleToTextTrim(double value, int decimals, int width = 0);

  struct NumberedName {
    std::string base;
    int number = 0;  // 0 without digits; saturates.
  };
  // "Peak12" gives "Peak" and 12.
  static NumberedName SplitTrailingNumber(std::string_view text);
  // The value of the digits that the text starts with.
  static std::optional<int> ParseLeadingNumber(std::string_view text);
};

}  // namespace dravex
