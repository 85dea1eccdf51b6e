#pragma once

#include <string>
#include <string_view>

#include "platform/drawing/font.h"

namespace dravex {

// The block on the report page whose template the Keywords and Equations dialog edits.
class KeywordBlock {
 public:
  virtual ~KeywordBlock() = default;

  // The text with each [NAME] replaced by the keyword's value.
  virtual std::string ExpandTemplate(std::string_view text) const = 0;
  virtual StyledFont GetStyledFont() const = 0;
  virtual void SetStyledFont(const StyledFont& font) = 0;
};

}  // namespace dravex
