#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/geometry.h"
#include "platform/storage/bytes.h"

namespace dravex {

// An opaque picture in memory.
class Bitmap {
 public:
  // Whether a bitmap of this size has pixels, and few enough to allocate.
  static bool IsPossibleSize(std::int64_t width, std::int64_t height);

  // Throws std::length_error for a size that is not possible.
  explicit Bitmap(Size size, Color fill = kWhite);

  int width() const { return size_.width; }
  int height() const { return size_.height; }
  Size size() const { return size_; }

  Color Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);

  // 0xFFRRGGBB (in memory: blue, green, red, 0xFF), top row first, without padding.
  std::span<const std::uint32_t> pixels() const { return pixels_; }
  std::span<std::uint32_t> pixels() { return pixels_; }

  bool operator==(const Bitmap&) const = default;

 private:
  Size size_;
  std::vector<std::uint32_t> pixels_;
};

// A packed DIB is a header, a colour table and the pixel rows. Every stored depth is read, plain,
// with bit fields or run-length encoded; a damaged one gives nothing.
std::optional<Bitmap> ReadDib(ByteView dib);
// 24 bits per pixel.
Bytes WriteDib(const Bitmap& bitmap);

// The same behind the 14-byte header of a .dib or .bmp file.
std::optional<Bitmap> ReadBitmapFile(ByteView file);
Bytes WriteBitmapFile(const Bitmap& bitmap);

}  // namespace dravex
