#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/storage/bytes.h"

// The layout of WMF, for the recorder, the player and the file forms. A metafile is a header and a
// chain of records, each of them its size in 16-bit words, a function and that function's
// parameters. Coordinates come in reverse order, y before x, except in lists of points.
namespace dravex::wmf {

inline constexpr int kUnitsPerInch = 2540;  // Of a picture's suggested size.

enum class Function : std::uint16_t {
  kEnd = 0x0000,
  kSaveState = 0x001E,
  kCreatePalette = 0x00F7,
  kSetBackgroundMode = 0x0102,
  kSetMappingMode = 0x0103,
  kSetMixMode = 0x0104,
  kRestoreState = 0x0127,
  kSelectObject = 0x012D,
  kSetTextAlign = 0x012E,
  kCreateDibPatternBrush = 0x0142,
  kDeleteObject = 0x01F0,
  kCreatePatternBrush = 0x01F9,
  kSetBackgroundColor = 0x0201,
  kSetTextColor = 0x0209,
  kSetWindowOrigin = 0x020B,
  kSetWindowExtent = 0x020C,
  kOffsetWindowOrigin = 0x020F,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kCreatePen = 0x02FA,
  kCreateFont = 0x02FB,
  kCreateBrush = 0x02FC,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kIntersectClip = 0x0416,
  kEllipse = 0x0418,
  kRectangle = 0x041B,
  kSetPixel = 0x041F,
  kText = 0x0521,
  kPolygons = 0x0538,
  kRoundRectangle = 0x061C,
  kPatternFill = 0x061D,
  kCreateRegion = 0x06FF,
  kArc = 0x0817,
  kPie = 0x081A,
  kChord = 0x0830,
  kCopyDib = 0x0940,
  kExtendedText = 0x0A32,
  kStretchCopyDib = 0x0B41,
  kStretchDib = 0x0F43,
};

inline constexpr int kTransparentBackground = 1;
inline constexpr int kOpaqueBackground = 2;
inline constexpr int kMixAnd = 9;
inline constexpr int kMixCopy = 13;
inline constexpr int kSolidBrush = 0;
inline constexpr int kHollowBrush = 1;
inline constexpr int kHatchedBrush = 2;
inline constexpr std::uint32_t kAlignUpdatesPosition = 1;
inline constexpr std::uint32_t kAlignRight = 2;
inline constexpr std::uint32_t kAlignCenter = 6;
inline constexpr std::uint32_t kAlignBottom = 8;
inline constexpr std::uint32_t kAlignBaseline = 24;
inline constexpr std::uint32_t kCopySource = 0x00CC0020;
inline constexpr std::uint32_t kCopyPattern = 0x00F00021;

struct Record {
  Function function = Function::kEnd;
  ByteView parameters;
};

// The records before the end record; nothing when the header or the chain is damaged.
std::optional<std::vector<Record>> ReadRecords(ByteView bits);

// 16-bit parameters.
Bytes Words(std::initializer_list<int> values);

class RecordWriter {
 public:
  void Add(Function function, ByteView parameters = {});
  // The whole metafile, which has at most `objects` pens, brushes and fonts at one time.
  Bytes Finish(int objects);

 private:
  Bytes records_;
  std::size_t largest_record_ = 0;
};

}  // namespace dravex::wmf
