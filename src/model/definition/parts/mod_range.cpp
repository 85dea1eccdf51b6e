/*
 * Keeps a window of channels and its marker, limiting the position both when built and when read.
 */
#include "model/definition/parts/mod_range.h"

#include <algorithm>
#include <any>
#include <utility>

#include "model/definition/parts/mod_data.h"

namespace dravex {
namespace {

const ClassRegistration<CModRange> kRegistration("CModRange");

}  // namespace

CModRange::CModRange(const RangeFields& fields, std::unique_ptr<RangeMarker> marker)
    : RangeFields(fields), marker_(std::move(marker)) {
  LimitPosition();
}

void CModRange::Serialize(Archive& archive) {
  archive.Version(1);
  archive.Int32(id);
  archive.Flag(used);
  archive.Text(name);
  archive.Int32(x_pos);
  archive.Int32(y_pos);
  archive.Int32(size);
  archive.Enum(type_of_estimate);
  archive.UInt32(color);
  if (archive.IsReading()) {
    LimitPosition();
    // The context holds a pointer, so the cast yields a pointer to it, or null when the context
    // holds another type. The present marker then stays.
    auto* const* factory = std::any_cast<RangeMarkerFactory*>(&archive.context());
    if (factory && *factory) marker_ = (*factory)->CreateMarker();
  }
  // The marker must exist by now, because it reads its own data, which follows the range's fields.
  if (marker_) marker_->Serialize(archive);
}

void CModRange::LimitPosition() {
  for (int* value : {&x_pos, &y_pos, &size}) {
    *value = std::clamp(*value, -kMaxModelChannel, kMaxModelChannel);
  }
}

}  // namespace dravex
