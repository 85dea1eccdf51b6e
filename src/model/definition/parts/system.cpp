/*
 * Stores one fit setting, its index first and then its value.
 */
#include "model/definition/parts/system.h"

namespace dravex {
namespace {

const ClassRegistration<CSystem> kRegistration("CSystem");

}  // namespace

void CSystem::Serialize(Archive& archive) {
  archive.Version(1);
  archive.Int32(index_);
  archive.Double(value_);
}

}  // namespace dravex
