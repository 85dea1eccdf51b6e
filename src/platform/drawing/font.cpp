/*
 * Works out a font's em size and moves the font to or from its 60-byte stored form. One Serialize
 * serves both directions, so the order of its calls is the file format: five integers, three
 * flags, five bytes and the 32-byte face name.
 */
#include "platform/drawing/font.h"

#include <algorithm>
#include <array>

#include "platform/storage/archive.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr double kDefaultEm = 12 * kUnitsPerPoint;
constexpr double kLargestEm = 100.0 * kUnitsPerInch;

void SerializeByteFlag(Archive& archive, bool& flag) {
  std::uint8_t stored = flag ? 1 : 0;
  archive.UInt8(stored);
  flag = stored != 0;
}

}  // namespace

double Font::EmSize() const {
  // 0 gives 12 points, about 167 units. A line height of 1117 gives an em of 1000.
  if (height == 0) return kDefaultEm;
  return std::min(height < 0 ? -static_cast<double>(height) : height / kLineHeightPerEm,
                  kLargestEm);
}

void Font::Serialize(Archive& archive) {
  for (int* value : {&height, &width, &escapement, &orientation, &weight}) archive.Int32(*value);
  for (bool* flag : {&italic, &underline, &strike_out}) SerializeByteFlag(archive, *flag);
  for (std::uint8_t* value :
       {&character_set, &output_precision, &clip_precision, &quality, &pitch_and_family}) {
    archive.UInt8(*value);
  }

  // The last byte always ends the name, whatever a file has there.
  std::array<std::uint8_t, kFaceBytes> stored{};
  std::string name = EncodeStoredText(face);
  if (name.size() >= kFaceBytes) name = EncodeStoredText(Truncate(face, kFaceBytes - 1));
  std::ranges::copy(AsBytes(name), stored.begin());
  archive.Raw(stored);
  // Without a zero among the first 31 bytes, the search stops at the last one and the name has 31.
  if (archive.IsReading()) {
    face = DecodeStoredText(
        std::string(stored.begin(), std::find(stored.begin(), stored.end() - 1, 0)));
  }
}

}  // namespace dravex
