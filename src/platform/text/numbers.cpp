/*
 * Turns numbers into text and text into numbers. FormatList splits the pattern at each "%" and
 * rebuilds one conversion at a time, with the argument cast to the type that conversion names, so
 * a mismatch throws before snprintf sees it. The parsers first measure how many characters form a
 * number and convert only those. ParseDouble and ParseInteger then accept nothing but white space
 * after it, while the StrTo functions ignore the rest.
 */
#include "platform/text/numbers.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/text/c_locale.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

// Prints under the "C" locale, set for this thread only, and puts the previous one back. snprintf
// returns the full length even when it had to cut: a result of 40 characters does not fit the
// first 32, so the text grows to 40 and is printed again.
template <class T>
std::string Print(const std::string& conversion, T value) {
  const locale_t previous = uselocale(CLocale());
  std::string text(32, '\0');
  const auto print = [&] {
    return std::max(std::snprintf(text.data(), text.size() + 1, conversion.c_str(), value), 0);
  };
  const auto length = static_cast<std::size_t>(print());
  const bool was_cut = length > text.size();
  text.resize(length);
  if (was_cut) print();
  uselocale(previous);
  return text;
}

// Walks a pattern and its arguments together.
class Formatter {
 public:
  Formatter(std::string_view pattern, std::initializer_list<FormatArgument> arguments)
      : pattern_(pattern), rest_(pattern), next_(arguments.begin()), end_(arguments.end()) {}

  std::string Run() {
    std::string text;
    for (std::size_t at = 0; (at = rest_.find('%')) != std::string_view::npos;) {
      text += rest_.substr(0, at);
      rest_.remove_prefix(at + 1);
      text += Convert();
    }
    if (next_ != end_) Fail();
    return text.append(rest_);
  }

 private:
  // Reads one conversion after its "%". A "*" becomes the digits of its argument: "%*d" with 5 and
  // 42 is printed as "%5lld". Length modifiers are dropped because ConvertArgument adds its own.
  std::string Convert() {
    std::string options = "%";
    while (!rest_.empty()) {
      const char c = rest_.front();
      rest_.remove_prefix(1);
      if (c == '%') return "%";
      if (c == 'l' || c == 'h' || c == 'z') continue;
      if (c == '*') {
        options += std::to_string(TakeNumber<long long>());
      } else if (IsLetter(c)) {
        return ConvertArgument(options, c);
      } else if (IsDigit(c) || Contains("-+ #.", {&c, 1})) {
        options += c;
      } else {
        break;
      }
    }
    Fail();
  }

  std::string ConvertArgument(const std::string& options, char kind) {
    if (kind == 's') {
      const auto* text = std::get_if<std::string_view>(&Take());
      if (!text) Fail();
      // A plain "%s" copies the whole text; with options it goes through a C string and ends at
      // the first NUL.
      return options == "%" ? std::string(*text)
                            : Print(options + kind, std::string(*text).c_str());
    }
    if (kind == 'c') return Print(options + kind, TakeNumber<int>());
    if (kind == 'd' || kind == 'i') return Print(options + "lld", TakeNumber<long long>());
    if (Contains("uxX", {&kind, 1})) {
      // Signed arguments were widened to 64 bits, so -1 under "%x" prints sixteen "f".
      return Print(options + "ll" + kind, TakeNumber<unsigned long long>());
    }
    if (Contains("feEgG", {&kind, 1})) return Print(options + kind, TakeNumber<double>());
    Fail();
  }

  const FormatArgument::Value& Take() {
    if (next_ == end_) Fail();
    return (next_++)->value();
  }

  template <class T>
  T TakeNumber() {
    const FormatArgument::Value& value = Take();
    if (const auto* number = std::get_if<std::int64_t>(&value)) return static_cast<T>(*number);
    if (const auto* number = std::get_if<std::uint64_t>(&value)) return static_cast<T>(*number);
    // Integers may stand for a floating-point conversion, but a double given to "%d" is a
    // mismatch.
    if constexpr (std::is_floating_point_v<T>) {
      if (const auto* number = std::get_if<double>(&value)) return *number;
    }
    Fail();
  }

