/*
 * Writes byte code directly while reading an equation text, with no syntax tree in between.
 * Compile bounds the text and hands it to a Compiler, whose rules call each other from Equation
 * down to Number and take their tokens from the Lexer. An instruction that works on the stack is
 * written after its operands, while one with literal operands is written before them. Errors go
 * through Fail into the result, and reading often goes on after them. Beside the code, height_ and
 * lowest_ follow the machine's stack, which tells Assignment whether an expression leaves a value.
 */
#include "equations/language/compiler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <utility>

#include "equations/language/lexer.h"
#include "platform/scoped_value.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

using Error = CompileError::Code;

constexpr std::size_t kMaxTextBytes = std::numeric_limits<std::uint8_t>::max();

// The rules that return a bool stop at their first error and tell whether they reached their end.
class Compiler {
 public:
  explicit Compiler(std::string_view text) : lexer_(text) {}

  CompiledEquation Equation() &&;

 private:
  void Statement();
  bool AtAssignment() const;
  void Assignment();
  bool Expression();
  void FirstPart();
  void Term();
  void Factor();
  bool Item(char letter);
  bool IndexedItem(OpCode op, Error bad_second_index);
  bool Index(Error error, bool pushed);
  bool KeywordNumber();
  bool Number(Error error);
  void QuotedText();
  void KeywordReference();

  void Advance();
  bool Accept(char token);
  bool Expect(char token, Error error) { return Accept(token) || Fail(error); }
  bool Open() { return Expect('[', Error::kOpeningBracketExpected); }
  bool Comma() { return Expect(',', Error::kCommaExpected); }
  bool Close() { return Expect(']', Error::kClosingBracketExpected); }
  bool Fail(Error error);

  void Emit(OpCode op) { result_.code.push_back(static_cast<std::uint8_t>(op)); }
  // An instruction that replaces `operands` values on the stack by one.
  void EmitValue(OpCode op, int operands);
  void EmitText(OpCode op, std::string_view text);
  template <class T>
  void EmitLiteral(OpCode op, T value) {
    Emit(op);
    const auto bytes = std::bit_cast<std::array<std::uint8_t, sizeof value>>(value);
    result_.code.insert(result_.code.end(), bytes.begin(), bytes.end());
  }

  Lexer lexer_;
  CompiledEquation result_;
  int nesting_ = 0;
  // The height of the machine's stack after the code so far, and the lowest that code reaches.
  int height_ = 0;
  int lowest_ = 0;
};

CompiledEquation Compiler::Equation() && {
  Advance();
  Statement();
  // A statement cannot be empty: after the ';' of 1; Factor finds no value and reports
  // kValueExpected.
  while (Accept(';')) {
    Emit(OpCode::kNextStatement);
    Statement();
  }
  Emit(OpCode::kEnd);
  // Code can outgrow a text that passed Compile's test: each +1 takes two characters but four
  // bytes, three for the literal and one for kAdd.
  if (result_.code.size() > kMaxEquationSize) Fail(Error::kTooLarge);
  return std::move(result_);
}

void Compiler::Statement() {
  if (AtAssignment()) {
    Assignment();
  } else {
    Expression();
  }
}

// Tries the tokens on a copy of the lexer, because T[1]+2 and T[1]=2 differ only after the
// bracket. Nothing is emitted or reported, and lexer_ still stands at the T.
bool Compiler::AtAssignment() const {
  Lexer ahead = lexer_;
  const auto passes = [&ahead](char token) { return ahead.token() == token && ahead.Advance(); };
  if (!passes('T') || !passes('[') || !IsDigit(ahead.token())) return false;
  ahead.TakeNumber();
  return ahead.Advance() && passes(']') && ahead.token() == '=';
}

void Compiler::Assignment() {
  Accept('T');
  Accept('[');
  Number(Error::kBadCharacter);
  Accept(']');
  Accept('=');
  // The temporary's number is already emitted, and counting restarts for the value alone. In
  // T[1]=2+3 the height goes 1, 2, 1 and lowest_ stays 0, which gives kAssign; in T[1]=P[2] it
  // ends at 0 with lowest_ at -1, which gives kFail.
  height_ = lowest_ = 0;
  Expression();
  // A text, a keyword reference or P[n] adds no value: it would overwrite the temporary's number
  // on the stack, and another temporary would be assigned.
  Emit(height_ == 1 && lowest_ == 0 ? OpCode::kAssign : OpCode::kFail);
}

