/*
 * Shows pasted pictures inside a resizable rectangle. The constructors place the object first and
 * then fit its size to the picture, while replacing the picture later leaves the rectangle alone.
 * A bitmap is kept both decoded for drawing and as bytes for storing, and a metafile just as its
 * bits. Loading rejects bytes that do not form a picture, but accepts an object without any.
 */
#include "report/objects/shapes/drag_picture.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace dravex {
namespace {

const ClassRegistration<CDragBitmap> kBitmapRegistration("CDragBitmap");
const ClassRegistration<CDragMetafile> kMetafileRegistration("CDragMetafile");

// Gives the object this size, cut back to the page. An edge that the object starts beyond does not
// count, since cutting there would turn the rectangle inside out.
void ResizeWithinPage(CDrag& object, std::int64_t width, std::int64_t height) {
  const Rect& page = object.page();
  Rect rect = object.GetRect();
  // The sum is taken in 64 bits and then bounded, so a huge picture cannot overflow the
  // coordinate.
  rect.right = BoundedCoordinate(rect.left + width);
  rect.bottom = BoundedCoordinate(rect.top + height);
  // With left 200, width 5000 and a page ending at 4000, the right edge becomes 4000. With left
  // 4100 it stays uncut at 9100.
  if (rect.left < page.right) rect.right = std::min(rect.right, page.right);
  if (rect.top < page.bottom) rect.bottom = std::min(rect.bottom, page.bottom);
  object.SetRect(rect);
}

}  // namespace

CDragBitmap::CDragBitmap(ReportWindow* owner, Bitmap bitmap, const Rect& rect, const Rect& page,
                         int sub_id)
    : CDragRect(owner, rect, page, sub_id) {
  // Must come before the next line, which moves the bitmap away.
  SizeFromDIB(bitmap.size());
  SetBitmap(std::move(bitmap));
}

void CDragBitmap::SetBitmap(Bitmap bitmap) {
  // The bytes and the size are taken before the move, and they change together with the picture so
  // that Serialize stores what is shown.
  dib_ = WriteDib(bitmap);
  dib_size_ = bitmap.size();
  bitmap_ = std::move(bitmap);
}

void CDragBitmap::SizeFromDIB(Size pixels) {
  // An object without a window has no display to ask.
  const int resolution =
      GetOwner() ? GetOwner()->GetDisplay().PixelsPerInch() : kDefaultPixelsPerInch;
  const std::int64_t units_per_pixel = kUnitsPerInch / resolution;
  ResizeWithinPage(*this, units_per_pixel * pixels.width, units_per_pixel * pixels.height);
}

void CDragBitmap::DrawContent(Surface& surface) {
  if (bitmap_ && !IsTracking()) surface.DrawBitmap(GetRect(), *bitmap_);
}

void CDragBitmap::Serialize(Archive& archive) {
  CDragRect::Serialize(archive);
  archive.Version(1);
  // When writing, the count is the present size and the resize changes nothing; when reading, it
  // makes room for the bytes that Raw fills in.
  dib_.resize(archive.Count32(dib_.size(), 1));
  archive.Int32(dib_size_.width);
  archive.Int32(dib_size_.height);
  archive.Raw(dib_);
  if (!archive.IsReading()) return;
  bitmap_ = ReadDib(dib_);
  // No bytes means no picture, which is valid. Bytes that cannot be decoded are an error.
  archive.Require(bitmap_ || dib_.empty());
}

CDragMetafile::CDragMetafile(ReportWindow* owner, Metafile metafile, const Rect& rect,
                             const Rect& page, int sub_id)
    : CDragRect(owner, rect, page, sub_id) {
  // If the picture is refused, the object keeps the whole rectangle it was given.
  if (SetMetafile(std::move(metafile))) SizeFromExtent();
}

bool CDragMetafile::SetMetafile(Metafile metafile) {
  if (!IsValidMetafile(metafile.bits)) return false;
  metafile_ = std::move(metafile);
  return true;
}

void CDragMetafile::SizeFromExtent() {
  // Without positive extents there are no proportions to take, and the division below could be by
  // zero.
  if (metafile_.x_extent <= 0 || metafile_.y_extent <= 0) return;
  const std::int64_t height = GetRect().Height();
  // Multiplying first keeps the proportions exact up to the final rounding: a height of 1000 with
  // extents 300 by 200 gives a width of 1500.
  ResizeWithinPage(*this, height * metafile_.x_extent / metafile_.y_extent, height);
}

void CDragMetafile::DrawContent(Surface& surface) {
  if (metafile_.bits.empty() || IsTracking()) return;
  // On a metafile surface a plain rectangle stands in for the picture, whose records are not
  // played into it.
  if (surface.IsMetafile()) {
    surface.DrawRectangle(GetRect(), Brush{}, Pen{});
  } else {
    PlayMetafile(metafile_.bits, GetRect(), surface);
  }
}

void CDragMetafile::Serialize(Archive& archive) {
  CDragRect::Serialize(archive);
  const int version = archive.Version(3, 1);
  archive.Int32(metafile_.x_extent);
  archive.Int32(metafile_.y_extent);
  // Older versions lack these fields, so reading them regardless would shift everything that
  // follows.
  if (version >= 2) {
    archive.ReservedInt32();
    archive.ReservedInt32();
  }
  if (version >= 3) archive.Int32(metafile_.mapping_mode);

  // The bits carry a version number of their own, apart from the one above.
  archive.Version(1);
  Bytes& bits = metafile_.bits;
  bits.resize(archive.Count32(bits.size(), 1));
  archive.Raw(bits);
  archive.Require(bits.empty() || IsValidMetafile(bits));
}

}  // namespace dravex
