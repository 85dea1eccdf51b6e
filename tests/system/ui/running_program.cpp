/*
 * Runs the real program as a child process inside a ProgramWorld and talks to it over that world's
 * bus. The constructor builds the environment, starts the process and derives its bus name from
 * its process id; the calls then go to that name through the client connection. Failures to start,
 * to serve or to answer a blocking call are thrown as std::runtime_error.
 */
#include "system/ui/running_program.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QTest>

namespace dravex {

Path ProgramWorld::Folder(const std::string& name) const {
  const Path folder = Path(home.path().toStdString()) / name;
  // Does nothing for a folder that exists, so programs that share the world can ask for it again.
  std::filesystem::create_directories(folder);
  return folder;
}

RunningProgram::RunningProgram(ProgramWorld& world, const QStringList& arguments,
                               const QStringList& environment)
    : client_(world.bus.Connect()) {
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  const QString home = world.home.path();
  variables.insert("HOME", home);
  variables.insert("XDG_CONFIG_HOME", home + "/config");
  variables.insert("XDG_DATA_HOME", home + "/data");
  variables.insert("XDG_CACHE_HOME", home + "/cache");
  // Questions go to standard error with their preselected answers, so nothing waits for a user.
  variables.insert("QT_QPA_PLATFORM", "offscreen");
  variables.insert("DBUS_SESSION_BUS_ADDRESS", world.bus.address());
  // Inserted last, so the caller's variables override those above. Only the first "=" splits:
  // "A=b=c" sets A to "b=c".
  for (const QString& variable : environment) {
    variables.insert(variable.section('=', 0, 0), variable.section('=', 1));
  }
  process_.setProcessEnvironment(variables);
  process_.setStandardOutputFile(QProcess::nullDevice());
  process_.start(DRAVEX_PROGRAM, arguments);
  if (!process_.waitForStarted()) throw std::runtime_error("the program did not start");
  name_ = QString("Dravex.Document.p%1").arg(process_.processId());
  // From here on the caller has to find out for itself whether the program serves or has ended.
  if (!environment.isEmpty()) return;

  const bool serves = QTest::qWaitFor(
      [&] {
        // The end of the process also stops the wait, so a program that fails early is reported at
        // once and not after 30 seconds. That is why the state is looked at again below.
        return process_.state() != QProcess::Running ||
               client_.interface()->isServiceRegistered(name_).value();
      },
      30'000);
  if (!serves || process_.state() != QProcess::Running) {
    throw std::runtime_error("the program does not serve on the bus: " + ErrorOutput());
  }
}

RunningProgram::~RunningProgram() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  // The program gets five seconds to end by itself before it is killed; the second wait collects
  // the killed process.
  if (!process_.waitForFinished(5'000)) process_.kill();
  process_.waitForFinished(5'000);
}

int RunningProgram::WaitForExit(int milliseconds) {
  if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(milliseconds)) {
    return -1;
  }
  // A crash gives -1 too, just as running out of time does.
  return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

std::string RunningProgram::ErrorOutput() {
  // Reading empties the process's buffer, so the pieces are gathered and each call returns the
  // whole text.
  error_output_ += QString::fromUtf8(process_.readAllStandardError()).toStdString();
  return error_output_;
}

QDBusMessage RunningProgram::Call(QDBusConnection& connection, const QString& service,
                                  const QString& path, const QString& interface,
                                  const QString& method, const QVariantList& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
  call.setArguments(arguments);
  const QDBusMessage reply = connection.call(call, QDBus::Block, kCallTimeoutMs);
  if (reply.type() == QDBusMessage::ErrorMessage) {
    throw std::runtime_error((method + ": " + reply.errorMessage()).toStdString());
  }
  return reply;
}

QDBusPendingCall RunningProgram::CallLater(QDBusConnection& connection, const QString& service,
                                           const QString& path, const QString& interface,
                                           const QString& method, const QVariantList& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
  call.setArguments(arguments);
  // Nothing is thrown here for an error reply; the caller finds it in the pending call.
  return connection.asyncCall(call, kCallTimeoutMs);
}

}  // namespace dravex
