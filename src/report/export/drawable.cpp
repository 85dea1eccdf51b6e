/*
 * Makes pictures of an item by running its DrawForOutput on a surface that records a metafile or
 * renders a bitmap, both framed by the normalized ItemRect. Copying hands over what RenderFormats
 * returns, while saving encodes one picture and writes it.
 */
#include "report/export/drawable.h"

#include "platform/host/status.h"

namespace dravex {

ClipboardContents CDrawable::RenderFormats(const Display& display) {
  return {.bitmap = RenderBitmap(display), .metafile = RenderMetafile(display)};
}

std::optional<Metafile> CDrawable::RenderMetafile(const TextMeasurer& measurer) {
  const Rect frame = ItemRect().Normalized();
  if (frame.IsEmpty()) return std::nullopt;
  return RecordMetafile(frame, measurer, [this](Surface& surface) { DrawForOutput(surface); });
}

std::optional<Bitmap> CDrawable::RenderBitmap(const Display& display) {
  return display.Render(ItemRect().Normalized(),
                        [this](Surface& surface) { DrawForOutput(surface); });
}

void CDrawable::CopyToClipboard(Clipboard& clipboard, const Display& display) {
  const WaitCursor wait;
  clipboard.Set(RenderFormats(display));
}

bool CDrawable::SaveGraphicFile(const Path& path, GraphicFileType type, const Display& display) {
  const WaitCursor wait;
  // Stays empty if there is no picture or the type is none of those below. The function then
  // returns before ReplaceFile, so an existing file is not touched.
  Bytes file;
  if (type == GraphicFileType::kBitmap) {
    if (const auto bitmap = RenderBitmap(display)) file = WriteBitmapFile(*bitmap);
  } else if (type == GraphicFileType::kMetafile || type == GraphicFileType::kDefault) {
    if (const auto metafile = RenderMetafile(display)) file = WriteMetafileFile(*metafile);
  }
  if (file.empty()) return false;
  ReplaceFile(path, file);
  return true;
}

}  // namespace dravex
