/*
 * Adds a head to a line by turning a template to the line's angle and placing it at the first end.
 * The outline is computed afresh from the end points when needed, so it follows the line without
 * being kept in step. The rectangle must cover the head too, which is why SyncRect extends the
 * line's own.
 */
#include "report/objects/shapes/drag_arrow.h"

#include <algorithm>
#include <cmath>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

const ClassRegistration<CDragArrow> kRegistration("CDragArrow");

// The angles are stored, and the head is truncated to whole units, so these digits are part of the
// file format.
constexpr double kHalfTurn = 3.14159;
constexpr double kStraightUp = 1.570795;
constexpr double kStraightDown = 4.712385;

// Of the smallest head.
constexpr int kHeadLength = 62;
constexpr int kHeadHalfWidth = 31;
constexpr int kNotchLength = 46;

}  // namespace

CDragArrow::CDragArrow(ReportWindow* owner, const Rect& rect, const Rect& page, int sub_id)
    : CDragLine(owner, rect, page, sub_id) {
  // While the base constructor ran, its own SyncRect was used and the head was left out of the
  // rectangle.
  SyncRect();
}

CDragArrow::Head CDragArrow::HeadTemplate(int size) {
  return {{{0, 0},
           {-kHeadLength * size, -kHeadHalfWidth * size},
           {-kNotchLength * size, 0},
           {-kHeadLength * size, kHeadHalfWidth * size}}};
}

double CDragArrow::Angle() const {
  const int run = first_end().x - second_end().x;
  // Page coordinates grow downwards, so the subtraction is reversed to make an upward arrow's rise
  // positive.
  const int rise = second_end().y - first_end().y;
  // Avoids a division by zero. Ends that coincide count as pointing up.
  if (run == 0) return rise >= 0 ? kStraightUp : kStraightDown;
  const double slope_angle = std::atan(static_cast<double>(rise) / run);
  // The arctangent covers just the right half of the circle. A run of -100 and a rise of 100 give
  // about -0.785, which becomes 2.356, up and to the left.
  return run < 0 ? slope_angle + kHalfTurn : slope_angle;
}

CDragArrow::Head CDragArrow::ComputeHead() const {
  const double angle = Angle();
  const double cosine = std::cos(angle);
  const double sine = std::sin(angle);
  Head head;
  // A rotation with y pointing down. For an arrow pointing straight up, the template point (-124,
  // -62) lands about 62 left of the tip and 124 below it.
  std::ranges::transform(template_, head.begin(), [&](Point p) {
    return Point{TruncateToInt(p.x * cosine + p.y * sine + first_end().x),
                 TruncateToInt(p.y * cosine - p.x * sine + first_end().y)};
  });
  return head;
}

void CDragArrow::SyncRect() {
  CDragLine::SyncRect();
  Rect rect = GetRect();
  for (const Point point : ComputeHead()) {
    rect = BoundingRect(rect, RectAt(point).Inflated(pen_width(), pen_width()));
  }
  SetObjectRect(rect);
}

void CDragArrow::EditProperties(Point /*at*/) {
  const auto style = AskUser([&](ReportDialogs& dialogs) {
    return dialogs.EditArrow({color(), size_});
  });
  if (!style) return;
  set_color(style->color);
  size_ = style->size;
  template_ = HeadTemplate(size_);
  // The base version starts again from the handles, so the rectangle can also shrink after a
  // smaller size is chosen.
  SyncRect();
}

void CDragArrow::Draw(Surface& surface) {
  CDragLine::Draw(surface);
  surface.DrawPolygon(ComputeHead(), {color()}, Pen{});
}

void CDragArrow::Serialize(Archive& archive) {
  CDragLine::Serialize(archive);
  const int version = archive.Version(2, 1);
  // What is read into this local is dropped, because the angle follows from the end points.
  double angle = Angle();
  archive.Double(angle);
  for (Point& point : template_) SerializeBounded(archive, point);
  for (const Point point : ComputeHead()) SerializeDerived(archive, point);
  // Version 1 has no size, so the present one stays when such a file is read.
  if (version >= 2) archive.Int32(size_);
  size_ = std::clamp(size_, ArrowStyle::kSmallestSize, ArrowStyle::kLargestSize);
}

}  // namespace dravex
