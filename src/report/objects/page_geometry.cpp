/*
 * Brings stored coordinates into a range that is fit for arithmetic, and computes overlaps and
 * corner handles for the report objects.
 */
#include "report/objects/page_geometry.h"

#include "platform/storage/archive.h"

namespace dravex {

void SerializeBounded(Archive& archive, Point& point) {
  archive.Coordinates(point);
  // Writing leaves the caller's value untouched.
  if (archive.IsReading()) point = Bounded(point);
}

void SerializeBounded(Archive& archive, Size& size) {
  Point pair{size.width, size.height};
  SerializeBounded(archive, pair);
  size = {pair.x, pair.y};
}

void SerializeBounded(Archive& archive, Rect& rect) {
  archive.Coordinates(rect);
  if (archive.IsReading()) rect = Bounded(rect);
}

bool RectsIntersect(const Rect& a, const Rect& b) {
  // The comparisons are strict, so rectangles that share just an edge do not intersect.
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

std::array<Rect, 4> CornerHandles(const Rect& rect, Size handle) {
  const Rect first{rect.left, rect.top, rect.left + handle.width, rect.top + handle.height};
  // Negative when the rectangle is narrower than a handle: a width of 100 and a handle of 125 give
  // -25, and the right handles then start left of the rectangle.
  const int across = rect.Width() - handle.width;
  const int down = rect.Height() - handle.height;
  return {first, first.Moved(across, 0), first.Moved(0, down), first.Moved(across, down)};
}

}  // namespace dravex
