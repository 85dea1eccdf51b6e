/*
 * Answers a container's D-Bus calls by passing the report's bytes, extent and picture through an
 * embedded item, and by putting the report view into an in-place frame on request. A timer polls
 * the item for changes, and the item's callback turns what it finds into the Changed signal. Load
 * and Activate also start the watch on the calling program, whose departure ends this one.
 */
#include "app/ui/embedding/embedding_adaptor.h"

#include <chrono>
#include <utility>

#include <QDBusMessage>

#include "app/ui/window/main_frame.h"
#include "platform/drawing/display.h"
#include "platform/qt/session_bus.h"

namespace dravex {
namespace {

constexpr std::chrono::milliseconds kCheckInterval{300};

QByteArray ToQt(const Bytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

}  // namespace

EmbeddingAdaptor::EmbeddingAdaptor(QObject& object, SessionBus& bus, CMainFrame& frame,
                                   const Display& display, std::function<void()> end_program)
    : QDBusAbstractAdaptor(&object),
      bus_(bus),
      end_program_(std::move(end_program)),
      frame_(frame),
      display_(display),
      item_(frame.report_view().view().document(), [this] { Q_EMIT Changed(); }) {
  connect(&check_, &QTimer::timeout, this, [this] { item_.CheckForChanges(); });
  check_.start(kCheckInterval);
}

EmbeddingAdaptor::~EmbeddingAdaptor() = default;

void EmbeddingAdaptor::WatchContainer(const QDBusMessage& call) {
  // The exchange lets only the first call through, so a second program that calls and then leaves
  // the bus does not end this one.
  if (std::exchange(watching_, true)) return;
  bus_.WatchPeer(call.service(), [this] { end_program_(); });
}

bool EmbeddingAdaptor::Load(const QByteArray& report, const QDBusMessage& call) {
  WatchContainer(call);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(report.constData());
  return item_.Load(ByteView(bytes, static_cast<std::size_t>(report.size())));
}

QByteArray EmbeddingAdaptor::Save() { return ToQt(item_.Save()); }

int EmbeddingAdaptor::GetExtent(int& height) {
  const Size extent =
      CDravexSrvrItem::GetExtent(display_.PixelsPerInch(), display_.PixelsPerInch());
  height = extent.height;
  return extent.width;
}

QByteArray EmbeddingAdaptor::GetPicture() { return ToQt(item_.DrawPage(display_)); }

bool EmbeddingAdaptor::Activate(qulonglong window, const QDBusMessage& call) {
  WatchContainer(call);
  if (!in_place_) {
    in_place_ = std::make_unique<CInPlaceFrame>(frame_, [this](const QRect& place) {
      Q_EMIT ItemRectChanged(place.x(), place.y(), place.width(), place.height());
    });
  }
  // On failure the new frame must go at once: its constructor has already borrowed the report
  // view, and only its destructor gives that back to the main window.
  if (in_place_->Activate(static_cast<WId>(window))) return true;
  in_place_.reset();
  return false;
}

void EmbeddingAdaptor::SetItemRect(int x, int y, int width, int height) {
  if (in_place_) in_place_->SetItemRect(QRect(x, y, width, height));
}

// Destroying the frame returns the report view to the main window; without a frame this does
// nothing.
void EmbeddingAdaptor::Deactivate() { in_place_.reset(); }

}  // namespace dravex
