#include "app/ui/bus/companion_bus.h"

#include <chrono>
#include <limits>
#include <regex>
#include <vector>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QEventLoop>
#include <QTimer>

#include "platform/qt/convert.h"

namespace dravex {
namespace {

using namespace std::chrono_literals;

// A companion that stays silent this long while we wait for its answer has hung, or died.
constexpr auto kAnswerTime = 5s;
// How long an object that is being destroyed waits for the companion to take note.
constexpr auto kGoodbyeTime = 1s;
// Starting a program takes longer than answering.
constexpr auto kStartTime = 20s;

constexpr const char* kBusService = "org.freedesktop.DBus";
constexpr const char* kBusObject = "/org/freedesktop/DBus";

bool IsWellKnownName(const std::string& name) {
  static const std::regex kName(R"([A-Za-z_-][A-Za-z0-9_-]*(\.[A-Za-z_-][A-Za-z0-9_-]*)+)");
  return name.size() <= 255 && std::regex_match(name, kName);
}

bool IsObjectPath(const std::string& path) {
  static const std::regex kPath(R"(/|(/[A-Za-z0-9_]+)+)");
  return std::regex_match(path, kPath);
}

int Milliseconds(std::chrono::milliseconds time) { return static_cast<int>(time.count()); }

// A wait for a companion's answer, while it is under way.
struct AnswerWait {
  QString peer;
  QTimer* silence;
};

// Innermost last: a companion that is told something may call us, and we it, in turn.
std::vector<AnswerWait*>& AnswerWaits() {
  static std::vector<AnswerWait*> waits;
  return waits;
}

// Waits for the answer and serves whatever comes in meanwhile, the companion's own calls included.
// The time is how long the peer may stay silent: each call of its that we serve starts it again.
//
// The bus library's own wait that serves events can miss an answer that arrives while it sets
// itself up, and then waits for ever; a watcher is told of an answer however early it came.
QDBusMessage CallAndServe(const QDBusConnection& connection, const QDBusMessage& call,
                          std::chrono::milliseconds time) {
  // The silence below is the only limit.
  const QDBusPendingCall pending = connection.asyncCall(call, std::numeric_limits<int>::max());
  const QDBusPendingCallWatcher watcher(pending);
  QEventLoop loop;
  QTimer silence;
  silence.setSingleShot(true);
  QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
  QObject::connect(&silence, &QTimer::timeout, &loop, &QEventLoop::quit);

  AnswerWait wait{call.service(), &silence};
  AnswerWaits().push_back(&wait);
  silence.start(time);
  if (!pending.isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  std::erase(AnswerWaits(), &wait);
  // Leaving, the pending call is given up: an answer that comes later is thrown away.
  if (!pending.isFinished()) {
    return call.createErrorReply(QDBusError::Timeout,
                                 QString("No answer for %1 ms").arg(Milliseconds(time)));
  }
  return pending.reply();
}

class BusTrivaneDispatch final : public CTrivaneDispatch {
 public:
  BusTrivaneDispatch(QDBusConnection connection, QString peer, QString object)
      : connection_(std::move(connection)), peer_(std::move(peer)), object_(std::move(object)) {}

  std::optional<std::int16_t> GetVersion() override { return Call<std::int16_t>("GetVersion"); }
  std::optional<bool> IsBusy() override { return Call<bool>("IsBusy"); }
  std::optional<bool> Register(const DispatchRef& document, std::int16_t number) override {
    return Call<bool>("Register", {ToQt(document.bus_name),
                                   QVariant::fromValue(QDBusObjectPath(ToQt(document.object))),
                                   QVariant::fromValue(number)});
  }
  std::optional<bool> Prepare(std::int16_t mode) override {
    return Call<bool>("Prepare", {QVariant::fromValue(mode)});
  }
  std::optional<bool> Notify(CompanionEvent event, std::int32_t a, std::int32_t b) override {
    return Call<bool>("Notify", {QVariant::fromValue(static_cast<std::int16_t>(event)),
                                 QVariant::fromValue(a), QVariant::fromValue(b)});
  }
  // The bus keeps the order of the two. Waiting for the second's answer, without serving
  // anything, makes sure that both have left before the program may end.
  void SayGoodbye() override {
    connection_.send(Message(
        "Notify", {QVariant::fromValue(static_cast<std::int16_t>(CompanionEvent::kDestroyed)),
                   QVariant::fromValue(0), QVariant::fromValue(0)}));
    connection_.call(Message("Disconnect", {}), QDBus::Block, Milliseconds(kGoodbyeTime));
  }

 private:
  QDBusMessage Message(const char* method, const QVariantList& arguments) const {
    QDBusMessage message =
        QDBusMessage::createMethodCall(peer_, object_, kCompanionInterface, method);
    message.setArguments(arguments);
    message.setAutoStartService(false);
    return message;
  }

  // Nothing for an error, and for an answer of another type.
  template <class T>
  std::optional<T> Call(const char* method, const QVariantList& arguments = {}) {
    const QDBusMessage reply = CallAndServe(connection_, Message(method, arguments), kAnswerTime);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
      return std::nullopt;
    }
    const QVariant answer = reply.arguments().front();
    if (answer.metaType() != QMetaType::fromType<T>()) return std::nullopt;
    return answer.value<T>();
  }

  QDBusConnection connection_;
  QString peer_;
  QString object_;
};

}  // namespace

CompanionCallServed::CompanionCallServed(QString peer) : peer_(std::move(peer)) { Heard(); }

CompanionCallServed::~CompanionCallServed() { Heard(); }

void CompanionCallServed::Heard() const {
  if (peer_.isEmpty()) return;
  for (AnswerWait* wait : AnswerWaits()) {
    if (wait->peer == peer_) wait->silence->start();
  }
}

QString BusCompanionLauncher::OwnerOf(const QString& name) const {
  if (!connection_.isConnected()) return {};
  const QDBusReply<QString> owner = connection_.interface()->serviceOwner(name);
  return owner.isValid() ? owner.value() : QString();
}

CompanionLauncher::Attachment BusCompanionLauncher::AttachRunning(const std::string& prog_id) {
  if (!IsWellKnownName(prog_id)) return {nullptr, Failure::kUnknownProgram};
  const QString owner = OwnerOf(ToQt(prog_id));
  if (owner.isEmpty()) return {nullptr, Failure::kNotRunning};

  QDBusMessage introspect = QDBusMessage::createMethodCall(
      owner, kCompanionObject, "org.freedesktop.DBus.Introspectable", "Introspect");
  const QDBusMessage reply = CallAndServe(connection_, introspect, kAnswerTime);
  const bool offers_interface = reply.type() == QDBusMessage::ReplyMessage &&
                                !reply.arguments().isEmpty() &&
                                reply.arguments().front().toString().contains(
                                    QString("<interface name=\"%1\">").arg(kCompanionInterface));
  if (!offers_interface) return {nullptr, Failure::kNoInterface};
  return {std::make_shared<BusTrivaneDispatch>(connection_, owner, kCompanionObject),
          Failure::kNone};
}

std::shared_ptr<CTrivaneDispatch> BusCompanionLauncher::AttachTo(const DispatchRef& object) {
  if (!IsObjectPath(object.object)) return nullptr;
  const QString owner = OwnerOf(ToQt(object.bus_name));
  if (owner.isEmpty()) return nullptr;
  return std::make_shared<BusTrivaneDispatch>(connection_, owner, ToQt(object.object));
}

std::shared_ptr<CTrivaneDispatch> BusCompanionLauncher::Launch(const std::string& prog_id) {
  if (!IsWellKnownName(prog_id) || !connection_.isConnected()) return nullptr;
  const QString name = ToQt(prog_id);
  if (!OwnerOf(name).isEmpty()) return nullptr;

  QDBusMessage start =
      QDBusMessage::createMethodCall(kBusService, kBusObject, kBusService, "StartServiceByName");
  start.setArguments({name, 0U});
  const QDBusMessage reply = CallAndServe(connection_, start, kStartTime);
  if (reply.type() != QDBusMessage::ReplyMessage) return nullptr;
  const QString owner = OwnerOf(name);
  if (owner.isEmpty()) return nullptr;
  return std::make_shared<BusTrivaneDispatch>(connection_, owner, kCompanionObject);
}

DispatchRef BusCompanionLauncher::DocumentReference() const {
  return {FromQt(connection_.baseService()), kDocumentObject};
}

}  // namespace dravex
