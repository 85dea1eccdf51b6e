#include "report/geometry/point_f.h"

namespace dravex {
namespace {

const ClassRegistration<CPointF> kRegistration("CPointF");

}  // namespace

void CPointF::Copy(const CPointF& point) {
  x_ = point.x_;
  y_ = point.y_;
}

// Version 0, although the class record says 1: that is what files hold.
void CPointF::Serialize(Archive& archive) {
  archive.Version(0);
  archive.Int32(x_);
  archive.Int32(y_);
}

}  // namespace dravex
