/*
 * Converts between packed DIBs, bitmap files and a Bitmap of 32-bit pixels. Reading has two
 * stages: ReadLayout checks the header and gathers size, depth, masks and colour table into a
 * DibLayout, then ReadPixels decodes plain rows or runs with its help. The file forms put a
 * 14-byte header in front and share these stages. Writing produces uncompressed 24-bit rows. A
 * Color has red in its low byte while a stored pixel has blue there, so Pixel and SetPixel swap
 * the two.
 */
#include "platform/drawing/bitmap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <stdexcept>

#include "platform/drawing/little_endian.h"

namespace dravex {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kFileSignature = 0x4D42;  // "BM"
constexpr std::size_t kCoreHeaderBytes = 12;
constexpr std::size_t kInfoHeaderBytes = 40;

enum class Compression : std::uint32_t { kNone, kRunLength8, kRunLength4, kBitFields };

constexpr std::uint32_t SwapRedAndBlue(std::uint32_t value) {
  return (value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF);
}

// Multiplies in 64 bits. With y equal to the height and x 0 it gives the number of pixels, which
// the constructor uses.
std::size_t IndexOf(const Bitmap& bitmap, int x, int y) {
  return static_cast<std::size_t>(std::int64_t{y} * bitmap.width() + x);
}

// Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
// groups, so 12 bytes.
std::size_t RowBytes(int width, std::uint32_t depth) {
  return (static_cast<std::size_t>(width) * depth + 31) / 32 * 4;
}

struct DibLayout {
  Size size;
  bool top_down = false;
  std::uint32_t depth = 0;
  Compression compression = Compression::kNone;
  std::array<std::uint32_t, 3> masks{};  // Red, green, blue.
  std::array<Color, 256> palette{};      // Black where the table has no entry.
  std::size_t pixels_offset = 0;
};

// Refuses depth 0 and odd depths, so that later code can divide by the depth and by the row size.
// A compression value outside the enumeration reaches the final return.
bool IsKnownEncoding(const DibLayout& dib) {
  switch (dib.compression) {
    case Compression::kNone:
      return dib.depth == 24 || (std::has_single_bit(dib.depth) && dib.depth <= 32);
    case Compression::kRunLength8:
      return dib.depth == 8;
    case Compression::kRunLength4:
      return dib.depth == 4;
    case Compression::kBitFields:
      return dib.depth == 16 || dib.depth == 32;
  }
  return false;
}

// Reads what lies between the header and the pixels: the masks and the colour table.
bool ReadColors(ByteView bytes, std::size_t header, DibLayout& dib) {
  std::size_t offset = header;
  dib.masks = {0xFF0000, 0xFF00, 0xFF};
  if (dib.depth == 16) dib.masks = {0x7C00, 0x3E0, 0x1F};
  if (dib.compression == Compression::kBitFields) {
    for (std::size_t i = 0; i < dib.masks.size(); ++i) {
      dib.masks[i] = UInt32At(bytes, kInfoHeaderBytes + 4 * i);
    }
    // A 40-byte header has its masks behind it, which pushes the colour table back by 12 bytes; a
    // longer header already covers them.
    if (header == kInfoHeaderBytes) offset += sizeof dib.masks;
  }

  const bool core = header == kCoreHeaderBytes;
  const std::size_t entry_bytes = core ? 3 : 4;
  std::size_t entries = core ? 0 : UInt32At(bytes, 32);
  // A count of 0 stands for a full table: 8 bits give 256 entries of 4 bytes, so behind a 40-byte
  // header the pixels start at 1064.
  if (entries == 0 && dib.depth <= 8) entries = std::size_t{1} << dib.depth;
  for (std::size_t i = 0; i < std::min(entries, dib.palette.size()); ++i) {
    dib.palette[i] = SwapRedAndBlue(UnsignedAt(bytes, offset + i * entry_bytes, 3));
  }
  // Counts entries beyond the 256 that are kept, because they still lie before the pixels.
  dib.pixels_offset = offset + entries * entry_bytes;
  return dib.pixels_offset <= bytes.size();
}

std::optional<DibLayout> ReadLayout(ByteView bytes) {
  const std::size_t header = UInt32At(bytes, 0);
  const bool core = header == kCoreHeaderBytes;
  if (header > bytes.size() || (!core && header < kInfoHeaderBytes)) return std::nullopt;

  // Held in 64 bits so that the absolute value of the lowest 32-bit height does not overflow.
  const std::int64_t width = core ? std::int64_t{UInt16At(bytes, 4)} : Int32At(bytes, 4);
  const std::int64_t height = core ? std::int64_t{UInt16At(bytes, 6)} : Int32At(bytes, 8);
  if (!Bitmap::IsPossibleSize(width, std::abs(height))) return std::nullopt;

  DibLayout dib;
  dib.size = {static_cast<int>(width), static_cast<int>(std::abs(height))};
  dib.top_down = height < 0;
  dib.depth = UInt16At(bytes, core ? 10 : 14);
  if (!core) dib.compression = static_cast<Compression>(UInt32At(bytes, 16));
  if (!IsKnownEncoding(dib) || !ReadColors(bytes, header, dib)) return std::nullopt;
  return dib;
}

// Stretches a masked value to 0 to 255: with mask 0x7C00 the shift is 10 and the largest value 31,
// so 16 becomes 16 * 255 / 31 = 131. An empty mask must return early, as its shift would be 32 and
// its divisor 0.
int Channel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  return static_cast<int>(std::uint64_t{(pixel & mask) >> shift} * 255 / (mask >> shift));
}

