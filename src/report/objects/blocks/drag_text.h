#pragma once

#include <span>
#include <string>
#include <utility>

#include "report/objects/drag_rect.h"

namespace dravex {

// Blue 9-point type: how text on the page starts out.
StyledFont DefaultTextStyle();

// A block of free text in one font and colour, wrapped inside its rectangle.
class CDragText : public CDragRect {
 public:
  using CDragRect::CDragRect;

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Each line is followed by CR LF.
  void SetLines(std::span<const std::string> lines);

  const StyledFont& style() const { return style_; }
  void set_style(StyledFont style) { style_ = std::move(style); }
  // Whether the Edit Text dialog offers the Flash Comments. This is not stored.
  void set_comments_enabled(bool enabled) { comments_enabled_ = enabled; }

  void EditProperties(Point at) override;
  ClipboardContents RenderFormats(const Display& display) override;
  void Serialize(Archive& archive) override;

 protected:
  void DrawContent(Surface& surface) override;

 private:
  std::string text_ = "Enter text here. \r\nUse Save to store text.";
  StyledFont style_ = DefaultTextStyle();
  bool comments_enabled_ = false;
};

// The lines as one text, each followed by CR LF.
std::string JoinLines(std::span<const std::string> lines);

}  // namespace dravex