  [[noreturn]] void Fail() const {
    throw std::invalid_argument("Arguments do not match the pattern " + std::string(pattern_));
  }

  std::string_view pattern_;
  std::string_view rest_;
  const FormatArgument* next_;
  const FormatArgument* end_;
};

std::size_t SkipSpaces(std::string_view text, std::size_t at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  return at;
}

std::size_t SkipSign(std::string_view text, std::size_t at) {
  return at < text.size() && (text[at] == '+' || text[at] == '-') ? at + 1 : at;
}

std::size_t SkipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

struct ParsedInteger {
  std::int64_t value = 0;
  std::size_t length = 0;
  bool saturated = false;
};

ParsedInteger ParseIntegerPrefix(std::string_view text) {
  const std::size_t start = SkipSpaces(text, 0);
  const std::size_t digits = SkipSign(text, start);
  const std::size_t end = SkipDigits(text, digits);
  if (end == digits) return {};

  const bool negative = text[start] == '-';
  ParsedInteger parsed{.length = end};
  // from_chars takes a "-" but no "+", so a plus is stepped over.
  const char* first = text.data() + (negative ? start : digits);
  parsed.saturated = std::from_chars(first, text.data() + end, parsed.value).ec != std::errc{};
  // from_chars leaves the value untouched when it is out of range.
  if (parsed.saturated) parsed.value = negative ? INT64_MIN : INT64_MAX;
  return parsed;
}

}  // namespace

std::string FormatList(std::string_view pattern, std::initializer_list<FormatArgument> arguments) {
  return Formatter(pattern, arguments).Run();
}

std::optional<ParsedNumber> ParseNumberPrefix(std::string_view text) {
  const std::size_t digits = SkipSign(text, SkipSpaces(text, 0));
  std::size_t end = SkipDigits(text, digits);
  const bool has_point = end < text.size() && text[end] == '.';
  if (has_point) end = SkipDigits(text, end + 1);
  // At least one digit is needed: a lone "." measures 1 and is refused, while ".5" measures 2 and
  // "5." is accepted too.
  if (end - digits == (has_point ? 1U : 0U)) return std::nullopt;

  if (end < text.size() && ToLower(text[end]) == 'e') {
    const std::size_t exponent = SkipSign(text, end + 1);
    const std::size_t exponent_end = SkipDigits(text, exponent);
    // An "e" without digits is not part of the number: "2em" uses one character.
    if (exponent_end > exponent) end = exponent_end;
  }
  // The copy ends where the measuring did, so strtod_l cannot read "0x10" as hex: it sees "0". The
  // clamp turns the infinity from "1e999" into DBL_MAX.
  const double value = strtod_l(std::string(text.substr(0, end)).c_str(), nullptr, CLocale());
  return ParsedNumber{std::clamp(value, -DBL_MAX, DBL_MAX), end};
}

std::optional<double> ParseDouble(std::string_view text) {
  const std::optional<ParsedNumber> parsed = ParseNumberPrefix(text);
  if (!parsed || SkipSpaces(text, parsed->length) != text.size()) return std::nullopt;
  return parsed->value;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  const ParsedInteger parsed = ParseIntegerPrefix(text);
  // Length 0 means that no digits were found. Unlike StrToInt64, which keeps the saturated value,
  // this refuses a number out of range.
  if (parsed.length == 0 || parsed.saturated || SkipSpaces(text, parsed.length) != text.size()) {
    return std::nullopt;
  }
  return parsed.value;
}

double StrToDouble(std::string_view text) {
  return ParseNumberPrefix(text).value_or(ParsedNumber{}).value;
}

int StrToInt(std::string_view text) { return SaturateToInt(StrToInt64(text)); }

std::int64_t StrToInt64(std::string_view text) { return ParseIntegerPrefix(text).value; }

}  // namespace dravex
