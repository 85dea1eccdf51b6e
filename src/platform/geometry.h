/*
 * Defines the integer points, sizes and rectangles and the packed colours that drawing code
 * shares. They are plain values that check nothing: a rectangle may have its edges reversed until
 * Normalized sorts them, and sums and differences of coordinates must fit an int.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

namespace dravex {

struct Point {
  int x = 0;
  int y = 0;

  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;

  bool operator==(const Size&) const = default;
};

// The right and bottom edges lie outside the rectangle.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  // Negative when the edges are reversed.
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr Point TopLeft() const { return {left, top}; }
  constexpr Point BottomRight() const { return {right, bottom}; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  // From 0 to 10, 0 and 9 are inside and 10 is not, so a point on the edge between two neighbours
  // belongs to just one of them.
  constexpr bool Contains(Point p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  constexpr Rect Moved(int dx, int dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  // Each side moves, so the width grows by twice `dx`. Negative amounts shrink: a width of 10 with
  // a `dx` of -6 becomes -2, which IsEmpty reports as empty.
  constexpr Rect Inflated(int dx, int dy) const {
    return {left - dx, top - dy, right + dx, bottom + dy};
  }
  constexpr Rect Normalized() const {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)};
  }

  bool operator==(const Rect&) const = default;
};

// From the least to the greatest coordinates; all 0 for no points.
constexpr Rect BoundsOf(std::span<const Point> points) {
  if (points.empty()) return {};
  // Starting from the first point keeps the origin out of the box. The greatest coordinates become
  // the right and bottom edges, so Contains rejects points on them, and a single point gives an
  // empty box.
  Rect box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point p : points) {
    box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
           std::max(box.bottom, p.y)};
  }
  return box;
}

// 0x00BBGGRR, as colours are stored in files and in the profile.
using Color = std::uint32_t;

// Keeps the low 8 bits of each part and does not clamp, so 256 turns into 0. Rgb(255, 128, 0) is
// 0x0080FF.
constexpr Color Rgb(int red, int green, int blue) {
  return static_cast<Color>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}
constexpr int RedOf(Color color) { return static_cast<int>(color & 0xFF); }
constexpr int GreenOf(Color color) { return static_cast<int>(color >> 8 & 0xFF); }
constexpr int BlueOf(Color color) { return static_cast<int>(color >> 16 & 0xFF); }

inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;

}  // namespace dravex
