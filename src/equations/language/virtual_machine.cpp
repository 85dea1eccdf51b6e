/*
 * Runs byte code on a stack of doubles and collects the text it prints. VirtualMachine::Run starts
 * an Execution, whose Step handles one instruction at a time; Value works out the results to be
 * pushed, with operands from the stack or, through CodeReader, from the code itself. Each
 * Execution has its own stack, output and precision, but the temporaries belong to the
 * VirtualMachine and outlive the run. A failed Require throws EvaluationError, which ends the run
 * without output, while assignments made before it stay.
 */
#include "equations/language/virtual_machine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <utility>

#include "objectmodel/utilities/number_formatter.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

struct EvaluationError : std::exception {};

void Require(bool condition) {
  if (!condition) throw EvaluationError();
}

// Reads instructions and their operands.
class CodeReader {
 public:
  explicit CodeReader(ByteView code) : rest_(code) {}

  template <class T>
  T Read() {
    T value{};
    // Operands lie at any byte offset, where reading a wider type directly could be misaligned, so
    // they are copied.
    std::memcpy(&value, Take(sizeof value).data(), sizeof value);
    return value;
  }

  std::string_view Text() { return AsChars(Take(Read<std::uint8_t>())); }

  // The operand of a literal's instruction.
  double Literal(OpCode op) {
    if (op == OpCode::kInteger) return Read<std::int16_t>();
    return op == OpCode::kDecimal ? Read<float>() : Read<double>();
  }

  int Integer() {
    const auto op = Read<OpCode>();
    // T[1.5] and P[2.5] compile but end the run here.
    Require(op != OpCode::kDecimal);
    return TruncateToInt(Literal(op));
  }

  // A decimal index is rounded, halves down.
  FitItems::Index Index() {
    if (Read<OpCode>() == OpCode::kAnyIndex) return std::nullopt;
    const auto op = Read<OpCode>();
    const double value = Literal(op);
    if (op != OpCode::kDecimal) return TruncateToInt(value);
    // 2.5 gives ceil(2.0) = 2 and 2.6 gives ceil(2.1) = 3.
    return TruncateToInt(std::ceil(std::min<double>(value, INT16_MAX) - 0.5));
  }

 private:
  ByteView Take(std::size_t count) {
    Require(count <= rest_.size());
    const ByteView taken = rest_.first(count);
    rest_ = rest_.subspan(count);
    return taken;
  }

  ByteView rest_;
};

double Calculate(OpCode op, double a, double b) {
  if (op == OpCode::kAdd || op == OpCode::kSubtract) {
    // A missing part drops out of a sum: missing + 7 gives 7, and two missing parts give 0. In a
    // product or quotient it makes the whole missing.
    if (a == kMissingValue) a = 0.0;
    if (b == kMissingValue) b = 0.0;
    return op == OpCode::kAdd ? a + b : a - b;
  }
  if (a == kMissingValue || b == kMissingValue) return kMissingValue;
  if (op == OpCode::kMultiply) return a * b;
  return b == 0.0 ? 0.0 : a / b;
}

// One run of one equation.
class Execution {
 public:
  Execution(ByteView code, const FitItems& items, const KeywordTexts& keywords,
            std::vector<double>& temporaries)
      : code_(code), items_(items), keywords_(keywords), temporaries_(temporaries) {}

  std::string Run() && {
    for (auto op = code_.Read<OpCode>(); op != OpCode::kEnd; op = code_.Read<OpCode>()) Step(op);
    PrintTop();
    return std::move(output_);
  }

 private:
  void Step(OpCode op);
  double Value(OpCode op);
  double IndexedItem(OpCode op);
  double RangeSum(OpCode op);
  double Difference();
  void Assign();
  void EndStatement();
  void PrintTop();
  void Print(std::string_view text);

  // The bottom element is an operand like any other, but a result must take its place.
  double Pop() {
    Require(!stack_.empty());
    const double top = stack_.back();
    stack_.pop_back();
    return top;
  }

  CodeReader code_;
  const FitItems& items_;
  const KeywordTexts& keywords_;
  std::vector<double>& temporaries_;
  // Holds at least one element between instructions, so back() is valid: an instruction that pops
  // also pushes a result.
  std::vector<double> stack_{0.0};
  int precision_ = VirtualMachine::kDefaultPrecision;
  std::string output_;
};

void Execution::Step(OpCode op) {
  switch (op) {
    case OpCode::kIndexPair:
    case OpCode::kIndex:
    case OpCode::kAnyIndex:
    case OpCode::kPlus:
      return;
    case OpCode::kNextStatement:
      return EndStatement();
    case OpCode::kText:
      Print(code_.Text());
      break;
    case OpCode::kKeyword:
      Print(keywords_.GetKeywordText(code_.Text()));
      break;
    case OpCode::kPrecision:
      precision_ = code_.Integer();
      Require(precision_ <= VirtualMachine::kMaxPrecision);
      break;
    case OpCode::kAssign:
      return Assign();
    default:
      return stack_.push_back(Value(op));
  }
  // What was printed counts as missing. In "Mean "+T[1] with T[1] at 5 the stack goes from 0 to
  // -1, then to -1 and 5, and kAdd leaves 5 to be printed after the text.
  stack_.back() = kMissingValue;
}

