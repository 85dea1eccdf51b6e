// Pictures as files: the metafile writer and its player, and device-independent bitmaps. Both
// readers take bytes from outside, so damage must give nothing rather than a crash.
#include <gmock/gmock.h>

#include <array>
#include <string>
#include <vector>

#include "platform/drawing/bitmap.h"
#include "platform/drawing/metafile.h"
#include "platform/drawing/metafile_format.h"
#include "platform/drawing/text_measurer.h"
#include "support/recording_surface.h"

namespace dravex {
namespace {

using testing::ElementsAreArray;

constexpr Rect kFrame{0, 0, 2000, 1000};

Metafile CurveAndText() {
  return RecordMetafile(kFrame, StandardTextMeasurer(), [](Surface& surface) {
    const std::array<Point, 3> curve{Point{0, 900}, Point{1000, 100}, Point{2000, 900}};
    surface.DrawPolyline(curve, Pen{0x0000FF, 10});
    surface.DrawText({1000, 500}, "G0/G1", Font{}, kBlack, TextAlign::kCenter);
  });
}

RecordingSurface Played(ByteView bits) {
  RecordingSurface surface;
  PlayMetafile(bits, kFrame, surface);
  return surface;
}

TEST(MetafileFile, StartsWithTheFixedPlaceableHeaderAndPlaysBack) {
  const Metafile metafile = CurveAndText();
  const Bytes file = WriteMetafileFile(metafile);
  const std::vector<int> header = {0xD7, 0xCD, 0xC6, 0x9A, 0x00, 0x00, 0x00, 0xF8,
                                   0x00, 0xF8, 0x00, 0x08, 0x00, 0x08, 0xE8, 0x03,
                                   0x00, 0x00, 0x00, 0x00, 0xF9, 0x54};
  ASSERT_GT(file.size(), header.size());
  EXPECT_THAT(std::vector<int>(file.begin(), file.begin() + 22), ElementsAreArray(header));
  EXPECT_EQ(WriteMetafileFile(CurveAndText()), file);

  const std::optional<Metafile> read = ReadMetafileFile(file);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->bits, metafile.bits);
  const RecordingSurface surface = Played(read->bits);
  EXPECT_EQ(surface.polylines.size(), 1U);
  EXPECT_EQ(surface.Strings(), std::vector<std::string>{"G0/G1"});
}

TEST(MetafileFile, DamagedBitsAreRefusedOrPassedOver) {
  const Bytes bits = CurveAndText().bits;
  ASSERT_TRUE(IsValidMetafile(bits));
  // Cut inside a record, the chain no longer fits; cut between two, what is left is a shorter
  // picture. Either way playing must stay inside the bytes.
  for (std::size_t length = 0; length < bits.size(); ++length) {
    const ByteView cut(bits.data(), length);
    if (length < 18) {
      EXPECT_FALSE(IsValidMetafile(cut)) << length;
    }
    EXPECT_LE(Played(cut).polylines.size(), 1U);
  }
  Bytes overlong = bits;
  overlong[18 + 2] = 0x7F;  // The first record claims more words than there are.
  EXPECT_FALSE(IsValidMetafile(overlong));
  EXPECT_EQ(ReadMetafileFile(ByteView(bits.data(), 10)), std::nullopt);
}

TEST(MetafileFile, EscapesAndUnknownRecordsAreNeverPlayed) {
  Bytes bits = CurveAndText().bits;
  constexpr std::size_t kHeaderBytes = 18;
  // An escape record (function 0x0626) with a payload, and a record of no known function, placed
  // before the first drawn record.
  const Bytes inserted = wmf::Words({7, 0, 0x0626, 0x000F, 4, 0x4141, 0x4141, 5, 0, 0x7777, 1, 2});
  bits.insert(bits.begin() + kHeaderBytes, inserted.begin(), inserted.end());
  // The header's size of the whole, in words, and of the largest record stay honest enough for
  // the reader to walk the chain.
  const std::uint32_t words = static_cast<std::uint32_t>(bits.size() / 2);
  for (int k = 0; k < 4; ++k) bits[6 + k] = static_cast<std::uint8_t>(words >> (8 * k));

  const RecordingSurface surface = Played(bits);
  EXPECT_EQ(surface.polylines.size(), 1U);
  EXPECT_EQ(surface.Strings(), std::vector<std::string>{"G0/G1"});
}

TEST(TextBlock, EveryLineBreakEndsALineAndLosesNoLetter) {
  for (const Surface::Medium medium : {Surface::Medium::kScreen, Surface::Medium::kMetafile}) {
    RecordingSurface surface(medium);
    surface.DrawTextBlock({0, 0, 20000, 20000}, "ab\ncd\r\nef\rgh\n\nij", Font{}, kBlack);
    EXPECT_EQ(surface.Strings(), (std::vector<std::string>{"ab", "cd", "ef", "gh", "ij"}));
  }
}

Bitmap Gradient(Size size) {
  Bitmap bitmap(size);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      bitmap.SetPixel(x, y, static_cast<Color>((x * 2) | (y * 5) << 8 | ((x + y) & 0xFF) << 16));
    }
  }
  return bitmap;
}

