#pragma once

#include <optional>
#include <string>

#include "platform/drawing/font.h"

namespace dravex {

class CFM;
class KeywordBlock;

// A text with CR LF line ends, and how it looks.
struct StyledText {
  std::string text;
  StyledFont style;

  bool operator==(const StyledText&) const = default;
};

struct ArrowStyle {
  static constexpr int kSmallestSize = 1;
  static constexpr int kLargestSize = 3;

  Color color = kBlack;
  int size = 2;
};

enum class FlashComments { kHidden, kShown };

// The dialogs through which report objects are edited. Each gives nothing when it is cancelled.
class ReportDialogs {
 public:
  virtual ~ReportDialogs() = default;

  virtual std::optional<Color> ChooseColor(Color color) = 0;
  virtual std::optional<StyledFont> ChooseFont(const StyledFont& style) = 0;
  virtual std::optional<StyledText> EditText(const StyledText& text, FlashComments comments) = 0;
  virtual std::optional<ArrowStyle> EditArrow(const ArrowStyle& style) = 0;
  // Edits the template `text` of `block`. A change of font goes to the block at once.
  virtual std::optional<std::string> EditKeywords(const std::string& text, const CFM* source,
                                                  KeywordBlock& block) = 0;
};

}  // namespace dravex
