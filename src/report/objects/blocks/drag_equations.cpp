/*
 * Shows a list of text lines as a block that is as large as its text. MeasureContent and
 * DrawContent both take their spacing from MeasureLines, so a change to the layout must be made in
 * both or the text will no longer fit the block.
 */
#include "report/objects/blocks/drag_equations.h"

#include <algorithm>
#include <string_view>

#include "platform/text/numbers.h"
#include "report/objects/blocks/drag_text.h"

namespace dravex {
namespace {

const ClassRegistration<CDragEquations> kRegistration("CDragEquations");

constexpr int kRightMargin = 62;

// The lines are indented by one average character, and start a third of a line down.
struct LineMetrics {
  std::int64_t indent;
  std::int64_t top_margin;
  std::int64_t line_height;
};

LineMetrics MeasureLines(const TextMeasurer& measurer, const Font& font) {
  constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz";
  const Size size = measurer.MeasureText(kAlphabet, font);
  // If the alphabet measures 520 by 30, the indent is 520 / 26 = 20, the top margin 10 and the
  // line height 30.
  return {size.width / SizeOf(kAlphabet), size.height / 3, size.height};
}

}  // namespace

CDragEquations::CDragEquations(int sub_id) : SizedBlock(DefaultTextStyle(), sub_id) {
  // During the base constructor a virtual call would not yet reach the overrides of this class.
  ComputeSize();
}

SizedBlock::Extent CDragEquations::MeasureContent(const TextMeasurer& measurer) const {
  const LineMetrics metrics = MeasureLines(measurer, style().font);
  int widest = 0;
  for (const std::string& line : lines_) {
    widest = std::max(widest, measurer.MeasureText(line, style().font).width);
  }
  // With those metrics, three lines of at most 300 need 300 + 40 + 62 = 402 by 10 + 90 = 100.
  // Without lines the margins alone remain.
  return {widest + 2 * metrics.indent + kRightMargin,
          metrics.top_margin + SizeOf(lines_) * metrics.line_height};
}

void CDragEquations::DrawContent(Surface& surface) {
  const LineMetrics metrics = MeasureLines(surface, style().font);
  std::int64_t y = metrics.top_margin;
  for (const std::string& line : lines_) {
    DrawLabel(surface, metrics.indent, y, line);
    // The step equals the line height used for measuring, so the last line ends at the bottom
    // edge.
    y += metrics.line_height;
  }
}

void CDragEquations::EditProperties(Point at) {
  PaintInverted();
  SizedBlock::EditProperties(at);
}

ClipboardContents CDragEquations::RenderFormats(const Display& /*display*/) {
  // Without lines no text is offered, rather than an empty one.
  if (lines_.empty()) return {};
  return {.text = JoinLines(lines_)};
}

void CDragEquations::Serialize(Archive& archive) {
  SizedBlock::Serialize(archive);
  archive.Texts(lines_);
}

}  // namespace dravex
