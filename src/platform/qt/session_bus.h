#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QString>

class QDBusServiceWatcher;
class QObject;

namespace dravex {

// The program's place on the user's session bus, through which that user's other programs drive it.
// The bus admits its user alone, so whoever calls is that user.
class SessionBus {
 public:
  // The user's bus, or another one given by address (tests keep a bus of their own).
  SessionBus();
  explicit SessionBus(QDBusConnection connection);
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;
  ~SessionBus();

  bool IsConnected() const { return connection_.isConnected(); }
  // Why there is no connection, for the user.
  std::string ErrorText() const;
  QDBusConnection& connection() { return connection_; }
  // Our own unique name, ":1.42".
  QString UniqueName() const { return connection_.baseService(); }

  // Whether the name is now ours. A name that another program owns stays with it.
  bool OwnName(const QString& name);
  // Serves the slots of `object`, whose class names its interface in Q_CLASSINFO("D-Bus
  // Interface", ...), and the interfaces of its QDBusAbstractAdaptor children. The object must
  // outlive this, or leave through Withdraw.
  bool ExportObject(const QString& path, QObject& object);
  void Withdraw(const QString& path);

  // Calls `left` once, from the event loop, when `peer` (a unique name) has left the bus; at once
  // when it is gone already.
  void WatchPeer(const QString& peer, std::function<void()> left);

 private:
  void OnPeerLeft(const QString& peer);

  QDBusConnection connection_;
  std::unique_ptr<QDBusServiceWatcher> watcher_;
  std::multimap<QString, std::function<void()>> on_leaving_;
};

}  // namespace dravex
