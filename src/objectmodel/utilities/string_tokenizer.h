#pragma once

#include <string>
#include <string_view>

namespace dravex {

// Splits a text at any of a set of delimiters.
class CStringTokenizer {
 public:
  CStringTokenizer(std::string_view text, std::string_view delimiters)
      : text_(text), delimiters_(delimiters) {}

  bool HasMoreTokens() const { return !exhausted_ && position_ < text_.size(); }

  // The next word: a run of delimiters is one separator, and leading ones are skipped.
  std::string NextToken();
  // The next field: every delimiter separates, so fields may be empty.
  std::string NextField();

  // The text from the delimiter that ended the last token. At the end of the text that place is
  // its last character.
  std::string GetRemainder() const { return text_.substr(ClampedPosition()); }

 private:
  bool CanRead();
  std::string Collect();
  std::size_t ClampedPosition() const;

  std::string text_;
  std::string delimiters_;
  std::size_t position_ = 0;
  bool exhausted_ = false;  // There was no text or no delimiter to split at.
};

}  // namespace dravex
