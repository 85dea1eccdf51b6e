#include "report/geometry/line_f.h"

namespace dravex {
namespace {

const ClassRegistration<CLineF> kRegistration("CLineF");

}  // namespace

// The two points are stored in place, each with a version of its own.
void CLineF::Serialize(Archive& archive) {
  archive.Version(0);
  start_.Serialize(archive);
  end_.Serialize(archive);
}

}  // namespace dravex
