#include "platform/qt/session_bus.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QTimer>

#include "platform/qt/convert.h"

namespace dravex {

SessionBus::SessionBus() : SessionBus(QDBusConnection::sessionBus()) {}

namespace {

// Qt knows a type by its name only once it has been asked for; until then it serves no method that
// takes an object path (RegisterTrivane2, among others) and says so on standard error.
QDBusConnection KnowingObjectPaths(QDBusConnection connection) {
  qRegisterMetaType<QDBusObjectPath>();
  return connection;
}

}  // namespace

SessionBus::SessionBus(QDBusConnection connection)
    : connection_(KnowingObjectPaths(std::move(connection))),
      watcher_(std::make_unique<QDBusServiceWatcher>(QString(), connection_,
                                                     QDBusServiceWatcher::WatchForUnregistration)) {
  QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceUnregistered, watcher_.get(),
                   [this](const QString& peer) { OnPeerLeft(peer); });
}

SessionBus::~SessionBus() = default;

std::string SessionBus::ErrorText() const {
  const QDBusError error = connection_.lastError();
  return error.isValid() ? FromQt(error.message()) : std::string("no session bus");
}

bool SessionBus::OwnName(const QString& name) {
  if (!IsConnected()) return false;
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
      connection_.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                               QDBusConnectionInterface::DontAllowReplacement);
  return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

bool SessionBus::ExportObject(const QString& path, QObject& object) {
  return IsConnected() && connection_.registerObject(path, &object,
                                                     QDBusConnection::ExportAllSlots |
                                                         QDBusConnection::ExportAllSignals |
                                                         QDBusConnection::ExportAdaptors);
}

void SessionBus::Withdraw(const QString& path) {
  if (IsConnected()) connection_.unregisterObject(path);
}

void SessionBus::WatchPeer(const QString& peer, std::function<void()> left) {
  on_leaving_.emplace(peer, std::move(left));
  watcher_->addWatchedService(peer);
  // It may have left before the watch began, and a unique name never comes back.
  if (!connection_.interface()->isServiceRegistered(peer).value()) {
    QTimer::singleShot(0, watcher_.get(), [this, peer] { OnPeerLeft(peer); });
  }
}

void SessionBus::OnPeerLeft(const QString& peer) {
  watcher_->removeWatchedService(peer);
  const auto [first, last] = on_leaving_.equal_range(peer);
  std::vector<std::function<void()>> calls;
  for (auto it = first; it != last; ++it) calls.push_back(std::move(it->second));
  on_leaving_.erase(first, last);
  // A call may watch again, or destroy what it was watching for.
  for (const std::function<void()>& call : calls) call();
}

}  // namespace dravex
