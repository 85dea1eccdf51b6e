/*
 * Moves through the text with two positions: after Advance, token_position_ marks the token and
 * position_ the character behind it, where TakeNumber and TakeText go on reading.
 */
#include "equations/language/lexer.h"

#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr std::string_view kAlphabet = "0123456789+-*/();|\"[]{},=.@AMTSYHPNFDUEOICG";

constexpr bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

bool Lexer::Advance() {
  while (!AtEnd() && source_[position_] == ' ') ++position_;
  token_position_ = position_;
  token_ = AtEnd() ? kEnd : ToUpper(source_[position_++]);
  const bool known = kAlphabet.find(token_) != std::string_view::npos;
  // An unknown character also uses up the text, so later calls give kEnd and true and the error is
  // reported once.
  if (!known) token_ = kEnd;
  if (token_ == kEnd) position_ = source_.size();
  return known;
}

std::string_view Lexer::TakeNumber() {
  SkipDigits();
  // Takes one point at most: of 12.5.3 it gives 12.5.
  if (!AtEnd() && source_[position_] == '.') {
    ++position_;
    SkipDigits();
  }
  return source_.substr(token_position_, position_ - token_position_);
}

std::string_view Lexer::TakeText(std::string_view closers) {
  const std::size_t start = position_;
  for (int count = 0; count < kMaxTextCharacters; ++count) {
    // A missing closer is no error: the text then runs to the end, unless the limit comes first.
    if (AtEnd() || closers.find(source_[position_]) != std::string_view::npos) break;
    SkipCharacter();
  }
  const std::string_view text = source_.substr(start, position_ - start);
  if (!AtEnd()) SkipCharacter();
  return text;
}

void Lexer::SkipDigits() {
  while (!AtEnd() && IsDigit(source_[position_])) ++position_;
}

void Lexer::SkipCharacter() {
  ++position_;
  while (!AtEnd() && IsUtf8Continuation(source_[position_])) ++position_;
}

}  // namespace dravex
