// A small companion program for the tests: it puts an object on a report's page, fills it with text
// and a picture, and writes down what it hears. Started by the bus it waits to be connected;
// started with --register it registers with Dravex itself.
//
//   stand_in_companion --log FILE [--name BUS_NAME] [--register DRAVEX_BUS_NAME]
//                      [--call-back-for MS | --silent-for MS]
//
// Told that an analysis is complete, it calls back once; with --call-back-for it goes on calling
// back, a second apart, for that long before it answers; with --silent-for it only answers after
// that long, without a word meanwhile.

#include <cstdio>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

constexpr int kAnswerTime = 10'000;
constexpr int kCallBackPause = 1'000;
constexpr qint16 kVersion = 100;
constexpr int kPictureWidth = 192;
constexpr int kPictureHeight = 48;

class Log {
 public:
  explicit Log(const QString& path) : file_(path) {
    file_.open(QIODevice::Append | QIODevice::Text);
  }
  void Write(const QString& line) {
    file_.write(line.toUtf8() + '\n');
    file_.flush();
  }

 private:
  QFile file_;
};

// A gradient from blue to red, in rows of blue, green, red and an unused byte.
QByteArray Picture() {
  QByteArray pixels;
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      const char red = static_cast<char>(255 * x / (kPictureWidth - 1));
      pixels.append(static_cast<char>(255 - red)).append('\x40').append(red).append('\0');
    }
  }
  return pixels;
}

// Serves whatever comes in meanwhile.
void Wait(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

struct Behaviour {
  int call_back_for = 0;
  int silent_for = 0;
};

class Companion final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "Trivane.Document")

 public:
  Companion(QDBusConnection bus, Log& log, Behaviour behaviour)
      : bus_(std::move(bus)), log_(log), behaviour_(behaviour) {}

  // Registers an object with the program under `dravex`.
  void RegisterWith(const QString& dravex, const QString& prog_id) {
    dravex_ = dravex;
    document_ = "/Dravex/Document";
    const QVariant number =
        CallDravex("RegisterTrivane", {prog_id, QVariant::fromValue<qint16>(0)});
    number_ = number.value<qint16>();
    log_.Write(QString("registered %1").arg(number_));
    Fill("Stand-in companion");
  }

 public Q_SLOTS:
  qint16 GetVersion() { return kVersion; }
  void Disconnect() {
    log_.Write("Disconnect");
    // Nothing is left to do once our objects are gone.
    if (--objects_ <= 0) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  }
  bool IsBusy() { return false; }
  bool Prepare(qint16 mode) {
    log_.Write(QString("Prepare %1").arg(mode));
    return true;
  }
  // Our object came back with a report: its picture is sent again before we answer.
  bool Register(const QString& dravex, const QDBusObjectPath& document, qint16 number) {
    dravex_ = dravex;
    document_ = document.path();
    number_ = number;
    log_.Write(QString("Register %1").arg(number));
    Fill("Reconnected");
    return true;
  }
  bool Notify(qint16 code, int a, int b) {
    log_.Write(QString("Notify %1 %2 %3").arg(code).arg(a).arg(b));
    if (code == 8) ++objects_;
    if (code == 7) {
      if (behaviour_.silent_for > 0) Wait(behaviour_.silent_for);
      // Asked while we are being told: the program must go on serving.
      CallBack();
      QElapsedTimer calling;
      calling.start();
      while (calling.elapsed() < behaviour_.call_back_for) {
        Wait(kCallBackPause);
        CallBack();
      }
    }
    return true;
  }

 private:
  void CallBack() {
    const int width = CallDravex("GetXSizeTrivane", {QVariant::fromValue(number_)}).toInt();
    const bool updated = CallDravex("UpdateTextTrivane", {QVariant::fromValue(number_),
                                                          QString("Analysed, %1 wide").arg(width)})
                             .toBool();
    log_.Write(QString("called back %1 %2").arg(width).arg(updated ? "yes" : "no"));
  }

  void Fill(const QString& text) {
    const bool text_set =
        CallDravex("UpdateTextTrivane", {QVariant::fromValue(number_), text}).toBool();
    const bool picture_set =
        CallDravex("UpdateBitmapTrivane",
                   {QVariant::fromValue(number_), QVariant::fromValue<qint16>(kPictureWidth),
                    QVariant::fromValue<qint16>(kPictureHeight), Picture()})
            .toBool();
    log_.Write(QString("filled %1 %2").arg(text_set).arg(picture_set));
  }

  QVariant CallDravex(const char* method, const QVariantList& arguments) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(dravex_, document_, "Dravex.Document", method);
    call.setArguments(arguments);
    const QDBusMessage reply = CallAndServe(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
      log_.Write(QString("%1 failed: %2").arg(method, reply.errorMessage()));
      return {};
    }
    return reply.arguments().front();
  }

  // The program calls us while we wait, so we serve meanwhile. The bus library's own wait that
  // serves events can miss an answer that comes at once, and then waits for ever; a watcher cannot.
  QDBusMessage CallAndServe(const QDBusMessage& call) {
    const QDBusPendingCall pending = bus_.asyncCall(call, kAnswerTime);
    const QDBusPendingCallWatcher watcher(pending);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    if (!pending.isFinished()) loop.exec();
    return pending.reply();
  }

  QDBusConnection bus_;
  Log& log_;
  Behaviour behaviour_;
  QString dravex_;
  QString document_;
  qint16 number_ = 0;
  int objects_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  // Qt makes the type known by its name only once it is asked for, and would leave out Register.
  qRegisterMetaType<QDBusObjectPath>();
  const QStringList arguments = application.arguments();
  const auto option = [&](const QString& name, const QString& fallback = {}) {
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : fallback;
  };
  const QString name = option("--name", "Trivane.Document");
  Log log(option("--log", "/dev/null"));

  // Started by the bus, we use the bus that started us.
  const QString starter = qEnvironmentVariable("DBUS_STARTER_ADDRESS");
  QDBusConnection bus = starter.isEmpty() ? QDBusConnection::sessionBus()
                                          : QDBusConnection::connectToBus(starter, "starter");
  Companion companion(bus, log,
                      {.call_back_for = option("--call-back-for", "0").toInt(),
                       .silent_for = option("--silent-for", "0").toInt()});
  if (!bus.registerObject("/Trivane/Document", &companion, QDBusConnection::ExportAllSlots) ||
      !bus.registerService(name)) {
    std::fprintf(stderr, "stand_in_companion: cannot serve %s\n", qPrintable(name));
    return 1;
  }
  log.Write("started " + name);
  if (const QString dravex = option("--register"); !dravex.isEmpty()) {
    QTimer::singleShot(0, &companion, [&] { companion.RegisterWith(dravex, name); });
  }
  // A bus that goes away takes no message to us, so its end is looked for: a test's private bus
  // ends with the test, and the companion must not outlive it.
  QTimer bus_watch;
  QObject::connect(&bus_watch, &QTimer::timeout, [&bus] {
    if (!bus.isConnected()) QCoreApplication::quit();
  });
  bus_watch.start(250);
  return QCoreApplication::exec();
}

#include "stand_in_companion.moc"
