#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace dravex {

// A session bus of the test's own, so that tests that run side by side cannot take each other's
// names. Programs that it activates are looked for in `services()`.
class PrivateBus {
 public:
  PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;
  ~PrivateBus();

  const QString& address() const { return address_; }
  QString services() const { return folder_.filePath("services"); }
  // A new connection each time; it ends with the bus, or with Disconnect.
  QDBusConnection Connect();
  // Leaves the bus. No other copy of `connection` may be left.
  static void Disconnect(QDBusConnection& connection);
  // For a child process, which then uses this bus as its session bus.
  void ApplyTo(QProcess& process) const;

 private:
  QTemporaryDir folder_;
  QProcess daemon_;
  QString address_;
  int connections_ = 0;
};

}  // namespace dravex
