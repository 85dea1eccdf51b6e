#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The one formatter and the one parser. Qt sets the process locale at start, after which printf
// and atof would write and expect the user's decimal comma; nothing here looks at the locale.
namespace dravex {

class FormatArgument {
 public:
  using Value = std::variant<std::int64_t, std::uint64_t, double, std::string_view>;

  FormatArgument(std::signed_integral auto value) : value_(static_cast<std::int64_t>(value)) {}
  FormatArgument(std::unsigned_integral auto value) : value_(static_cast<std::uint64_t>(value)) {}
  FormatArgument(double value) : value_(value) {}
  FormatArgument(const char* text) : value_(std::string_view(text)) {}
  FormatArgument(std::string_view text) : value_(text) {}
  FormatArgument(const std::string& text) : value_(std::string_view(text)) {}
  FormatArgument(const std::filesystem::path& path) : value_(std::string_view(path.native())) {}

  const Value& value() const { return value_; }

 private:
  Value value_;
};

std::string FormatList(std::string_view pattern, std::initializer_list<FormatArgument> arguments);

// printf's patterns (d i u x X c f e E g G s, flags, width, precision and "*"), type-safe: strings
// and paths go in as they are, and length modifiers such as the l of "%ld" are ignored.
// Throws std::invalid_argument when pattern and arguments do not match.
template <class... Arguments>
std::string Format(std::string_view pattern, const Arguments&... arguments) {
  return FormatList(pattern, {FormatArgument(arguments)...});
}

struct ParsedNumber {
  double value = 0.0;
  std::size_t length = 0;  // Characters used, leading white space included.
};

// The decimal number at the start of `text`: white space, a sign, digits with an optional point
// and exponent. "inf", "nan" and hex are not numbers; a value too large saturates.
std::optional<ParsedNumber> ParseNumberPrefix(std::string_view text);

// A text that is one number and nothing else but white space.
std::optional<double> ParseDouble(std::string_view text);
std::optional<std::int64_t> ParseInteger(std::string_view text);

// The number at the start of `text`, or 0 when there is none. Integers saturate.
double StrToDouble(std::string_view text);
int StrToInt(std::string_view text);
std::int64_t StrToInt64(std::string_view text);

// Conversions that are defined for every double: they saturate, and NaN gives 0.
constexpr int TruncateToInt(double value) {
  if (value >= INT32_MAX) return INT32_MAX;
  if (value <= INT32_MIN) return INT32_MIN;
  return value > INT32_MIN ? static_cast<int>(value) : 0;
}
constexpr int RoundHalfAway(double value) {
  return TruncateToInt(value < 0.0 ? value - 0.5 : value + 0.5);
}
constexpr int SaturateToInt(std::int64_t value) {
  return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int>(value);
}

// The size of a container as the int that channels, ids and positions are counted in.
template <class Container>
constexpr int SizeOf(const Container& container) {
  return static_cast<int>(std::size(container));
}

template <class Container>
constexpr bool IsIndexOf(const Container& container, std::int64_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < std::size(container);
}

}  // namespace dravex