// False means only that the nesting is too deep. An error within a term is recorded, but the rule
// reads on.
bool Compiler::Expression() {
  const ScopedValue nested(nesting_, nesting_ + 1);
  // The rules recurse only through here, by parentheses or the arguments of S, Y and F, so this
  // bounds the depth of the call stack.
  if (nesting_ > kMaxEquationNesting) return Fail(Error::kTooLarge);
  FirstPart();
  while (lexer_.token() == '+' || lexer_.token() == '-') {
    const OpCode op = lexer_.token() == '+' ? OpCode::kAdd : OpCode::kSubtract;
    Advance();
    Term();
    EmitValue(op, 2);
  }
  return true;
}

void Compiler::FirstPart() {
  const char token = lexer_.token();
  if (token == '"') return QuotedText();
  if (token == '[' || token == '{') return KeywordReference();
  const bool has_sign = Accept('+') || Accept('-');
  Term();
  if (has_sign) EmitValue(token == '+' ? OpCode::kPlus : OpCode::kNegate, 1);
}

void Compiler::Term() {
  const auto at_operator = [this] { return lexer_.token() == '*' || lexer_.token() == '/'; };
  // Without a left factor the operator takes what the stack already holds. In *5 as a whole
  // equation that is the bottom 0, so the result is 0.
  if (!at_operator()) Factor();
  while (at_operator()) {
    const OpCode op = lexer_.token() == '*' ? OpCode::kMultiply : OpCode::kDivide;
    Advance();
    Factor();
    EmitValue(op, 2);
  }
}

void Compiler::Factor() {
  const char token = lexer_.token();
  if (Accept('(')) {
    if (Expression()) Expect(')', Error::kClosingParenthesisExpected);
  } else if (IsLetter(token)) {
    Item(token);
  } else if (Number(Error::kValueExpected)) {
    ++height_;
  }
}

bool Compiler::Item(char letter) {
  if (Contains("OICG", {&letter, 1})) return Fail(Error::kReservedItem);
  Advance();
  if (!Open()) return false;
  switch (letter) {
    case 'A':
      return IndexedItem(OpCode::kCoefficient, Error::kBadSecondIndex);
    case 'U':
      return IndexedItem(OpCode::kMeanChannel, Error::kBadSecondIndex);
    case 'M':
      return IndexedItem(OpCode::kDetail, Error::kBadDetailIndex);
    case 'E':
      return IndexedItem(OpCode::kIndexPair, Error::kBadDetailIndex);
    case 'T':
    case 'N':
      EmitValue(letter == 'T' ? OpCode::kTemporary : OpCode::kComponentMean, 0);
      return Number(Error::kBadCharacter) && Close();
    case 'P':
      EmitValue(OpCode::kPrecision, 1);
      return Number(Error::kValueExpected) && Close();
    case 'D':
      EmitValue(OpCode::kDifference, 0);
      return Number(Error::kValueExpected) && Comma() && Number(Error::kValueExpected) && Comma() &&
             Number(Error::kValueExpected) && Close();
    case 'S':
      if (!Expression() || !Comma() || !Expression()) return false;
      EmitValue(OpCode::kCountSum, 2);
      return Close();
    case 'Y':
      // The component number is emitted as a literal that pushes itself, below the two channels
      // that RangeSum pops first.
      ++height_;
      if (!Number(Error::kBadCharacter)) return false;
      if (!Comma() || !Expression() || !Comma() || !Expression()) return false;
      EmitValue(OpCode::kCurveSum, 3);
      return Expect(']', Error::kOpeningBracketExpected);
    case 'H':
      EmitValue(OpCode::kCycleEnd, 0);
      return Close();
    default:
      return KeywordNumber();
  }
}

bool Compiler::IndexedItem(OpCode op, Error bad_second_index) {
  const bool indexes_pushed = op == OpCode::kIndexPair;
  if (!indexes_pushed) ++height_;
  Emit(op);
  Index(Error::kBadFirstIndex, indexes_pushed);
  return Comma() && Index(bad_second_index, indexes_pushed) && Close();
}

