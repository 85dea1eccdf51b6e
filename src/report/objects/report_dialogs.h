#pragma once

#include <optional>
#include <string>

#include "platform/drawing/font.h"
#include "report/graph/model_colors.h"
#include "report/graph/scale_settings.h"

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
  virtual std::optional<ScaleSettings> EditScales(const ScaleSettings& settings,
                                                  bool two_parameters) = 0;
  virtual std::optional<ModelColors> EditColors(const ModelColors& colors) = 0;
  // Both in percent.
  virtual std::optional<double> ChooseZoom(double factor) = 0;
  // Edits the template `text` of `block`. A change of font goes to the block at once.
  virtual std::optional<std::string> EditKeywords(const std::string& text, const CFM* source,
                                                  KeywordBlock& block) = 0;
};

}  // namespace dravex
