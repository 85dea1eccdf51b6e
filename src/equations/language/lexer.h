#pragma once

#include <cstddef>
#include <string_view>

namespace dravex {

// Cuts an equation text into tokens. Every token is one character, letters in upper case; the
// compiler decides when a token starts a number, a quoted text or a keyword name, and asks for it.
// A copy of a lexer looks ahead without disturbing the one it was copied from.
class Lexer {
 public:
  // The end of the text. Written in a text, it hides whatever follows it.
  static constexpr char kEnd = '|';
  // Longer quoted texts and keyword names lose the next character, and the rest is read as code.
  static constexpr int kMaxTextCharacters = 255;

  // `source` must outlive the lexer. There is no token until the first Advance.
  explicit Lexer(std::string_view source) : source_(source) {}

  char token() const { return token_; }
  std::size_t token_position() const { return token_position_; }

  // Reads the next token. A character outside the language gives false and ends the text.
  bool Advance();

  // The digits, with their decimal point if any, that begin at the current token.
  std::string_view TakeNumber();
  // What follows the current token up to one of `closers`, which is passed over.
  std::string_view TakeText(std::string_view closers);

 private:
  void SkipDigits();
  void SkipCharacter();
  bool AtEnd() const { return position_ >= source_.size(); }

  std::string_view source_;
  std::size_t position_ = 0;
  std::size_t token_position_ = 0;
  char token_ = kEnd;
};

}  // namespace dravex
