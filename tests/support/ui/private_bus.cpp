/*
 * Runs a dbus-daemon for one test, set up from a configuration in a temporary folder. The
 * constructor returns only once the daemon has printed its address, which Connect and ApplyTo then
 * hand on.
 */
#include "support/ui/private_bus.h"

#include <stdexcept>

#include <QDir>
#include <QFile>

namespace dravex {

PrivateBus::PrivateBus() {
  QDir(folder_.path()).mkdir("services");
  QFile config(folder_.filePath("bus.conf"));
  if (!config.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the bus set-up");
  config.write(
      QString(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <servicedir>%2</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
          .arg(folder_.path(), services())
          .toUtf8());
  config.close();

  daemon_.setStandardErrorFile(QProcess::nullDevice());
  daemon_.start("dbus-daemon", {"--nofork", "--nopidfile", "--print-address=1",
                                "--config-file=" + config.fileName()});
  // Waits for a whole line, as the address may come in pieces. It gives up when 10 seconds bring
  // no output or the daemon ends.
  while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10'000)) {
  }
  address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  if (address_.isEmpty()) throw std::runtime_error("dbus-daemon did not start");
}

PrivateBus::~PrivateBus() {
  daemon_.terminate();
  daemon_.waitForFinished(5'000);
}

QDBusConnection PrivateBus::Connect() {
  // Qt returns the existing connection for a name already in use, so the counter keeps each name
  // new.
  return QDBusConnection::connectToBus(
      address_, QString("private bus %1 connection %2").arg(address_).arg(++connections_));
}

void PrivateBus::Disconnect(QDBusConnection& connection) {
  const QString name = connection.name();
  // Qt closes a connection only when no copy refers to it, so the caller's is replaced first.
  connection = QDBusConnection(QString());
  QDBusConnection::disconnectFromBus(name);
}

void PrivateBus::ApplyTo(QProcess& process) const {
  QProcessEnvironment environment = process.processEnvironment();
  // An empty environment means that the child inherits ours. Inserting just the address would
  // leave it without PATH and the rest.
  if (environment.isEmpty()) environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DBUS_SESSION_BUS_ADDRESS", address_);
  process.setProcessEnvironment(environment);
}

}  // namespace dravex