TEST(BitmapFile, KeepsEveryPixelAt24Bits) {
  for (const Size size : {Size{100, 50}, Size{1, 1}, Size{3, 7}}) {
    const Bitmap bitmap = Gradient(size);
    const Bytes file = WriteBitmapFile(bitmap);
    ASSERT_EQ(file.at(0), 'B');
    ASSERT_EQ(file.at(1), 'M');
    EXPECT_EQ(file.at(14 + 14), 24) << "bits per pixel";
    EXPECT_EQ(ReadBitmapFile(file), bitmap);
    EXPECT_EQ(ReadDib(WriteDib(bitmap)), bitmap);
  }
}

// A bottom-up DIB of 2 x 2 pixels with a colour table.
Bytes PalettedDib(int bits_per_pixel, int colours_used, std::vector<std::uint8_t> rows) {
  Bytes dib = wmf::Words(
      {40, 0, 2, 0, 2, 0, 1, bits_per_pixel, 0, 0, 0, 0, 0, 0, 0, 0, colours_used, 0, 0, 0});
  for (const std::uint32_t colour : {0x000000FFU, 0x0000FF00U}) {
    for (int k = 0; k < 4; ++k) dib.push_back(static_cast<std::uint8_t>(colour >> (8 * k)));
  }
  dib.insert(dib.end(), rows.begin(), rows.end());
  return dib;
}

TEST(BitmapFile, ReadsPalettedDepthsAndRefusesDamage) {
  const std::optional<Bitmap> one_bit = ReadDib(PalettedDib(1, 2, {0x40, 0, 0, 0, 0x80, 0, 0, 0}));
  ASSERT_TRUE(one_bit.has_value());
  // The first stored row is the bottom one.
  EXPECT_EQ(one_bit->Pixel(0, 1), Color{0xFF0000});
  EXPECT_EQ(one_bit->Pixel(1, 1), Color{0x00FF00});
  EXPECT_EQ(one_bit->Pixel(0, 0), Color{0x00FF00});

  const std::optional<Bitmap> eight_bit = ReadDib(PalettedDib(8, 2, {1, 0, 0, 0, 0, 1, 0, 0}));
  ASSERT_TRUE(eight_bit.has_value());
  EXPECT_EQ(eight_bit->Pixel(0, 1), Color{0x00FF00});

  struct Case {
    const char* what;
    Bytes dib;
  };
  Bytes huge = PalettedDib(8, 2, {1, 0, 0, 0, 0, 1, 0, 0});
  huge[4] = huge[5] = huge[6] = 0xFF;
  huge[7] = 0x7F;
  Bytes negative_width = PalettedDib(8, 2, {1, 0, 0, 0, 0, 1, 0, 0});
  negative_width[7] = 0xFF;
  const Case cases[] = {
      {"rows missing", PalettedDib(8, 2, {1, 0, 0, 0})},
      {"table beyond the bytes", PalettedDib(8, 200, {1, 0, 0, 0, 0, 1, 0, 0})},
      {"unknown depth", PalettedDib(7, 2, {1, 0, 0, 0, 0, 1, 0, 0})},
      {"too large", huge},
      {"negative width", negative_width},
      {"header only", Bytes(40, 0)},
      {"nothing", Bytes{}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadDib(c.dib), std::nullopt) << c.what;
}

}  // namespace
}  // namespace dravex
