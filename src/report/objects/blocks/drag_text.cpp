/*
 * Holds a text with its font and colour, lets the user edit them in one dialog, and draws, copies
 * and stores them. SetLines and the dialog both replace the whole text. An empty text draws
 * nothing and gives the clipboard nothing.
 */
#include "report/objects/blocks/drag_text.h"

namespace dravex {
namespace {

const ClassRegistration<CDragText> kRegistration("CDragText");

}  // namespace

StyledFont DefaultTextStyle() { return {.font = {.height = -125}, .color = Rgb(0, 0, 255)}; }

std::string JoinLines(std::span<const std::string> lines) {
  std::string text;
  // The last line gets its CR LF too, and no lines at all give an empty text.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

void CDragText::SetLines(std::span<const std::string> lines) { text_ = JoinLines(lines); }

void CDragText::EditProperties(Point /*at*/) {
  const FlashComments comments = comments_enabled_ ? FlashComments::kShown : FlashComments::kHidden;
  auto edited = AskUser([&](ReportDialogs& dialogs) {
    return dialogs.EditText({text_, style_}, comments);
  });
  // Without a result, text and style both stay as they were.
  if (!edited) return;
  text_ = std::move(edited->text);
  style_ = std::move(edited->style);
}

void CDragText::DrawContent(Surface& surface) {
  if (!text_.empty()) surface.DrawTextBlock(GetRect(), text_, style_.font, style_.color);
}

ClipboardContents CDragText::RenderFormats(const Display& /*display*/) {
  if (text_.empty()) return {};
  return {.text = text_};
}

void CDragText::Serialize(Archive& archive) {
  CDragRect::Serialize(archive);
  archive.Version(1);
  // The same calls read and write the fields, so their order is the stored format.
  archive.UInt32(style_.color);
  archive.Text(text_);
  style_.font.Serialize(archive);
}

}  // namespace dravex
