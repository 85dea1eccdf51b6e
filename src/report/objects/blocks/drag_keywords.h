#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "equations/keywords/keyword_block.h"
#include "report/objects/blocks/drag_text.h"

namespace dravex {

// A text block made from a template in which [NAME] stands for a keyword of the open data file.
class CDragKeywords final : public CDragText, public KeywordBlock {
 public:
  explicit CDragKeywords(int sub_id = 0);
  CDragKeywords(ReportWindow* owner, const Rect& rect, const Rect& page, int sub_id);

  // It must outlive the block, and is not stored.
  void set_keyword_source(const CFM* source) { source_ = source; }
  void set_text_template(std::string text) { template_ = std::move(text); }

  // Makes the text anew from the template, and has the owner repainted.
  void Refresh();
  // An unknown name shows without its brackets; with no source every name vanishes. A bracket
  // without a partner is ordinary text.
  std::string ExpandTemplate(std::string_view text) const override;
  StyledFont GetStyledFont() const override { return style(); }
  void SetStyledFont(const StyledFont& font) override { set_style(font); }

  void EditProperties(Point at) override;
  void Serialize(Archive& archive) override;

 private:
  std::string ValueOf(const std::string& name) const;

  std::string template_;
  const CFM* source_ = nullptr;
};

}  // namespace dravex
