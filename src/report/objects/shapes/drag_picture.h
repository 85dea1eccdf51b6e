#pragma once

#include <optional>

#include "report/objects/drag_rect.h"

namespace dravex {

// A pasted bitmap, stretched over its rectangle. While it is dragged only its frame follows.
class CDragBitmap final : public CDragRect {
 public:
  CDragBitmap() = default;
  // Takes the top-left corner from `rect` and the size from the picture.
  CDragBitmap(ReportWindow* owner, Bitmap bitmap, const Rect& rect, const Rect& page, int sub_id);

  const std::optional<Bitmap>& bitmap() const { return bitmap_; }
  // The rectangle stays as it is.
  void SetBitmap(Bitmap bitmap);

  void Serialize(Archive& archive) override;

 private:
  void SizeFromDIB(Size pixels);
  void DrawContent(Surface& surface) override;

  std::optional<Bitmap> bitmap_;
  Bytes dib_;  // As it was read, so that saving a report again changes nothing.
  Size dib_size_;
};

// A pasted metafile, played into its rectangle. While it is dragged only its frame follows.
class CDragMetafile final : public CDragRect {
 public:
  CDragMetafile() = default;
  // Keeps the height of `rect` and takes the picture's proportions. A damaged picture leaves the
  // object without one.
  CDragMetafile(ReportWindow* owner, Metafile metafile, const Rect& rect, const Rect& page,
                int sub_id);

  // It has no bits when there is no picture.
  const Metafile& metafile() const { return metafile_; }
  // A damaged picture is refused, and the present one kept. The rectangle stays as it is.
  bool SetMetafile(Metafile metafile);

  void Serialize(Archive& archive) override;

 private:
  void SizeFromExtent();
  void DrawContent(Surface& surface) override;

  Metafile metafile_;
};

}  // namespace dravex
