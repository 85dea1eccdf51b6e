// A small container for the tests: it embeds a report in a document of its own, has it edited in
// place in its window, saves it, and has another server load it again. Each step is reported on
// standard output; after "active" it waits for a line on standard input, and then a while for
// the report to tell of the edit, before it saves. Places are in the pixels of the X11 windows,
// as the embedding speaks of them.
//
//   test_container --dravex PROGRAM --report IN.dvx --out OUT.dvx --picture OUT.wmf

#include <cstdio>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>
#include <QVBoxLayout>

namespace {

constexpr int kAnswerTime = 20'000;

void Say(const QString& line) {
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

[[noreturn]] void Fail(const QString& why) {
  Say("failed " + why);
  std::exit(1);
}

class Container final : public QObject {
  Q_OBJECT

 public:
  explicit Container(QString service) : service_(std::move(service)) {
    QDBusConnection::sessionBus().connect(service_, "/Dravex/Document", "Dravex.Embedding",
                                          "Changed", this, SLOT(OnChanged()));
    QDBusConnection::sessionBus().connect(service_, "/Dravex/Document", "Dravex.Embedding",
                                          "ItemRectChanged", this,
                                          SLOT(OnItemRectChanged(int, int, int, int)));
  }

  QVariantList Call(const char* method, const QVariantList& arguments = {}) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service_, "/Dravex/Document", "Dravex.Embedding", method);
    call.setArguments(arguments);
    const QDBusMessage reply =
        QDBusConnection::sessionBus().call(call, QDBus::BlockWithGui, kAnswerTime);
    if (reply.type() != QDBusMessage::ReplyMessage) Fail(method + (": " + reply.errorMessage()));
    return reply.arguments();
  }

  int changes() const { return changes_; }
  const QString& service() const { return service_; }

 public Q_SLOTS:
  void OnChanged() { ++changes_; }
  // The report is given the place that the user dragged it to, and only then is the test told, so
  // that what it does next finds the report there.
  void OnItemRectChanged(int x, int y, int width, int height) {
    Call("SetItemRect", {x, y, width, height});
    Say(QString("resized %1 %2 %3 %4").arg(x).arg(y).arg(width).arg(height));
  }

 private:
  QString service_;
  int changes_ = 0;
};

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail("cannot read " + path);
  return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    Fail("cannot write " + path);
  }
}

// Starts a server that lives on after us, unless it sees us leave, and returns its bus name.
QString StartServer(const QString& program) {
  qint64 pid = 0;
  if (!QProcess::startDetached(program, {"-Embedding"}, QString(), &pid)) {
    Fail("cannot start the server");
  }
  const QString name = QString("Dravex.Document.p%1").arg(pid);
  QElapsedTimer waited;
  waited.start();
  while (!QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value()) {
    if (waited.elapsed() > kAnswerTime) Fail("the server did not come up");
    QCoreApplication::processEvents();
    QThread::msleep(50);
  }
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  const auto option = [&](const QString& name) {
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
  };

  QWidget window;
  window.setWindowTitle("Test container");
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel("A container's document, with a report embedded below."));
  auto* site = new QWidget;
  site->setAttribute(Qt::WA_NativeWindow);
  site->setMinimumSize(700, 760);
  site->setAutoFillBackground(true);
  layout->addWidget(site, 1);
  window.move(0, 0);
  window.show();
  site->winId();

  Container container(StartServer(option("--dravex")));

  const QByteArray report = ReadAll(option("--report"));
  Say(QString("loaded %1").arg(container.Call("Load", {report}).value(0).toBool()));
  const QVariantList extent = container.Call("GetExtent");
  Say(QString("extent %1 %2").arg(extent.value(0).toInt()).arg(extent.value(1).toInt()));
  const QByteArray picture = container.Call("GetPicture").value(0).toByteArray();
  WriteAll(option("--picture"), picture);
  Say(QString("picture %1").arg(picture.size()));

  if (!container.Call("Activate", {QVariant::fromValue<qulonglong>(site->winId())})
           .value(0)
           .toBool()) {
    Fail("not activated");
  }
  const qreal scale = site->devicePixelRatioF();
  const QSize size = (QSizeF(site->size()) * scale).toSize();
  container.Call("SetItemRect", {0, 0, size.width(), size.height()});
  const QRect place((QPointF(site->mapToGlobal(QPoint(0, 0))) * scale).toPoint(), size);
  Say(QString("active %1 %2 %3 %4")
          .arg(place.x())
          .arg(place.y())
          .arg(place.width())
          .arg(place.height()));

  // The test edits the report in our window meanwhile.
  QSocketNotifier input(fileno(stdin), QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
    input.setEnabled(false);
    // The report looks for changes now and then, so it may tell of the last edit a while after it.
    QElapsedTimer waited;
    waited.start();
    while (container.changes() == 0 && waited.elapsed() < kAnswerTime) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    container.Call("Deactivate");
    const QByteArray saved = container.Call("Save").value(0).toByteArray();
    WriteAll(option("--out"), saved);
    Say(QString("saved %1 changed %2").arg(saved != report).arg(container.changes() > 0));

    // A new server reads what was saved, and shows the edit. Both end once we have gone.
    Container reader(StartServer(option("--dravex")));
    Say(QString("reloaded %1").arg(reader.Call("Load", {saved}).value(0).toBool()));
    Say(QString("edit kept %1").arg(reader.Call("GetPicture").value(0).toByteArray() != picture));
    Say("servers " + container.service() + " " + reader.service());
    QCoreApplication::quit();
  });
  return QApplication::exec();
}

#include "test_container.moc"
