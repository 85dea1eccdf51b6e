/*
 * Runs the session bus wrapper against a private bus, with server and client as two connections in
 * one thread. Calls and their answers both need that thread's event loop, so the tests wait
 * through QTest, which keeps it turning. They cover serving an object under a name, noticing that
 * a peer has left, and a bus that cannot be reached.
 */
#include "platform/qt/session_bus.h"

#include <gtest/gtest.h>

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QTest>

#include "support/ui/private_bus.h"

namespace dravex {
namespace {

class Echo : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "Dravex.Test.Echo")

 public Q_SLOTS:
  QString Repeat(const QString& text) { return text + text; }
};

// A second interface on the same object.
class Shout : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "Dravex.Test.Shout")

 public:
  explicit Shout(QObject* parent) : QDBusAbstractAdaptor(parent) {}

 public Q_SLOTS:
  QString Loud(const QString& text) { return text.toUpper(); }
};

TEST(SessionBus, ServesAnObjectUnderANameOfItsOwn) {
  PrivateBus bus;
  SessionBus server(bus.Connect());
  ASSERT_TRUE(server.IsConnected());
  Echo echo;
  // Echo owns the adaptor as its child, and Qt finds an object's adaptors among its children.
  new Shout(&echo);
  ASSERT_TRUE(server.OwnName("Dravex.Test"));
  ASSERT_TRUE(server.ExportObject("/Echo", echo));

  SessionBus rival(bus.Connect());
  EXPECT_FALSE(rival.OwnName("Dravex.Test")) << "the first owner keeps its name";

  // The call is answered from this thread's event loop, so it must not block it.
  const auto call = [&](const char* interface = "Dravex.Test.Echo", const char* method = "Repeat") {
    QDBusMessage message =
        QDBusMessage::createMethodCall("Dravex.Test", "/Echo", interface, method);
    message << QString("ab");
    QDBusPendingReply<QString> reply = rival.connection().asyncCall(message);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reply.isFinished(); }));
    return reply;
  };
  EXPECT_EQ(call().value(), "abab");
  EXPECT_EQ(call("Dravex.Test.Shout", "Loud").value(), "AB");

  // A call to the withdrawn path must still finish, with an error, rather than leave the caller
  // waiting.
  server.Withdraw("/Echo");
  EXPECT_TRUE(call().isError());
}

TEST(SessionBus, HearsOfAPeerThatLeaves) {
  PrivateBus bus;
  SessionBus server(bus.Connect());
  QDBusConnection peer = bus.Connect();
  // Taken while the peer is connected, because the second watch needs the name after it has gone.
  const QString name = peer.baseService();
  int calls = 0;
  server.WatchPeer(name, [&] { ++calls; });
  QTest::qWait(20);
  EXPECT_EQ(calls, 0);

  PrivateBus::Disconnect(peer);
  ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }));
  // The wait above ends at the first call, so this one gives an unwanted second call time to show.
  QTest::qWait(20);
  EXPECT_EQ(calls, 1);

  // One that has gone already is reported all the same.
  server.WatchPeer(name, [&] { ++calls; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 2; }));
}

TEST(SessionBus, SaysWhyThereIsNoBus) {
  SessionBus nowhere(QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "nowhere"));
  EXPECT_FALSE(nowhere.IsConnected());
  EXPECT_FALSE(nowhere.ErrorText().empty());
  EXPECT_FALSE(nowhere.OwnName("Dravex.Test"));
}

}  // namespace
}  // namespace dravex

#include "session_bus_test.moc"
