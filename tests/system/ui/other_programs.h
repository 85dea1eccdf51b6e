/*
 * Gives tests the paths of their helper programs and readies a QProcess to run in a ProgramWorld.
 * PrepareProcess must be called before the process starts.
 */
#pragma once

#include <QProcess>
#include <QString>

#include "system/ui/running_program.h"

namespace dravex {

inline QString StandInCompanionPath() { return DRAVEX_STAND_IN_COMPANION; }
inline QString TestContainerPath() { return DRAVEX_TEST_CONTAINER; }

inline QString ToQt(const Path& path) { return QString::fromStdString(path.native()); }

// Has `process` run in `world`, on the run's display.
inline void PrepareProcess(QProcess& process, const ProgramWorld& world) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // An inherited "offscreen" would keep the program's windows off the display.
  environment.remove("QT_QPA_PLATFORM");
  const QString home = world.home.path();
  environment.insert("HOME", home);
  environment.insert("XDG_CONFIG_HOME", home + "/config");
  environment.insert("XDG_DATA_HOME", home + "/data");
  environment.insert("XDG_CACHE_HOME", home + "/cache");
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(home);
  // Comes after setProcessEnvironment, which replaces any environment set earlier.
  world.bus.ApplyTo(process);
}

}  // namespace dravex
