/*
 * Maps type names without their "C" to class numbers; an unregistered name gets its CRC-16.
 */
#include "objectmodel/tree/tree_class.h"

#include <map>

namespace dravex {
namespace {

std::map<std::string_view, int>& IdsByTypeName() {
  // Built on first use, so registrations during static initialization find it ready.
  static std::map<std::string_view, int> ids;
  return ids;
}

}  // namespace

void RegisterTreeClass(const TreeClassInfo& info) {
  IdsByTypeName()[info.name.substr(1)] = info.id;
}

int ClassIdFromName(std::string_view type_name) {
  const auto found = IdsByTypeName().find(type_name);
  return found == IdsByTypeName().end() ? Crc16OfString(type_name) : found->second;
}

}  // namespace dravex