// The `index`th value of `depth` bits, the leftmost in the high bits of a byte.
std::uint32_t PackedIndex(ByteView row, std::size_t index, std::uint32_t depth) {
  // For index 3 at depth 4, bit is 12, so byte 1 is shifted by 8 - 4 - 4 = 0 and masked with 15.
  // Depths of 1, 2, 4 and 8 keep a value within one byte.
  const std::size_t bit = index * depth;
  return UnsignedAt(row, bit / 8, 1) >> (8 - depth - bit % 8) & ((1U << depth) - 1);
}

Color ColorAt(const DibLayout& dib, ByteView row, std::size_t x) {
  if (dib.depth <= 8) return dib.palette[PackedIndex(row, x, dib.depth)];
  const std::uint32_t pixel = UnsignedAt(row, x * dib.depth / 8, dib.depth / 8);
  return Rgb(Channel(pixel, dib.masks[0]), Channel(pixel, dib.masks[1]),
             Channel(pixel, dib.masks[2]));
}

std::optional<Bitmap> ReadRows(const DibLayout& dib, ByteView rows) {
  const std::size_t row_bytes = RowBytes(dib.size.width, dib.depth);
  // Runs before the bitmap is allocated, so that short data cannot claim a large picture, and lets
  // the loop step by whole rows without a bounds check.
  if (rows.size() / row_bytes < static_cast<std::size_t>(dib.size.height)) return std::nullopt;
  Bitmap bitmap(dib.size);
  for (int row = 0; row < dib.size.height; ++row, rows = rows.subspan(row_bytes)) {
    const int y = dib.top_down ? row : dib.size.height - 1 - row;
    for (int x = 0; x < dib.size.width; ++x) {
      bitmap.SetPixel(x, y, ColorAt(dib, rows, static_cast<std::size_t>(x)));
    }
  }
  return bitmap;
}

std::optional<Bitmap> ReadRuns(const DibLayout& dib, ByteView runs) {
  enum Escape : std::uint8_t { kEndOfLine, kEndOfBitmap, kSkip };
  // Skips let a few bytes claim a vast picture; no picture that shows anything packs this well.
  constexpr std::int64_t kMostPixelsPerByte = 1024;
  if (std::int64_t{dib.size.width} * dib.size.height > kMostPixelsPerByte * std::ssize(runs)) {
    return std::nullopt;
  }

  // Pixels that the runs skip or do not reach keep the first palette colour. Data that stop early
  // still give a picture.
  Bitmap bitmap(dib.size, dib.palette[0]);
  std::int64_t x = 0;
  std::int64_t y = dib.size.height - 1;
  const auto put = [&](std::uint32_t index) {
    // A run may pass the right edge; its surplus moves x but draws nothing. The loop condition
    // keeps y inside the bitmap.
    if (x < dib.size.width) {
      bitmap.SetPixel(static_cast<int>(x), static_cast<int>(y), dib.palette[index]);
    }
    ++x;
  };
  while (runs.size() >= 2 && y >= 0) {
    const std::size_t count = runs[0];
    const ByteView value = runs.subspan(1, 1);
    runs = runs.subspan(2);
    if (count > 0) {
      // One byte supplies the whole run. At depth 4 its halves alternate, so count 5 with 0x12
      // gives 1, 2, 1, 2, 1.
      for (std::size_t i = 0; i < count; ++i)
        put(PackedIndex(value, i % (8 / dib.depth), dib.depth));
    } else if (value[0] == kEndOfLine) {
      x = 0;
      --y;
    } else if (value[0] == kEndOfBitmap) {
      break;
    } else if (value[0] == kSkip) {
      x += UnsignedAt(runs, 0, 1);
      y -= UnsignedAt(runs, 1, 1);
      runs = BytesFrom(runs, 2);
    } else {
      // A second byte above 2 is a count of literal values, padded to 16 bits: 5 values at depth 4
      // take (20 + 15) / 16 * 2 = 4 bytes.
      for (std::size_t i = 0; i < value[0]; ++i) put(PackedIndex(runs, i, dib.depth));
      runs = BytesFrom(runs, (std::size_t{value[0]} * dib.depth + 15) / 16 * 2);
    }
  }
  return bitmap;
}

