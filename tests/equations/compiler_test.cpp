/*
 * Checks the equation compiler by its output alone: the bytes for valid texts, and the error code
 * and position for others. Nothing is evaluated. Hex turns a readable listing into the bytes to
 * compare, with quoted parts standing for characters.
 */
#include "equations/language/compiler.h"

#include <gtest/gtest.h>

#include "support/stored_form.h"

namespace dravex {
namespace {

using Error = CompileError::Code;

std::string Repeated(std::string_view text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

TEST(EquationCompiler, WritesByteCode) {
  // The last two texts compile to just the bytes of their leading 1, so whatever follows a
  // complete expression is dropped without an error. An unclosed quote ends with the text, and the
  // two kinds of bracket may close each other, as in "[RCS}".
  const std::pair<const char*, const char*> cases[] = {
      {"A[1,0]*100/T[0]", "06 090B0100 090B0000 0B6400 03 130B0000 04 00"},
      {" a [ 1 , * ] ", "06 090B0100 0C 00"},
      {"1.5", "0A0000C03F 00"},
      {"T[2]=5;6", "0B0200 0B0500 12 0D 0B0600 00"},
      {"T[2]*3", "130B0200 0B0300 03 00"},
      {"\"Total: \"+A[*,*]", "0807'Total: ' 060C0C 01 00"},
      {"\"open", "0804'open' 00"},
      {"[RCS};{a b]", "1103'RCS' 0D 1103'a b' 00"},
      {"-2*3", "0B0200 0B0300 03 18 00"},
      {"1 2", "0B0100 00"},
      {"1|?", "0B0100 00"},
  };
  for (const auto& [text, listing] : cases) {
    const CompiledEquation equation = Compile(text);
    EXPECT_FALSE(equation.error) << text;
    EXPECT_EQ(equation.code, Hex(listing)) << text;
  }
}

TEST(EquationCompiler, ReportsTheLastErrorAndItsPlace) {
  // Positions count from 0, and one equal to the length means that the text ended too early: "(1"
  // has length 2 and reports 2. In "2*-3" the position is that of the minus, since a sign cannot
  // follow an operator.
  const struct {
    const char* text;
    Error code;
    std::size_t position;
  } cases[] = {
      {"", Error::kValueExpected, 0},
      {"2*-3", Error::kValueExpected, 2},
      {"X", Error::kValueExpected, 0},
      {"1+[A]", Error::kValueExpected, 2},
      {"(1", Error::kClosingParenthesisExpected, 2},
      {"G[1]", Error::kReservedItem, 0},
      {"1\t", Error::kBadCharacter, 1},
      {"T[(1)]", Error::kBadCharacter, 2},
      {"A1", Error::kOpeningBracketExpected, 1},
      {"A[,0]", Error::kBadFirstIndex, 2},
      {"A[x,0]", Error::kCommaExpected, 2},
      {"M[1,]", Error::kBadDetailIndex, 4},
      {"A[1,0", Error::kClosingBracketExpected, 5},
      {"U[1,]", Error::kBadSecondIndex, 4},
  };
  for (const auto& c : cases) {
    // A text that compiles yields a default error here, so it shows up as a failed comparison and
    // not as access to an empty optional.
    const CompileError error = Compile(c.text).error.value_or(CompileError{});
    EXPECT_EQ(error.code, c.code) << c.text;
    EXPECT_EQ(error.position, c.position) << c.text;
  }
}

TEST(EquationCompiler, BoundsTextCodeAndNesting) {
  EXPECT_FALSE(Compile(Repeated("(", 100) + "1" + Repeated(")", 100)).error);
  // Each text breaks a bound by its length, its code or its nesting. The last three also never
  // close their brackets, yet kTooLarge must be the error reported.
  for (const std::string& text :
       {Repeated(" ", 40000) + "1", Repeated("1+", 10000) + "1", Repeated("(", 30000),
        Repeated("S[", 15000), Repeated("F[(*", 8000)}) {
    EXPECT_EQ(Compile(text).error.value_or(CompileError{}).code, Error::kTooLarge);
  }
}

}  // namespace
}  // namespace dravex
