#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/geometry.h"

namespace dravex {

class Archive;

// Everything on a page is measured in 1/1000 inch, with y growing downwards.
inline constexpr int kUnitsPerInch = 1000;
inline constexpr int kPointsPerInch = 72;
inline constexpr double kUnitsPerPoint = double{kUnitsPerInch} / kPointsPerInch;

inline std::string GetDefaultFontFace() { return "Arial"; }

// A font with the members of its 60-byte stored form. Those that drawing does not look at are
// kept, so that a report is saved as it was read.
struct Font {
  static constexpr int kNormalWeight = 400;
  static constexpr int kBoldWeight = 700;
  static constexpr int kUpwards = 900;  // The escapement of text that reads from bottom to top.
  static constexpr std::uint8_t kSansSerifFamily = 0x20;
  static constexpr std::size_t kFaceBytes = 32;
  // Proportions of the default face.
  static constexpr double kAscentPerEm = 0.905;
  static constexpr double kLineHeightPerEm = 1.117;
  static constexpr double kAverageWidthPerEm = 0.441;

  int height = 0;  // Negative: the em size. Positive: the height of a line. 0: a default size.
  int width = 0;
  int escapement = 0;  // Tenths of a degree, counter-clockwise.
  int orientation = 0;
  int weight = kNormalWeight;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  std::uint8_t character_set = 0;
  std::uint8_t output_precision = 0;
  std::uint8_t clip_precision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitch_and_family = kSansSerifFamily;
  std::string face = GetDefaultFontFace();

  // Positive, and bounded so that sums of text extents cannot overflow.
  double EmSize() const;
  bool IsBold() const { return weight > (kNormalWeight + kBoldWeight) / 2; }

  void Serialize(Archive& archive);

  bool operator==(const Font&) const = default;
};

struct StyledFont {
  Font font;
  Color color = kBlack;

  bool operator==(const StyledFont&) const = default;
};

}  // namespace dravex
