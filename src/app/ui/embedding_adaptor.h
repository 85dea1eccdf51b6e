#pragma once

#include <memory>

#include <QByteArray>
#include <QDBusAbstractAdaptor>
#include <QTimer>

#include "app/embedding/dravex_srvr_item.h"
#include "app/ui/in_place_frame.h"

namespace dravex {

class CMainFrame;
class Display;

// A report inside another program's document, as the interface "Dravex.Embedding" of the
// document's object: the container loads and saves the report's bytes, asks for its extent and a
// picture of the page, hears of changes, and has the report edited in place in its own window.
class EmbeddingAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "Dravex.Embedding")

 public:
  // `object` is the document's object on the bus, and must outlive this.
  EmbeddingAdaptor(QObject& object, CMainFrame& frame, const Display& display);
  ~EmbeddingAdaptor() override;

 public Q_SLOTS:
  bool Load(const QByteArray& report);
  QByteArray Save();
  // In hundredths of a millimetre: the width, and the height through the second argument.
  int GetExtent(int& height);
  // A placeable metafile of the whole page.
  QByteArray GetPicture();
  // In the X11 window `window`, or for 0 in a window of our own.
  bool Activate(qulonglong window);
  // The report's place in the container's window, in its pixels.
  void SetItemRect(int x, int y, int width, int height);
  void Deactivate();

 Q_SIGNALS:
  void Changed();

 private:
  CMainFrame& frame_;
  const Display& display_;
  CDravexSrvrItem item_;
  QTimer check_;
  std::unique_ptr<CInPlaceFrame> in_place_;
};

}  // namespace dravex
