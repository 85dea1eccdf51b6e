#pragma once

#include <optional>

#include "platform/drawing/clipboard.h"
#include "platform/drawing/display.h"
#include "platform/drawing/surface.h"
#include "platform/storage/files.h"

namespace dravex {

enum class GraphicFileType { kDefault = -1, kBitmap = 2, kMetafile = 3 };

// Something that is drawn on the page and can be copied or saved as a picture: a report object, or
// the whole page.
//
// It always draws in page units. The surface does all scaling, so that rendering a picture leaves
// the item as it was.
class CDrawable {
 public:
  virtual ~CDrawable() = default;

  virtual void Draw(Surface& surface) = 0;
  // Draws all that belongs in a picture of the item, such as its children.
  virtual void DrawForOutput(Surface& surface) { Draw(surface); }
  // The part of the page that a picture of the item shows.
  virtual Rect ItemRect() const = 0;
  // What copying the item offers: a metafile and a bitmap, unless it has formats of its own.
  virtual ClipboardContents RenderFormats(const Display& display);

  // Nothing for an item without extent.
  std::optional<Metafile> RenderMetafile(const TextMeasurer& measurer);
  std::optional<Bitmap> RenderBitmap(const Display& display);

  void CopyToClipboard(Clipboard& clipboard, const Display& display);
  // The default type is the metafile. False when there is nothing to draw; a file that cannot be
  // written throws FileError. On failure an existing file stays whole, and it is the caller who
  // tells the user.
  [[nodiscard]] bool SaveGraphicFile(const Path& path, GraphicFileType type,
                                     const Display& display);
};

}  // namespace dravex
