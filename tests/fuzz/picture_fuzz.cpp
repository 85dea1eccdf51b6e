// Metafiles and bitmaps, pasted from the clipboard or read from reports and graphic files.

#include "fuzz/fuzz_rig.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/metafile.h"
#include "support/recording_surface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dravex;
  const ByteView bytes = InputBytes(data, size);
  RecordingSurface surface;
  const Rect target{0, 0, 4000, 3000};
  PlayMetafile(bytes, target, surface);
  if (const std::optional<Metafile> metafile = ReadMetafileFile(bytes)) {
    PlayMetafile(metafile->bits, target, surface);
  }
  ReadDib(bytes);
  ReadBitmapFile(bytes);
  return 0;
}
