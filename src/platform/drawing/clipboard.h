#pragma once

#include <optional>
#include <string>

#include "platform/drawing/bitmap.h"
#include "platform/drawing/metafile.h"

namespace dravex {

enum class ClipboardFormat { kText = 1, kBitmap = 2, kMetafile = 3 };

// One thing in each of the formats that it is offered in.
struct ClipboardContents {
  std::optional<std::string> text;
  std::optional<Bitmap> bitmap;
  std::optional<Metafile> metafile;
};

// The desktop's clipboard. Text has CR LF line ends on this side of it.
class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // Replaces all that the clipboard holds.
  virtual void Set(const ClipboardContents& contents) = 0;

  virtual bool Has(ClipboardFormat format) const = 0;
  // Nothing when the format is absent or its data are damaged.
  virtual std::optional<std::string> GetText() const = 0;
  virtual std::optional<Bitmap> GetBitmap() const = 0;
  virtual std::optional<Metafile> GetMetafile() const = 0;
};

}  // namespace dravex
