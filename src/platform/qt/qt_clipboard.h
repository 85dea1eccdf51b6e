#pragma once

#include "platform/drawing/clipboard.h"

namespace dravex {

// Offers text as text/plain, a bitmap as image/png and image/bmp, and a metafile as image/x-wmf.
class QtClipboard final : public Clipboard {
 public:
  void Set(const ClipboardContents& contents) override;
  bool Has(ClipboardFormat format) const override;
  std::optional<std::string> GetText() const override;
  std::optional<Bitmap> GetBitmap() const override;
  std::optional<Metafile> GetMetafile() const override;
};

}  // namespace dravex
