#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Text is UTF-8 in memory. Case and white space are ASCII notions here, whatever the locale.
namespace dravex {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
constexpr char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// Negative, zero or positive, comparing the lower-case forms.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool Contains(std::string_view text, std::string_view part);

std::string_view Trim(std::string_view text);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string Join(std::span<const std::string> parts, std::string_view separator);

// Every field, empty ones too: "a,,b" gives three and "" gives one.
std::vector<std::string> Split(std::string_view text, char separator);

// CR, LF or CR LF ends a line. A final line end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

// TAB, CR and LF become blanks, so that the text stays one field of one line.
std::string AsSingleField(std::string_view text);

// The longest start of `text` that has at most `max_bytes` and ends between two characters.
std::string_view Truncate(std::string_view text, std::size_t max_bytes);

// Stored text is read as UTF-8 when it is valid UTF-8, else as Windows-1252.
std::string DecodeStoredText(std::string_view stored);

// Windows-1252 when that reads back the same, else UTF-8.
std::string EncodeStoredText(std::string_view text);

// Windows-1252 for formats that know nothing else; other characters become '?'.
std::string ToWindows1252(std::string_view text);
std::string FromWindows1252(std::string_view stored);

}  // namespace dravex