// The result of an instruction that takes its operands, from the code or the stack, and gives one.
double Execution::Value(OpCode op) {
  switch (op) {
    case OpCode::kAdd:
    case OpCode::kSubtract:
    case OpCode::kMultiply:
    case OpCode::kDivide: {
      // The right operand lies on top and has to be popped first, or 6/3 would become 3/6.
      const double b = Pop();
      return Calculate(op, Pop(), b);
    }
    case OpCode::kNegate:
      return -Pop();
    case OpCode::kInteger:
    case OpCode::kLargeInteger:
    case OpCode::kDecimal:
      return code_.Literal(op);
    case OpCode::kTemporary: {
      const int index = code_.Integer();
      // A number above the highest one assigned ends the run; a gap below it reads 0, since resize
      // in Assign fills with zeros.
      Require(IsIndexOf(temporaries_, index));
      return temporaries_[static_cast<std::size_t>(index)];
    }
    case OpCode::kCoefficient:
    case OpCode::kDetail:
    case OpCode::kMeanChannel:
      return IndexedItem(op);
    case OpCode::kCountSum:
    case OpCode::kCurveSum:
      return RangeSum(op);
    case OpCode::kComponentMean:
      return items_.ComponentMean(code_.Integer());
    case OpCode::kCycleEnd:
      return items_.CycleEnd();
    case OpCode::kDifference:
      return Difference();
    case OpCode::kKeywordNumber:
      // The keyword's instruction is read here as an operand, so its text becomes a number and is
      // not printed.
      Require(code_.Read<OpCode>() == OpCode::kKeyword);
      return StrToDouble(keywords_.GetKeywordText(code_.Text()));
    default:
      throw EvaluationError();
  }
}

double Execution::IndexedItem(OpCode op) {
  const FitItems::Index first = code_.Index();
  const FitItems::Index second = code_.Index();
  if (op == OpCode::kCoefficient) return items_.Coefficient(first, second);
  return op == OpCode::kDetail ? items_.Detail(first, second) : items_.MeanChannel(first, second);
}

double Execution::RangeSum(OpCode op) {
  const int last = TruncateToInt(Pop());
  const int first = TruncateToInt(Pop());
  if (op == OpCode::kCountSum) return items_.CountSum(first, last);
  return items_.CurveSum(TruncateToInt(Pop()), first, last);
}

double Execution::Difference() {
  const auto next_temporary = [this] {
    const int index = code_.Integer();
    return IsIndexOf(temporaries_, index) ? temporaries_[static_cast<std::size_t>(index)]
                                          : kMissingValue;
  };
  // Read into variables first because the order in which arguments are evaluated is not fixed.
  // D[1,2,3] uses T[1], T[2] and T[3]; a number out of range makes the result missing and does not
  // end the run, as it would in Value.
  const double a = next_temporary();
  const double b = next_temporary();
  return IteratedDifference(a, b, next_temporary());
}

void Execution::Assign() {
  const double value = Pop();
  const int number = TruncateToInt(Pop());
  // The bound also limits how far resize can grow the vector.
  Require(number >= 0 && number <= VirtualMachine::kMaxTemporary);
  const auto index = static_cast<std::size_t>(number);
  if (index >= temporaries_.size()) temporaries_.resize(index + 1);
  temporaries_[index] = value;
  // Keeps an assignment from printing: EndStatement and PrintTop pass over a missing top.
  stack_.push_back(kMissingValue);
}

void Execution::EndStatement() {
  // In 1;2 the first value lies above the bottom element, so it is printed and removed before 2 is
  // pushed, and the output is 12.
  if (stack_.size() == 1 || stack_.back() == kMissingValue) return;
  PrintTop();
  stack_.resize(1);
}

void Execution::PrintTop() {
  if (stack_.back() == kMissingValue) return;
  Print(CNumberFormatter::DoubleToTextTrim(static_cast<float>(stack_.back()), precision_));
}

void Execution::Print(std::string_view text) {
  Require(output_.size() + text.size() <= VirtualMachine::kMaxOutputBytes);
  output_ += text;
}

}  // namespace

std::optional<std::string> VirtualMachine::Run(ByteView code, const FitItems& items,
                                               const KeywordTexts& keywords) {
  try {
    return Execution(code, items, keywords, temporaries_).Run();
  } catch (const EvaluationError&) {
    return std::nullopt;
  }
}

}  // namespace dravex
