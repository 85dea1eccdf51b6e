#pragma once

#include <cstdint>

#include "platform/storage/bytes.h"

namespace dravex {

// The instructions of the equation machine. Operands follow their instruction, little-endian.
// A literal is a kInteger, kLargeInteger or kDecimal instruction; an index is kAnyIndex, or kIndex
// and a literal.
enum class OpCode : std::uint8_t {
  kEnd = 0,
  kAdd = 1,
  kSubtract = 2,
  kMultiply = 3,
  kDivide = 4,
  kDetail = 5,       // M: two indexes.
  kCoefficient = 6,  // A: two indexes.
  kIndexPair = 7,    // E: no operation, so the literals of its two indexes are pushed.
  kText = 8,         // A length byte and the characters.
  kIndex = 9,
  kDecimal = 10,  // A float.
  kInteger = 11,  // 16 bits.
  kAnyIndex = 12,
  kNextStatement = 13,
  kKeyword = 17,      // A length byte and the name.
  kAssign = 18,       // The temporary's number and its value are on the stack.
  kTemporary = 19,    // T: a literal.
  kDifference = 20,   // D: three literals.
  kCountSum = 22,     // S: both channels are on the stack.
  kMeanChannel = 23,  // U: two indexes.
  kNegate = 24,
  kPlus = 25,
  kPrecision = 26,      // P: a literal.
  kComponentMean = 27,  // N: a literal.
  kCurveSum = 28,       // Y: the component and both channels are on the stack.
  kCycleEnd = 29,       // H.
  kKeywordNumber = 30,  // F: a kKeyword instruction.
  kLargeInteger = 31,   // A double.
  kFail = 32,           // Stands for what is well formed but has no meaning, such as F[1].
};

// A compiled equation. It refers to no model, so it can be kept and run any number of times.
using ByteCode = Bytes;

}  // namespace dravex
