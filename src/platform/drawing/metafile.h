#pragma once

#include <functional>
#include <optional>

#include "platform/geometry.h"
#include "platform/storage/bytes.h"

namespace dravex {

class Surface;
class TextMeasurer;

// A WMF picture with the size that its maker suggests.
struct Metafile {
  static constexpr int kTextMapping = 1;
  static constexpr int kAnisotropicMapping = 8;

  Bytes bits;        // Header and records, without the placeable header of a file.
  int x_extent = 0;  // 1/100 mm. Negative extents give a proportion only, and 0 nothing.
  int y_extent = 0;
  int mapping_mode = kTextMapping;

  bool operator==(const Metafile&) const = default;
};

// Records what `draw` draws inside `frame`.
Metafile RecordMetafile(const Rect& frame, const TextMeasurer& measurer,
                        const std::function<void(Surface&)>& draw);

// Whether `bits` are a header and a chain of records that all lie inside them.
bool IsValidMetafile(ByteView bits);

// Draws the picture stretched over `target` and clipped to it. The bits are not trusted: records
// that are damaged, unknown or meant for a device (escapes) are passed over.
void PlayMetafile(ByteView bits, const Rect& target, Surface& surface);

// A .wmf file: a placeable header that is the same for every picture, then the bits.
Bytes WriteMetafileFile(const Metafile& metafile);
// The same with a header that gives the picture's true size, for other programs to paste.
Bytes WritePlaceableMetafile(const Metafile& metafile);
// Reads either, or bits without a placeable header.
std::optional<Metafile> ReadMetafileFile(ByteView file);

}  // namespace dravex
