#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "equations/language/byte_code.h"
#include "equations/language/fit_items.h"

namespace dravex {

// What [NAME] stands for.
class KeywordTexts {
 public:
  virtual ~KeywordTexts() = default;

  virtual std::string GetKeywordText(std::string_view name) const = 0;
};

// Runs byte code on a stack of doubles and collects the text that it prints.
//
// The stack starts with one 0. Texts, keyword references and P[n] push nothing: they make the top
// kMissingValue, which is not printed and counts as 0 in a sum. The top is printed, in single
// precision, between statements and at the end.
class VirtualMachine {
 public:
  static constexpr int kDefaultPrecision = 2;
  static constexpr int kMaxPrecision = 255;
  static constexpr int kMaxTemporary = 32767;
  // Keywords can quote each other, so without a limit their texts could grow exponentially.
  static constexpr std::size_t kMaxOutputBytes = 1 << 20;

  // `code` must have compiled without error. Gives nothing on an evaluation error.
  std::optional<std::string> Run(ByteView code, const FitItems& items,
                                 const KeywordTexts& keywords);

 private:
  std::vector<double> temporaries_;  // They outlive a run: lines hand on results through them.
};

}  // namespace dravex