std::optional<Bitmap> ReadPixels(const DibLayout& dib, ByteView pixels) {
  const bool run_length =
      dib.compression == Compression::kRunLength8 || dib.compression == Compression::kRunLength4;
  return run_length ? ReadRuns(dib, pixels) : ReadRows(dib, pixels);
}

}  // namespace

// The sides are bounded before they are multiplied. 10,000 by 10,000 passes, while 20,000 by
// 10,000 exceeds the 134,217,728 pixels allowed.
bool Bitmap::IsPossibleSize(std::int64_t width, std::int64_t height) {
  constexpr std::int64_t kLongestSide = 32'767;
  constexpr std::int64_t kMostPixels = 1 << 27;
  return width > 0 && height > 0 && width <= kLongestSide && height <= kLongestSide &&
         width * height <= kMostPixels;
}

Bitmap::Bitmap(Size size, Color fill) : size_(size) {
  if (!IsPossibleSize(size.width, size.height)) throw std::length_error("Impossible bitmap size");
  // IndexOf reads the width from size_, which the initializer list has set by now.
  pixels_.assign(IndexOf(*this, 0, size.height), kOpaque | SwapRedAndBlue(fill));
}

Color Bitmap::Pixel(int x, int y) const { return SwapRedAndBlue(pixels_.at(IndexOf(*this, x, y))); }

void Bitmap::SetPixel(int x, int y, Color color) {
  pixels_.at(IndexOf(*this, x, y)) = kOpaque | SwapRedAndBlue(color);
}

std::optional<Bitmap> ReadDib(ByteView dib) {
  const std::optional<DibLayout> layout = ReadLayout(dib);
  if (!layout) return std::nullopt;
  // ReadColors has made sure that the offset does not pass the end, as subspan requires.
  return ReadPixels(*layout, dib.subspan(layout->pixels_offset));
}

Bytes WriteDib(const Bitmap& bitmap) {
  constexpr std::uint32_t kDepth = 24;
  const std::size_t image_bytes =
      RowBytes(bitmap.width(), kDepth) * static_cast<std::size_t>(bitmap.height());
  Bytes dib;
  dib.reserve(kInfoHeaderBytes + image_bytes);
  Append32(dib, kInfoHeaderBytes);
  Append32(dib, bitmap.width());
  Append32(dib, bitmap.height());
  Append16(dib, 1);  // Planes.
  Append16(dib, kDepth);
  Append32(dib, static_cast<std::uint32_t>(Compression::kNone));
  Append32(dib, image_bytes);
  // Fills the rest of the header, 16 bytes after the 24 written so far, with zeros.
  dib.resize(kInfoHeaderBytes);

  // A positive height in the header means that the bottom row comes first.
  for (int y = bitmap.height() - 1; y >= 0; --y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      const std::uint32_t pixel = bitmap.pixels()[IndexOf(bitmap, x, y)];
      Append16(dib, pixel);
      dib.push_back(static_cast<std::uint8_t>(pixel >> 16));
    }
    // The header's 40 bytes are a multiple of 4, so rounding the total size pads the row as well:
    // 9 bytes of pixels become 12.
    dib.resize((dib.size() + 3) / 4 * 4);
  }
  return dib;
}

std::optional<Bitmap> ReadBitmapFile(ByteView file) {
  if (UInt16At(file, 0) != kFileSignature) return std::nullopt;
  const std::optional<DibLayout> layout = ReadLayout(BytesFrom(file, kFileHeaderBytes));
  if (!layout) return std::nullopt;
  // An offset in the file that points into the headers or the colour table is moved up to the
  // first byte behind them.
  const std::size_t offset =
      std::max<std::size_t>(UInt32At(file, 10), kFileHeaderBytes + layout->pixels_offset);
  return ReadPixels(*layout, BytesFrom(file, offset));
}

Bytes WriteBitmapFile(const Bitmap& bitmap) {
  const Bytes dib = WriteDib(bitmap);
  Bytes file;
  Append16(file, kFileSignature);
  Append32(file, kFileHeaderBytes + dib.size());
  Append32(file, 0);
  Append32(file, kFileHeaderBytes + kInfoHeaderBytes);
  Append(file, dib);
  return file;
}

}  // namespace dravex
