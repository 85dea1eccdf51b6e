#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/geometry.h"

// The geometry that all report objects share, in page units.
namespace dravex {

class Archive;

// The side of a handle, and the least width and height to which an object can be resized.
inline constexpr int kHandleSize = 125;
// The strip right of the page, into which objects can be dragged with Shift held.
inline constexpr int kSideStripWidth = 4000;

// Far beyond any page, and small enough that sums of a few coordinates cannot overflow.
inline constexpr int kMaxCoordinate = 1 << 24;

constexpr int BoundedCoordinate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, -kMaxCoordinate, kMaxCoordinate));
}
constexpr Point Bounded(Point point) {
  return {BoundedCoordinate(point.x), BoundedCoordinate(point.y)};
}
constexpr Rect Bounded(const Rect& rect) {
  return {BoundedCoordinate(rect.left), BoundedCoordinate(rect.top), BoundedCoordinate(rect.right),
          BoundedCoordinate(rect.bottom)};
}

// The stored forms. What is read is brought within kMaxCoordinate, so it is safe to compute with.
void SerializeBounded(Archive& archive, Point& point);
void SerializeBounded(Archive& archive, Size& size);
void SerializeBounded(Archive& archive, Rect& rect);

// Stores a value that follows from other fields; reading passes over it.
template <class T>
void SerializeDerived(Archive& archive, T value) {
  SerializeBounded(archive, value);
}

// The rectangle without extent at `point`.
constexpr Rect RectAt(Point point) { return {point.x, point.y, point.x, point.y}; }
constexpr Rect BoundingRect(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}
bool RectsIntersect(const Rect& a, const Rect& b);

// Handles of the given size inside the corners: top-left, top-right, bottom-left, bottom-right.
std::array<Rect, 4> CornerHandles(const Rect& rect, Size handle);

}  // namespace dravex
