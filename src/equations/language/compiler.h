#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "equations/language/byte_code.h"

namespace dravex {

// Texts come from reports and from other programs, so the work that one can cause is bounded.
inline constexpr std::size_t kMaxEquationSize = 32767;  // Of the text and of its byte code.
inline constexpr int kMaxEquationNesting = 256;

struct CompileError {
  enum class Code {
    kClosingParenthesisExpected = 1,
    kValueExpected = 2,
    kReservedItem = 3,
    kBadCharacter = 4,
    kOpeningBracketExpected = 6,  // Also the closing one of Y.
    kBadFirstIndex = 7,
    kCommaExpected = 8,   // Also the closing bracket of F.
    kBadDetailIndex = 9,  // The second index of M and E.
    kClosingBracketExpected = 10,
    kBadSecondIndex = 11,  // The second index of A and U.
    kTooLarge = 12,
  };

  Code code;
  std::size_t position;  // Of the token at which the error was found, from 0.
};

struct CompiledEquation {
  ByteCode code;
  std::optional<CompileError> error;  // The last one found. The code is then of no use.
};

// Translates an equation text by recursive descent:
//
//   equation   = statement {";" statement}
//   statement  = "T[" number "]=" expression | expression
//   expression = (["+" | "-"] term | '"' text '"' | "[" keyword "]") {("+" | "-") term}
//   term       = ["*" | "/"] factor {("*" | "/") factor}
//   factor     = "(" expression ")" | number | item
//
// Whatever follows a complete equation is ignored. resources/help/equations.htm lists the items.
CompiledEquation Compile(std::string_view text);

}  // namespace dravex
