/*
 * Plays a metafile on a surface. PlayMetafile splits the bits into records and hands them in order
 * to a MetafilePlayer, whose current state holds the window, position, drawing tools and colours.
 * State and object records change what later records draw with; shape and content records map
 * their window coordinates to the target and call the surface. Created objects live in numbered
 * slots, and selecting one copies it into the state. Clips pushed by records are counted, so that
 * a restore and the end of playing can take them off the surface again.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <variant>
#include <vector>

#include "platform/drawing/bitmap.h"
#include "platform/drawing/little_endian.h"
#include "platform/drawing/metafile.h"
#include "platform/drawing/metafile_format.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/surface.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

using wmf::Function;

// Mapped coordinates stay within 100,000,000 either way, so the difference of two of them fits in
// an int.
constexpr double kFarthest = 1e8;
constexpr std::size_t kMostSavedStates = 64;
constexpr int kMostClips = 64;

// A record's parameters, by 16-bit words. Those that a short record lacks read as 0.
class Parameters {
 public:
  explicit Parameters(ByteView bytes) : bytes_(bytes) {}

  int operator[](std::size_t word) const { return Int16At(bytes_, 2 * word); }
  std::size_t Count(std::size_t word) const { return UInt16At(bytes_, 2 * word); }
  std::uint32_t Long(std::size_t word) const { return UInt32At(bytes_, 2 * word); }
  Color ColorAt(std::size_t word) const { return Long(word) & kWhite; }
  Point Reversed(std::size_t word) const { return {(*this)[word + 1], (*this)[word]}; }
  ByteView From(std::size_t word) const { return BytesFrom(bytes_, 2 * word); }
  std::string_view Characters(std::size_t word, std::size_t most) const {
    return AsChars(From(word)).substr(0, most);
  }

 private:
  ByteView bytes_;
};

Pen ReadPen(const Parameters& p) {
  const int style = p[0] & 0xF;
  // Unknown styles are drawn solid. Word 2, the second half of the width, is passed over.
  const bool known = style <= static_cast<int>(PenStyle::kNone);
  return {p.ColorAt(3), std::abs(p[1]), known ? static_cast<PenStyle>(style) : PenStyle::kSolid};
}

Brush ReadBrush(const Parameters& p) {
  if (p[0] == wmf::kHollowBrush) return kNoBrush;
  return HatchedBrush(p.ColorAt(1), p[0] == wmf::kHatchedBrush ? p[3] : -1);
}

// Words 0 to 4 are numbers, the next 8 bytes are flags and small values, and the face starts at
// word 9. It ends at the first zero or after 31 characters.
Font ReadFont(const Parameters& p) {
  const auto byte = [&](std::size_t index) { return UnsignedAt(p.From(5), index, 1); };
  const std::string_view face = p.Characters(9, Font::kFaceBytes - 1);
  return {.height = p[0],
          .escapement = p[2],
          .weight = p[4],
          .italic = byte(0) != 0,
          .underline = byte(1) != 0,
          .strike_out = byte(2) != 0,
          .pitch_and_family = static_cast<std::uint8_t>(byte(7)),
          .face = FromWindows1252(face.substr(0, face.find('\0')))};
}

// The part of `bitmap` inside `source`, turned over where asked.
std::optional<Bitmap> Cut(const Bitmap& bitmap, const Rect& source, bool flip_x, bool flip_y) {
  // Clips first and mirrors afterwards within what is left: with a part from 2 to 5, a flipped x
  // of 0 reads column 4.
  const Rect part{std::max(source.left, 0), std::max(source.top, 0),
                  std::min(source.right, bitmap.width()), std::min(source.bottom, bitmap.height())};
  if (part.IsEmpty()) return std::nullopt;
  Bitmap cut({part.Width(), part.Height()});
  for (int y = 0; y < cut.height(); ++y) {
    for (int x = 0; x < cut.width(); ++x) {
      cut.SetPixel(x, y,
                   bitmap.Pixel(flip_x ? part.right - 1 - x : part.left + x,
                                flip_y ? part.bottom - 1 - y : part.top + y));
    }
  }
  return cut;
}

// Turns records into calls on a surface. The picture's window is stretched over the target.
class MetafilePlayer {
 public:
  MetafilePlayer(const Rect& target, Surface& surface) : target_(target), surface_(surface) {}
  // A copy would pop the same clips a second time when destroyed.
  MetafilePlayer(const MetafilePlayer&) = delete;
  MetafilePlayer& operator=(const MetafilePlayer&) = delete;
  ~MetafilePlayer() { PopClipsTo(0); }

  // The four groups have no function in common, so at most one of them acts on a record; the
  // others fall to their default.
  void Play(const wmf::Record& record) {
    const Parameters parameters(record.parameters);
    PlayState(record.function, parameters);
    PlayObject(record.function, parameters);
    PlayShape(record.function, parameters);
    PlayContent(record.function, parameters);
  }

 private:
  // The monostate stands for palettes and regions, which only take up a slot.
  using Object = std::variant<std::monostate, Pen, Brush, Font>;

  // What a save copies and a restore brings back. Object slots stay outside, so creations and
  // deletions outlast a restore, and a selected tool survives the deletion of its slot because it
  // is held by value.
  struct State {
    Point window_origin;
    Point window_extent;  // Without one, a unit is a pixel of the screen.
    Point position;
    Pen pen;
    Brush brush;
    Font font;
    Color text_color = kBlack;
    Color background = kWhite;
    bool opaque_background = true;
    std::uint32_t text_align = 0;
    int clips = 0;
  };

  void PlayState(Function function, const Parameters& p) {
    switch (function) {
      case Function::kSetWindowOrigin:
        state_.window_origin = p.Reversed(0);
        break;
      case Function::kSetWindowExtent:
        state_.window_extent = p.Reversed(0);
        break;
      case Function::kOffsetWindowOrigin:
        // The sum wraps at 16 bits: 32767 moved by 1 becomes -32768.
        state_.window_origin = {static_cast<std::int16_t>(state_.window_origin.x + p[1]),
                                static_cast<std::int16_t>(state_.window_origin.y + p[0])};
        break;
      case Function::kMoveTo:
        state_.position = p.Reversed(0);
        break;
      case Function::kSetTextColor:
        state_.text_color = p.ColorAt(0);
        break;
      case Function::kSetBackgroundColor:
        state_.background = p.ColorAt(0);
        break;
      case Function::kSetBackgroundMode:
        state_.opaque_background = p[0] == wmf::kOpaqueBackground;
        break;
      case Function::kSetTextAlign:
        state_.text_align = p.Long(0);
        break;
      case Function::kSaveState:
        if (saved_.size() < kMostSavedStates) saved_.push_back(state_);
        break;
      case Function::kRestoreState:
        // A negative level counts back from the newest: with 3 states saved, -1 gives index 2. A
        // positive one counts from 1, the oldest. 0 gives -1, which is no index and is ignored.
        Restore(p[0] < 0 ? SizeOf(saved_) + p[0] : p[0] - 1);
        break;
      case Function::kIntersectClip:
        // Further clips are left out, and not counted either, so that pops stay in step with
        // pushes.
        if (state_.clips == kMostClips) break;
        surface_.PushClip(Box(p, 0));
        ++state_.clips;
        break;
      default:
        break;
    }
  }

  void PlayObject(Function function, const Parameters& p) {
    // Pattern brushes are replaced by plain light grey, but still take the slot that later records
    // count on.
    constexpr Brush kPatternStandIn{Rgb(192, 192, 192)};
    switch (function) {
      case Function::kCreatePen:
        Create(ReadPen(p));
        break;
      case Function::kCreateBrush:
        Create(ReadBrush(p));
        break;
      case Function::kCreateFont:
        Create(ReadFont(p));
        break;
      case Function::kCreatePatternBrush:
      case Function::kCreateDibPatternBrush:
        Create(kPatternStandIn);
        break;
      case Function::kCreatePalette:
      case Function::kCreateRegion:
        Create({});
        break;
      case Function::kSelectObject:
        Select(p.Count(0));
        break;
      case Function::kDeleteObject:
        // The object stays in place until its slot is used again. Deleting a slot twice frees it
        // once, as the slots are a set.
        if (p.Count(0) < objects_.size()) free_slots_.insert(p.Count(0));
        break;
      default:
        break;
    }
  }

  void PlayShape(Function function, const Parameters& p) {
    switch (function) {
      case Function::kLineTo:
        surface_.DrawLine(Map(state_.position), Map(p.Reversed(0)), CurrentPen());
        // The position is kept in window units, so a window change between two lines applies to
        // both ends of the next one.
        state_.position = p.Reversed(0);
        break;
      case Function::kPolyline:
        surface_.DrawPolyline(Points(p, 1, p.Count(0)), CurrentPen());
        break;
      case Function::kPolygon:
        Fill(Points(p, 1, p.Count(0)), CurrentPen());
        break;
      case Function::kPolygons:
        DrawPolygons(p);
        break;
      case Function::kRectangle:
        Fill(CornersOf(Box(p, 0)), CurrentPen());
        break;
      case Function::kEllipse:
        Fill(EllipseOf(Box(p, 0)), CurrentPen());
        break;
      case Function::kRoundRectangle:
        DrawRoundRectangle(p);
        break;
      case Function::kArc:
      case Function::kPie:
      case Function::kChord:
        DrawArc(function, p);
        break;
      case Function::kSetPixel:
        // The pixel becomes a rectangle of one window unit, put the right way round in case the
        // window is mirrored.
        surface_.FillRect(Span(p.Reversed(2), {1, 1}).Normalized(), p.ColorAt(0));
        break;
      case Function::kPatternFill:
        // Fills that combine the brush with what is already drawn are passed over.
        if (p.Long(0) == wmf::kCopyPattern) {
          Fill(CornersOf(Span(p.Reversed(4), p.Reversed(2))), kNoPen);
        }
        break;
      default:
        break;
    }
  }

  void PlayContent(Function function, const Parameters& p) {
    switch (function) {
      case Function::kText:
        // The characters fill whole words and the position follows them: 5 characters take words 1
        // to 3, so it starts at word 4.
        DrawText(p.Reversed(1 + (p.Count(0) + 1) / 2), p.Characters(1, p.Count(0)));
        break;
      case Function::kExtendedText:
        DrawExtendedText(p);
        break;
      case Function::kCopyDib:
        // The copy is not stretched, so the extent at word 4 serves both the source and the
        // target.
        DrawDib(p.From(8), p.Reversed(2), p.Reversed(4), Span(p.Reversed(6), p.Reversed(4)));
        break;
      case Function::kStretchCopyDib:
        DrawDib(p.From(10), p.Reversed(4), p.Reversed(2), Span(p.Reversed(8), p.Reversed(6)));
        break;
      case Function::kStretchDib:
        // Laid out as the record above, except that an additional word 2 moves the later fields up
        // by one.
        DrawDib(p.From(11), p.Reversed(5), p.Reversed(3), Span(p.Reversed(9), p.Reversed(7)));
        break;
      default:
        break;
    }
  }

  // A target 2000 wide and an extent of 4000 give 0.5. A negative extent gives a negative scale,
  // which mirrors the picture.
  static double Scale(double from, double to, int extent) {
    constexpr double kUnitsPerScreenPixel = 10.0;
    return extent == 0 ? kUnitsPerScreenPixel : (to - from) / extent;
  }
  static int Bounded(double value) {
    // Clamped before rounding, as the result might not fit in an int otherwise.
    return RoundHalfAway(std::clamp(value, -kFarthest, kFarthest));
  }
  double XScale() const { return Scale(target_.left, target_.right, state_.window_extent.x); }
  double YScale() const { return Scale(target_.top, target_.bottom, state_.window_extent.y); }

  // With the target's left at 100, an origin of 200 and a scale of 0.5, x = 1000 maps to 100 + 800
  // * 0.5 = 500.
  Point Map(Point point) const {
    return {Bounded(target_.left + (point.x - state_.window_origin.x) * XScale()),
            Bounded(target_.top + (point.y - state_.window_origin.y) * YScale())};
  }

  // Not normalized, so that it shows which way it is turned.
  Rect Span(Point corner, Point extent) const {
    const Point from = Map(corner);
    const Point to = Map({corner.x + extent.x, corner.y + extent.y});
    return {from.x, from.y, to.x, to.y};
  }

  // The record holds two opposite corners. Mapping may swap their order, so the bounds of both are
  // taken.
  Rect Box(const Parameters& p, std::size_t word) const {
    return BoundsOf(Segment{Map(p.Reversed(word)), Map(p.Reversed(word + 2))});
  }

  // None when the record is too short for them.
  std::vector<Point> Points(const Parameters& p, std::size_t word, std::size_t count) const {
    std::vector<Point> points;
    // Checked before the loop, since lacking words would read as 0 and add false points at the
    // origin. Here x comes before y.
    if (p.From(word).size() < 4 * count) return points;
    for (std::size_t i = 0; i < count; ++i) {
      points.push_back(Map({p[word + 2 * i], p[word + 2 * i + 1]}));
    }
    return points;
  }

  Pen CurrentPen() const {
    // The horizontal scale sets the width; its sign is dropped because mirroring must not make a
    // pen negative.
    return {state_.pen.color, Bounded(state_.pen.width * std::abs(XScale())), state_.pen.style};
  }

  void PopClipsTo(int clips) {
    for (; state_.clips > clips; --state_.clips) surface_.PopClip();
  }

  void Restore(int level) {
    if (!IsIndexOf(saved_, level)) return;
    const auto index = static_cast<std::size_t>(level);
    // Clips go first, while state_ still has the current count. A saved count cannot exceed it,
    // because restoring an earlier state discards the later ones.
    PopClipsTo(saved_[index].clips);
    state_ = saved_[index];
    // Drops the restored state too, so it can be restored once.
    saved_.resize(index);
  }

  void Create(const Object& object) {
    // Takes the lowest free slot, as records refer to objects by number: after slots 1 and 3 are
    // deleted, the next object gets 1.
    if (free_slots_.empty()) return objects_.push_back(object);
    objects_[free_slots_.extract(free_slots_.begin()).value()] = object;
  }

  void Select(std::size_t slot) {
    if (slot >= objects_.size()) return;
    // An object that is none of the three leaves the state as it is.
    if (const auto* pen = std::get_if<Pen>(&objects_[slot])) state_.pen = *pen;
    if (const auto* brush = std::get_if<Brush>(&objects_[slot])) state_.brush = *brush;
    if (const auto* font = std::get_if<Font>(&objects_[slot])) state_.font = *font;
  }

  void Fill(std::span<const Point> polygon, const Pen& pen) {
    if (polygon.empty()) return;
    // The gaps between hatch lines show the background colour in opaque mode, so that colour is
    // laid underneath first.
    if (state_.brush.IsHatched() && state_.opaque_background) {
      surface_.DrawPolygon(polygon, {state_.background}, kNoPen);
    }
    surface_.DrawPolygon(polygon, state_.brush, pen);
  }

  // One polygon that goes out to each ring and back the same way has the rings' holes.
  void DrawPolygons(const Parameters& p) {
    std::vector<std::vector<Point>> rings;
    std::vector<Point> joined;
    // The sizes of the rings come before their points. ++i makes the step use the size of the ring
    // just read: for rings of 4 and 3 points, the first starts at word 3 and the second at 3 + 8 =
    // 11.
    for (std::size_t i = 0, word = 1 + p.Count(0); i < p.Count(0); word += 2 * p.Count(++i)) {
      std::vector<Point> ring = Points(p, word, p.Count(1 + i));
      if (ring.empty()) continue;
      ring.push_back(ring.front());
      joined.insert(joined.end(), ring.begin(), ring.end());
      joined.push_back(joined.front());
      rings.push_back(std::move(ring));
    }
    // Filled without a pen, as it would also trace the paths between the rings; the outlines are
    // drawn ring by ring afterwards.
    Fill(joined, kNoPen);
    for (const std::vector<Point>& ring : rings) surface_.DrawPolyline(ring, CurrentPen());
  }

  void DrawRoundRectangle(const Parameters& p) {
    const Rect box = Box(p, 2);
    // Corner ellipses larger than the box shrink to it, which keeps right and bottom inside.
    const int width = std::min(Bounded(std::abs(p[1] * XScale())), box.Width());
    const int height = std::min(Bounded(std::abs(p[0] * YScale())), box.Height());
    const int right = box.right - width;
    const int bottom = box.bottom - height;
    std::vector<Point> outline;
    double angle = 0.0;
    // The corners go counter-clockwise from the top right, in step with the angle, so the quarter
    // arcs join into one outline.
    for (const Point corner :
         {Point{right, box.top}, box.TopLeft(), Point{box.left, bottom}, Point{right, bottom}}) {
      const Rect circle{corner.x, corner.y, corner.x + width, corner.y + height};
      const std::vector<Point> arc = ArcOf(circle, angle, std::numbers::pi / 2.0);
      outline.insert(outline.end(), arc.begin(), arc.end());
      angle += std::numbers::pi / 2.0;
    }
    Fill(outline, CurrentPen());
  }

  void DrawArc(Function function, const Parameters& p) {
    const Rect box = Box(p, 4);
    const Point center{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    const auto angle_to = [&](Point point) {
      // Weighting by the opposite side turns the ellipse into a circle: in a box 200 wide and 100
      // high, the top right corner gives atan2(50 * 200, 100 * 100), or 45 degrees. The y
      // difference is reversed because y grows downwards.
      return std::atan2(static_cast<double>(center.y - point.y) * box.Width(),
                        static_cast<double>(point.x - center.x) * box.Height());
    };
    const double start = angle_to(Map(p.Reversed(2)));
    const double sweep = angle_to(Map(p.Reversed(0))) - start;
    std::vector<Point> arc =
        ArcOf(box, start, sweep > 0.0 ? sweep : sweep + 2.0 * std::numbers::pi);
    if (function == Function::kArc) return surface_.DrawPolyline(arc, CurrentPen());
    if (function == Function::kPie) arc.push_back(center);
    Fill(arc, CurrentPen());
  }

  void DrawExtendedText(const Parameters& p) {
    constexpr int kFillsRectangle = 2;
    constexpr int kClipsToRectangle = 4;
    if ((p[3] & kFillsRectangle) != 0)
      surface_.FillRect(BoundsOf(Points(p, 4, 2)), state_.background);
    // With either option the rectangle takes words 4 to 7, and the characters move from word 4 to
    // word 8.
    const bool has_rectangle = (p[3] & (kFillsRectangle | kClipsToRectangle)) != 0;
    DrawText(p.Reversed(0), p.Characters(has_rectangle ? 8 : 4, p.Count(2)));
  }

  void DrawText(Point at, std::string_view stored) {
    if (stored.empty()) return;
    // The bits must all be present, since centre (6) contains right (2) and baseline (24) contains
    // bottom (8). For the same reason the wider value is tested later and overrides the narrower
    // one.
    const auto has = [&](std::uint32_t bits) { return (state_.text_align & bits) == bits; };
    const std::string text = FromWindows1252(stored);
    Font font = state_.font;
    const int height = Bounded(font.height * std::abs(YScale()));
    // A height that scales down to 0 would select the default size, so the smallest em is used
    // instead.
    font.height = height == 0 && font.height != 0 ? -1 : height;
    const Size size = surface_.MeasureText(text, font);

    double rise = has(wmf::kAlignBottom) ? size.height : 0.0;
    if (has(wmf::kAlignBaseline)) rise = font.EmSize() * Font::kAscentPerEm;
    TextAlign align = has(wmf::kAlignRight) ? TextAlign::kRight : TextAlign::kLeft;
    if (has(wmf::kAlignCenter)) align = TextAlign::kCenter;
    if (has(wmf::kAlignUpdatesPosition)) {
      at = state_.position;
      // The text width is turned back into window units. The lower bound prevents a division by 0
      // when the target has no width.
      state_.position.x = Bounded(at.x + size.width / std::max(std::abs(XScale()), 1e-9));
    }
    surface_.DrawText(MoveWithText(Map(at), font, 0.0, -rise), text, font, state_.text_color,
                      align);
  }

  void DrawDib(ByteView dib, Point corner, Point extent, const Rect& target) {
    std::optional<Bitmap> bitmap = ReadDib(dib);
    if (!bitmap) return;
    const Rect source{corner.x, corner.y, corner.x + extent.x, corner.y + extent.y};
    if (source != Rect{0, 0, bitmap->width(), bitmap->height()} || target.IsEmpty()) {
      // Reversing both source and target along an axis cancels out; reversing one of them mirrors
      // the picture.
      bitmap = Cut(*bitmap, source.Normalized(), (target.Width() < 0) != (extent.x < 0),
                   (target.Height() < 0) != (extent.y < 0));
    }
    if (bitmap) surface_.DrawBitmap(target.Normalized(), *bitmap);
  }

  Rect target_;
  Surface& surface_;
  State state_;
  std::vector<State> saved_;
  // The index is the slot number that records use, so entries are reused but not removed.
  std::vector<Object> objects_;
  std::set<std::size_t> free_slots_;
};

}  // namespace

void PlayMetafile(ByteView bits, const Rect& target, Surface& surface) {
  const auto records = wmf::ReadRecords(bits);
  if (!records) return;
  // Declared before the player, so it is destroyed after it: the player first pops its own clips,
  // then this one goes.
  const ClipScope clip(surface, target);
  MetafilePlayer player(target, surface);
  for (const wmf::Record& record : *records) player.Play(record);
}

}  // namespace dravex
