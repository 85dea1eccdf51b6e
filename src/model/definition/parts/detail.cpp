/*
 * Stores one parameter of a component; reading and writing share one sequence of calls, so the
 * order of those lines is the file format.
 */
#include "model/definition/parts/detail.h"

namespace dravex {
namespace {

const ClassRegistration<CDetail> kRegistration("CDetail");

}  // namespace

void CDetail::Serialize(Archive& archive) {
  archive.Version(1);
  archive.Int32(id);
  archive.Text(name);
  archive.Enum(depend_code);
  archive.Int32(depend_component_id);
  archive.Int32(depend_detail_id);
  archive.Text(note);
  archive.Double(multiply);
  archive.Double(add);
  archive.Enum(estimate_source);
  archive.Double(estimated_value);
  archive.Double(final_value);
}

}  // namespace dravex
