#pragma once

#include <stdexcept>
#include <string>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include "platform/storage/files.h"
#include "support/ui/private_bus.h"

namespace dravex {

// A user's world for the program: a session bus, a home and folders of its own, which programs
// started one after the other share.
struct ProgramWorld {
  // Under the home, made on first use.
  Path Folder(const std::string& name) const;

  PrivateBus bus;
  QTemporaryDir home;
};

// The real program, started as another process would start it, and driven over the bus.
class RunningProgram {
 public:
  static constexpr int kCallTimeoutMs = 120'000;

  // Waits until the program serves on the bus; with `environment`, it is given those variables
  // too, and does not wait.
  explicit RunningProgram(ProgramWorld& world, const QStringList& arguments = {"-Automation"},
                          const QStringList& environment = {});
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  // Ends a program that is still running.
  ~RunningProgram();

  // The program's own name on the bus, "Dravex.Document.p<pid>".
  const QString& name() const { return name_; }
  QDBusConnection& client() { return client_; }
  QProcess& process() { return process_; }
  // The exit code, or -1 when it has not ended within the time.
  int WaitForExit(int milliseconds = 30'000);
  // All that it has written to standard error so far.
  std::string ErrorOutput();

  template <class Result = void, class... Arguments>
  Result Document(const QString& method, const Arguments&... arguments) {
    return Result_<Result>(Call(client_, name_, "/Dravex/Document", "Dravex.Document", method,
                                {QVariant::fromValue(arguments)...}));
  }

  // Through the automation method "ProcessEquation".
  std::string Evaluate(const std::string& equation) {
    return Document<QString>("ProcessEquation", QString::fromStdString(equation)).toStdString();
  }

  // Throws std::runtime_error with the bus's error text when the call failed.
  static QDBusMessage Call(QDBusConnection& connection, const QString& service, const QString& path,
                           const QString& interface, const QString& method,
                           const QVariantList& arguments);
  static QDBusPendingCall CallLater(QDBusConnection& connection, const QString& service,
                                    const QString& path, const QString& interface,
                                    const QString& method, const QVariantList& arguments);

 private:
  template <class Result>
  static Result Result_(const QDBusMessage& reply) {
    if constexpr (!std::is_void_v<Result>) {
      if (reply.arguments().isEmpty()) throw std::runtime_error("the reply has no value");
      return qdbus_cast<Result>(reply.arguments().front());
    }
  }

  QProcess process_;
  QDBusConnection client_;
  QString name_;
  std::string error_output_;
};

}  // namespace dravex
