#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QTimer>

#include "app/embedding/dravex_srvr_item.h"
#include "app/ui/embedding/in_place_frame.h"

namespace dravex {

class CMainFrame;
class Display;
class SessionBus;

// A report inside another program's document, as the interface "Dravex.Embedding" of the
// document's object: the container loads and saves the report's bytes, asks for its extent and a
// picture of the page, hears of changes, and has the report edited in place in its own window,
// where the user may give it another place.
//
// The report lives as long as the container holds it: once the first program that called leaves
// the bus, `end_program` runs.
class EmbeddingAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "Dravex.Embedding")

 public:
  // `object` is the document's object on the bus; it and `bus` must outlive this.
  EmbeddingAdaptor(QObject& object, SessionBus& bus, CMainFrame& frame, const Display& display,
                   std::function<void()> end_program);
  ~EmbeddingAdaptor() override;

 public Q_SLOTS:
  // The last argument is the call itself, which the bus hands in.
  bool Load(const QByteArray& report, const QDBusMessage& call);
  QByteArray Save();
  // In hundredths of a millimetre: the width, and the height through the second argument.
  int GetExtent(int& height);
  // A placeable metafile of the whole page.
  QByteArray GetPicture();
  // In the X11 window `window`, or for 0 in a window of our own.
  bool Activate(qulonglong window, const QDBusMessage& call);
  // The report's place in the container's window, in the pixels of that window.
  void SetItemRect(int x, int y, int width, int height);
  void Deactivate();

 Q_SIGNALS:
  void Changed();
  // The user dragged the border of the report edited in place: the place it asks for, as
  // SetItemRect gives it. The container answers with SetItemRect.
  void ItemRectChanged(int x, int y, int width, int height);

 private:
  void WatchContainer(const QDBusMessage& call);

  SessionBus& bus_;
  std::function<void()> end_program_;
  bool watching_ = false;
  CMainFrame& frame_;
  const Display& display_;
  CDravexSrvrItem item_;
  QTimer check_;
  std::unique_ptr<CInPlaceFrame> in_place_;
};

}  // namespace dravex
