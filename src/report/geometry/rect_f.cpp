#include "report/geometry/rect_f.h"

namespace dravex {
namespace {

const ClassRegistration<CRectF> kRegistration("CRectF");

}  // namespace

// The horizontal edges come first, unlike the rectangles of report objects.
void CRectF::Serialize(Archive& archive) {
  archive.Version(0);
  archive.Int32(left_);
  archive.Int32(right_);
  archive.Int32(top_);
  archive.Int32(bottom_);
}

}  // namespace dravex
