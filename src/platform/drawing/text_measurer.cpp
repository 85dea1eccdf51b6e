/*
 * Measures text by built-in tables of character widths and breaks it into lines. WrapText works
 * with whichever measurer it is handed. Advance and NextTabStop keep a running position from the
 * start of the line, because the width of a tab depends on what stands before it.
 */
#include "platform/drawing/text_measurer.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/storage/bytes.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

// Advances in 1/1000 em, from the blank to the tilde.
using Advances = std::array<std::uint16_t, 95>;
constexpr Advances kRegular = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584};
constexpr Advances kBold = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611, 975, 722, 722, 722, 722, 667,
    611, 778, 722, 278, 556, 722, 611, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,
    667, 611, 333, 278, 333, 584, 556, 333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556,
    278, 889, 611, 611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};

class BuiltInMeasurer final : public TextMeasurer {
 public:
  Size MeasureText(std::string_view text, const Font& font) const override {
    const Advances& advances = font.IsBold() ? kBold : kRegular;
    double total = 0.0;
    for (const std::uint8_t byte : AsBytes(text)) {
      // Bytes of the form 10xxxxxx continue a UTF-8 character, so a character counts once, at its
      // first byte. Control characters add nothing, not even a tab, which is why Advance splits
      // the text at tabs before it measures.
      const bool continues_character = (byte & 0xC0) == 0x80;
      if (byte < ' ' || continues_character) continue;
      // Characters beyond the tilde count as wide as an 'n'. In the regular table "Hi" adds up to
      // 722 + 222 = 944, which is 0.944 em.
      total += advances[(byte <= '~' ? byte : std::size_t{'n'}) - ' '];
    }
    return Extent(total / 1000.0, Font::kLineHeightPerEm, font);
  }
};

// Where `piece` ends when it starts at `x`.
int Advance(int x, std::string_view piece, const Font& font, const TextMeasurer& measurer) {
  while (true) {
    const std::string_view run = piece.substr(0, piece.find('\t'));
    x = SaturateToInt(std::int64_t{x} + measurer.MeasureText(run, font).width);
    // No tab is left once the run is as long as the piece.
    if (run.size() == piece.size()) return x;
    x = NextTabStop(x, font);
    piece.remove_prefix(run.size() + 1);
  }
}

}  // namespace

Size TextMeasurer::Extent(double ems_wide, double ems_high, const Font& font) {
  constexpr double kLongest = 1e8;
  // The width is capped before it is rounded, so that it fits an int. The height is at least 1, so
  // that a caller stepping down line by line, as DrawTextBlock does, moves on even with a tiny
  // font.
  return {RoundHalfAway(std::min(ems_wide * font.EmSize(), kLongest)),
          std::max(RoundHalfAway(ems_high * font.EmSize()), 1)};
}

const TextMeasurer& StandardTextMeasurer() {
  static const BuiltInMeasurer kMeasurer;
  return kMeasurer;
}

int NextTabStop(int x, const Font& font) {
  constexpr int kCharactersPerTab = 8;
  // At least 1, since it is a divisor below.
  const std::int64_t interval =
      std::max(RoundHalfAway(kCharactersPerTab * Font::kAverageWidthPerEm * font.EmSize()), 1);
  // The result lies beyond x even when x is itself a stop: with an interval of 400, 0 and 399 both
  // give 400, and 400 gives 800.
  return SaturateToInt((x / interval + 1) * interval);
}

std::vector<std::string> WrapText(std::string_view text, const Font& font, int width,
                                  const TextMeasurer& measurer) {
  constexpr std::string_view kBlanks = " \t";
  std::vector<std::string> lines;
  for (const std::string& paragraph : SplitLines(text)) {
    // Added before any word is looked at, so an empty paragraph still yields an empty line.
    lines.emplace_back();
    int x = 0;
    for (std::string_view rest = paragraph; !rest.empty();) {
      // The number of blanks before the next word. A piece is those blanks and the word together:
      // "one two" splits into "one" and " two".
      const std::size_t word = std::min(rest.find_first_not_of(kBlanks), rest.size());
      std::string_view piece = rest.substr(0, rest.find_first_of(kBlanks, word));
      rest.remove_prefix(piece.size());
      x = Advance(x, piece, font, measurer);
      // The first piece of a line stays there however wide it is, and blanks at the end of a
      // paragraph never cause a break.
      if (x > width && !lines.back().empty() && word < piece.size()) {
        piece.remove_prefix(word);
        lines.emplace_back();
        // The blanks at the break are dropped, so the word is measured afresh from 0.
        x = Advance(0, piece, font, measurer);
      }
      lines.back() += piece;
    }
  }
  return lines;
}

}  // namespace dravex