bool Compiler::Index(Error error, bool pushed) {
  if (Accept('*')) {
    Emit(OpCode::kAnyIndex);
    return true;
  }
  // After E the machine runs the literal as an instruction, which pushes it; after A, U and M it
  // reads it as an operand.
  if (pushed) ++height_;
  Emit(OpCode::kIndex);
  return Number(error);
}

bool Compiler::KeywordNumber() {
  ByteCode& code = result_.code;
  const std::size_t start = code.size();
  EmitValue(OpCode::kKeywordNumber, 0);
  if (!Expression()) return false;
  // The view is taken after Expression, whose insertions can move the buffer.
  const ByteView argument = ByteView(code).subspan(start + 1);
  // [Dose] becomes kKeyword, the length 4 and four characters, six bytes in all, and 6 - 2 matches
  // the length. [Dose]+1 is longer, so F of it becomes kFail.
  const bool is_one_keyword = argument.size() >= 2 &&
                              static_cast<OpCode>(argument[0]) == OpCode::kKeyword &&
                              argument.size() - 2 == argument[1];
  if (!is_one_keyword) code[start] = static_cast<std::uint8_t>(OpCode::kFail);
  return Expect(']', Error::kCommaExpected);
}

bool Compiler::Number(Error error) {
  if (!IsDigit(lexer_.token())) return Fail(error);
  const std::string_view digits = lexer_.TakeNumber();
  const double value = StrToDouble(digits);
  // 12 becomes a kInteger, 40000 a kLargeInteger and 12.0 a kDecimal. The point matters even then,
  // as CodeReader::Integer refuses decimals.
  if (Contains(digits, ".")) {
    EmitLiteral(OpCode::kDecimal, static_cast<float>(value));
  } else if (value <= std::numeric_limits<std::int16_t>::max()) {
    EmitLiteral(OpCode::kInteger, static_cast<std::int16_t>(TruncateToInt(value)));
  } else {
    EmitLiteral(OpCode::kLargeInteger, value);
  }
  Advance();
  return true;
}

void Compiler::QuotedText() {
  // Characters outside ASCII take several bytes, so one text can need several instructions.
  std::string_view text = lexer_.TakeText("\"");
  // Runs at least once, so that an empty text has an instruction too. A text of 300 bytes gives
  // pieces of 255 and 45, and the machine prints them one after the other.
  do {
    const std::string_view piece = text.substr(0, kMaxTextBytes);
    EmitText(OpCode::kText, piece);
    text.remove_prefix(piece.size());
  } while (!text.empty());
  Advance();
}

void Compiler::KeywordReference() {
  const std::string_view name = lexer_.TakeText("]}");
  if (name.size() > kMaxTextBytes) Fail(Error::kTooLarge);
  EmitText(OpCode::kKeyword, name.substr(0, kMaxTextBytes));
  Advance();
}

void Compiler::Advance() {
  if (!lexer_.Advance()) Fail(Error::kBadCharacter);
}

bool Compiler::Accept(char token) {
  if (lexer_.token() != token) return false;
  Advance();
  return true;
}

bool Compiler::Fail(Error error) {
  // What follows a text that was too deep to read is a consequence, not an error of its own.
  if (!result_.error || result_.error->code != Error::kTooLarge) {
    result_.error = CompileError{error, lexer_.token_position()};
  }
  return false;
}

void Compiler::EmitValue(OpCode op, int operands) {
  Emit(op);
  // Uses the height before the instruction: kAdd at height 2 reaches down to 0 and leaves height
  // 1.
  lowest_ = std::min(lowest_, height_ - operands);
  height_ += 1 - operands;
}

void Compiler::EmitText(OpCode op, std::string_view text) {
  EmitValue(op, 1);
  result_.code.push_back(static_cast<std::uint8_t>(text.size()));
  result_.code.insert(result_.code.end(), text.begin(), text.end());
}

}  // namespace

CompiledEquation Compile(std::string_view text) {
  if (text.size() > kMaxEquationSize) return {.error = {{Error::kTooLarge, kMaxEquationSize}}};
  return Compiler(text).Equation();
}

}  // namespace dravex
