/*
 * Rejects tissue names that are blank or contain brackets, and finds the current tissue in a
 * table.
 */
#include "analysis/assessment/s_cut_offs.h"

#include "platform/text/text.h"

namespace dravex {

bool CSCutOffs::IsValidTissueName(std::string_view name) {
  return !Trim(name).empty() && name.find_first_of("[]") == std::string_view::npos;
}

const CSCutOffs* CutOffTable::Current() const {
  const CSCutOffs* current = nullptr;
  for (const CSCutOffs& entry : tissues) {
    // The search runs on, so a later duplicate wins.
    if (EqualsNoCase(entry.tissue, current_tissue)) current = &entry;
  }
  return current;
}

}  // namespace dravex
