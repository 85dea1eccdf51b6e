/*
 * Moves metafiles to and from their file forms, which may put a 22-byte placeable header with a
 * box and a resolution before the bits. Writing wraps the bits unchanged in a fixed box or in one
 * taken from the picture's own window. Reading checks the record chain, turns the header into a
 * suggested size and, if the records set no window, rebuilds them with the header's box as window.
 */
#include "platform/drawing/metafile.h"

#include <algorithm>
#include <cstdlib>

#include "platform/drawing/little_endian.h"
#include "platform/drawing/metafile_format.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

using wmf::Function;

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableBytes = 22;

Bytes WithPlaceableHeader(ByteView bits, const Rect& box, int units_per_inch) {
  Bytes file;
  Append32(file, kPlaceableKey);
  Append(file, wmf::Words({0, box.left, box.top, box.right, box.bottom, units_per_inch, 0, 0}));
  std::uint32_t checksum = 0;
  // Combines the ten words written so far by exclusive or. It must run before the checksum and the
  // bits are appended.
  for (std::size_t offset = 0; offset < file.size(); offset += 2)
    checksum ^= UInt16At(file, offset);
  Append16(file, checksum);
  Append(file, bits);
  return file;
}

// The first window extent that the records set.
std::optional<Size> WindowExtent(const std::vector<wmf::Record>& records) {
  const auto found = std::ranges::find(records, Function::kSetWindowExtent, &wmf::Record::function);
  if (found == records.end()) return std::nullopt;
  return Size{Int16At(found->parameters, 2), Int16At(found->parameters, 0)};
}

// For pictures that leave their window to the placeable header, which a report does not store.
Bytes WithWindow(const std::vector<wmf::Record>& records, int objects, const Rect& box) {
  wmf::RecordWriter writer;
  writer.Add(Function::kSetWindowOrigin, wmf::Words({box.top, box.left}));
  writer.Add(Function::kSetWindowExtent, wmf::Words({box.Height(), box.Width()}));
  for (const wmf::Record& record : records) writer.Add(record.function, record.parameters);
  return writer.Finish(objects);
}

}  // namespace

bool IsValidMetafile(ByteView bits) { return wmf::ReadRecords(bits).has_value(); }

Bytes WriteMetafileFile(const Metafile& metafile) {
  constexpr Rect kBox{-2048, -2048, 2048, 2048};
  constexpr int kBoxUnitsPerInch = 1000;
  return WithPlaceableHeader(metafile.bits, kBox, kBoxUnitsPerInch);
}

Bytes WritePlaceableMetafile(const Metafile& metafile) {
  const auto records = wmf::ReadRecords(metafile.bits);
  const std::optional<Size> window = records ? WindowExtent(*records) : std::nullopt;
  // Without a window or a positive width there is no true size to give, so the fixed box serves.
  if (!window || metafile.x_extent <= 0) return WriteMetafileFile(metafile);
  const Rect box{0, 0, std::abs(window->width), std::abs(window->height)};
  const double inches = static_cast<double>(metafile.x_extent) / wmf::kUnitsPerInch;
  // A window 4000 wide and an extent of 5080, which is 2 inches, give 2000 units per inch.
  return WithPlaceableHeader(metafile.bits, box, RoundHalfAway(box.right / inches));
}

std::optional<Metafile> ReadMetafileFile(ByteView file) {
  const bool placeable = UInt32At(file, 0) == kPlaceableKey;
  const ByteView bits = placeable ? BytesFrom(file, kPlaceableBytes) : file;
  const auto records = wmf::ReadRecords(bits);
  if (!records) return std::nullopt;

  Metafile metafile{.bits = {bits.begin(), bits.end()},
                    .mapping_mode = Metafile::kAnisotropicMapping};
  if (!placeable) return metafile;
  const Rect box{Int16At(file, 6), Int16At(file, 8), Int16At(file, 10), Int16At(file, 12)};
  if (const int units_per_inch = Int16At(file, 14); units_per_inch > 0) {
    // A box 2000 wide at 1000 units per inch gives 2000 * 2540 / 1000 = 5080. With a resolution of
    // 0 or less the extents stay 0.
    metafile.x_extent = std::abs(box.Width()) * wmf::kUnitsPerInch / units_per_inch;
    metafile.y_extent = std::abs(box.Height()) * wmf::kUnitsPerInch / units_per_inch;
  }
  // The records view the file's bytes, not metafile.bits, so they survive this assignment. Offset
  // 10 holds the header's object count, which is carried over.
  if (!WindowExtent(*records)) metafile.bits = WithWindow(*records, Int16At(bits, 10), box);
  return metafile;
}

}  // namespace dravex
