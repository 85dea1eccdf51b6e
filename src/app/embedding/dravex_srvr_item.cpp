#include "app/embedding/dravex_srvr_item.h"

#include <cmath>
#include <utility>

#include "app/document/dravex_doc.h"
#include "platform/drawing/metafile.h"

namespace dravex {
namespace {

constexpr int kHundredthsOfMmPerInch = 2540;

// What the screen's pixels make of a length: first whole pixels, then the units of the container.
int ShownExtent(int length, int pixels_per_inch) {
  const long pixels = std::lround(static_cast<double>(length) * pixels_per_inch / kUnitsPerInch);
  return static_cast<int>(
      std::lround(static_cast<double>(pixels) * kHundredthsOfMmPerInch / pixels_per_inch));
}

}  // namespace

CDravexSrvrItem::CDravexSrvrItem(CDravexDoc& document, std::function<void()> on_changed)
    : document_(document), on_changed_(std::move(on_changed)) {
  document_.AddObserver(*this);
}

CDravexSrvrItem::~CDravexSrvrItem() { document_.RemoveObserver(*this); }

Bytes CDravexSrvrItem::Save() {
  Bytes bytes = document_.WriteReport();
  document_.SetModified(false);
  was_modified_ = false;
  return bytes;
}

bool CDravexSrvrItem::Load(ByteView bytes) {
  return !document_.command().IsBusy() && document_.ReadReport(bytes);
}

Size CDravexSrvrItem::GetExtent(int pixels_per_inch_x, int pixels_per_inch_y) {
  if (pixels_per_inch_x <= 0 || pixels_per_inch_y <= 0) return {};
  return {ShownExtent(kExtent.width, pixels_per_inch_x),
          ShownExtent(kExtent.height, pixels_per_inch_y)};
}

Bytes CDravexSrvrItem::DrawPage(const TextMeasurer& measurer) {
  const std::optional<Metafile> picture = document_.page().RenderMetafile(measurer);
  return picture ? WritePlaceableMetafile(*picture) : Bytes();
}

// Any redraw of a modified report may show a change.
void CDravexSrvrItem::OnViewsUpdated() {
  was_modified_ = document_.modified();
  if (was_modified_ && on_changed_) on_changed_();
}

// A drag changes the modified mark without redrawing every view.
void CDravexSrvrItem::CheckForChanges() {
  const bool was_modified = std::exchange(was_modified_, document_.modified());
  if (was_modified_ && !was_modified && on_changed_) on_changed_();
}

}  // namespace dravex
