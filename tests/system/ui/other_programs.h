#pragma once

#include <chrono>
#include <functional>
#include <string>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "support/test_host.h"
#include "support/ui/private_bus.h"

namespace dravex {

inline QString ProgramPath() { return DRAVEX_PROGRAM; }
inline QString StandInCompanionPath() { return DRAVEX_STAND_IN_COMPANION; }
inline QString TestContainerPath() { return DRAVEX_TEST_CONTAINER; }

inline QString ToQt(const Path& path) { return QString::fromStdString(path.native()); }

// Has `process` run on `bus`, on the run's display, in the folders of a user of its own.
inline void PrepareProcess(QProcess& process, const PrivateBus& bus, const Path& home) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("QT_QPA_PLATFORM");
  environment.insert("HOME", ToQt(home));
  environment.insert("XDG_CONFIG_HOME", ToQt(home / "config"));
  environment.insert("XDG_DATA_HOME", ToQt(home / "data"));
  environment.insert("XDG_CACHE_HOME", ToQt(home / "cache"));
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(ToQt(home));
  bus.ApplyTo(process);
}

// Serves events until `done` holds, or the time is up. Returns `done()`.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds time = std::chrono::seconds(30)) {
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    if (waited.elapsed() > time.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  return true;
}

}  // namespace dravex
