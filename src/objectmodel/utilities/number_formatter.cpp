/*
 * Turns numbers into padded text and picks numbers out of the start or end of a text. The
 * functions keep no state; the two for doubles differ in that one cuts digits off and the other
 * rounds.
 */
#include "objectmodel/utilities/number_formatter.h"

#include <algorithm>
#include <cmath>

#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

std::string WithoutTrailingPoint(std::string text) {
  // Without decimals, 7.9 has become "7." by now and ends as "7".
  if (text.ends_with('.')) text.pop_back();
  return text;
}

}  // namespace

std::string CNumberFormatter::IntToText(std::int64_t value, int width) {
  return Format("%*d", width, value);
}

std::string CNumberFormatter::DoubleToText(double value, int decimals, int width) {
  if (decimals < 0) return Format("%.8g", value);
  std::string text = Format("%*.*f", width, decimals + 1, value);
  text.pop_back();
  return WithoutTrailingPoint(std::move(text));
}

std::string CNumberFormatter::DoubleToTextTrim(double value, int decimals, int width) {
  decimals = std::max(decimals, 0);
  // Formatting alone may round a tie to the even digit; std::round makes 2.5 a 3.
  if (decimals == 0) return Format("%*.0f", width, std::round(value));
  // The values exactly between two texts are the odd multiples of 2^-(decimals + 1).
  const bool is_tie = std::fmod(std::ldexp(std::abs(value), decimals + 1), 2.0) == 1.0;
  if (!is_tie) return Format("%*.*f", width, decimals, value);
  // Written in full, a tie ends in 25 or 75, so rounding it up carries nothing.
  std::string text = Format("%.*f", decimals + 1, value);
  // For 0.125 and two decimals, 0.125 * 8 is 1, an odd multiple. The text "0.125" loses its 5, and
  // "0.12" becomes "0.13".
  text.pop_back();
  ++text.back();
  return Format("%*s", width, text);
}

CNumberFormatter::NumberedName CNumberFormatter::SplitTrailingNumber(std::string_view text) {
  std::size_t digits = text.size();
  while (digits > 0 && IsDigit(text[digits - 1])) --digits;
  return {std::string(text.substr(0, digits)), StrToInt(text.substr(digits))};
}

std::optional<int> CNumberFormatter::ParseLeadingNumber(std::string_view text) {
  // A sign is not a digit, so "-5" gives nothing.
  if (text.empty() || !IsDigit(text.front())) return std::nullopt;
  return StrToInt(text);
}

}  // namespace dravex
