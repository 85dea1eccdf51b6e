/*
 * Exchanges text, bitmaps and metafiles with the system clipboard through Qt. Set gathers all the
 * given contents into one QMimeData and hands it over; Has and the getters look at what the
 * clipboard offers at the time of the call. Text is put out with bare line feeds and comes back
 * with CR LF.
 */
#include "platform/qt/qt_clipboard.h"

#include <memory>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/qt/convert.h"
#include "platform/qt/qt_display.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr const char* kPngType = "image/png";
constexpr const char* kBitmapType = "image/bmp";
constexpr const char* kMetafileType = "image/x-wmf";

// Qt may have nothing to offer and return null; the empty object spares callers that test. The
// reference should not be kept, since the clipboard's data can change.
const QMimeData& Offered() {
  static const QMimeData kNothing;
  const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
  return offered ? *offered : kNothing;
}

Bytes OfferedBytes(const char* type) {
  const QByteArray data = Offered().data(type);
  return {data.begin(), data.end()};
}

QByteArray ToQByteArray(const Bytes& bytes) { return {AsChars(bytes).data(), std::ssize(bytes)}; }

QByteArray ToPng(const Bitmap& bitmap) {
  QBuffer png;
  ViewAsQImage(bitmap).save(&png, "PNG");
  return png.data();
}

std::string WithLineFeeds(std::string_view text) {
  // The pairs go first, or CR LF would end as two line feeds. "a\r\nb\rc" becomes "a\nb\nc".
  return ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\r", "\n");
}

}  // namespace

void QtClipboard::Set(const ClipboardContents& contents) {
  auto offer = std::make_unique<QMimeData>();
  if (contents.text) offer->setText(ToQt(WithLineFeeds(*contents.text)));
  if (contents.metafile) {
    offer->setData(kMetafileType, ToQByteArray(WritePlaceableMetafile(*contents.metafile)));
  }
  if (contents.bitmap) {
    offer->setData(kPngType, ToPng(*contents.bitmap));
    offer->setData(kBitmapType, ToQByteArray(WriteBitmapFile(*contents.bitmap)));
  }
  // The clipboard takes ownership and drops what it held before, so all formats must travel in one
  // object.
  QGuiApplication::clipboard()->setMimeData(offer.release());
}

bool QtClipboard::Has(ClipboardFormat format) const {
  const QMimeData& offered = Offered();
  switch (format) {
    case ClipboardFormat::kText:
      return offered.hasText();
    case ClipboardFormat::kBitmap:
      return offered.hasFormat(kPngType) || offered.hasFormat(kBitmapType) || offered.hasImage();
    case ClipboardFormat::kMetafile:
      return offered.hasFormat(kMetafileType);
  }
  return false;
}

std::optional<std::string> QtClipboard::GetText() const {
  if (!Has(ClipboardFormat::kText)) return std::nullopt;
  // Line ends are made uniform first; otherwise an existing CR LF would turn into CR CR LF.
  return ReplaceAll(WithLineFeeds(FromQt(Offered().text())), "\n", "\r\n");
}

std::optional<Bitmap> QtClipboard::GetBitmap() const {
  // Tried in turn: PNG, BMP, then any image that Qt itself can supply. Has checks just the type
  // names, so this can still return nothing after Has said yes.
  if (auto bitmap = ToBitmap(QImage::fromData(Offered().data(kPngType), "PNG"))) return bitmap;
  if (auto bitmap = ReadBitmapFile(OfferedBytes(kBitmapType))) return bitmap;
  return ToBitmap(Offered().imageData().value<QImage>());
}

std::optional<Metafile> QtClipboard::GetMetafile() const {
  return ReadMetafileFile(OfferedBytes(kMetafileType));
}

}  // namespace dravex
