// The application object's own end: closing the table window while the game
// connection is open, then destroying the client, reaches nothing destroyed.
#include "app/client_app.h"
#include "platform/instance_lock.h"
#include "support/processes.h"
#include "support/real_boxes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace mj {
namespace {

TEST(ClientAppEnd, ClosingTheWindowWhileConnectedEndsCleanly) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  auto client = std::make_unique<ClientApp>();
  ASSERT_EQ(client->Start(test::DirectLine(QStringLiteral("amy"), QStringLiteral("t"), server.serverPort())), -1);
  ASSERT_TRUE(test::PumpUntil([&] { return server.hasPendingConnections(); }));
  QTcpSocket *peer = server.nextPendingConnection();
  ASSERT_TRUE(test::PumpUntil([&] { return peer->bytesAvailable() >= 272; }));
  EXPECT_EQ(peer->read(272).at(3), 18);

  client->form().close();
  client.reset();
  // The client's side of the connection is gone with it.
  EXPECT_TRUE(test::PumpUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
}

// A start-up that ends with a box (a second copy, a line not from the
// lobby): the box opens, nothing ends while it is open, and its OK ends the
// program with the start-up's code.
TEST(ClientAppEnd, AStartUpBoxEndsTheProgramAtItsOk) {
  const struct {
    const char *name;
    bool secondCopy;
    QString text;
    int code;
  } cases[] = {
      {"second copy", true, QStringLiteral("云雀麻将游戏已经运行！"), 2},
      {"empty line", false, QStringLiteral("本游戏需从游戏大厅中启动！"), 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    test::RealBoxes real;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(runtime);
    InstanceLock first(runtime + QStringLiteral("/mj-table.lock"));
    if (c.secondCopy) ASSERT_EQ(first.Acquire(), InstanceLock::Result::Held);
    auto client = std::make_unique<ClientApp>();
    ASSERT_EQ(client->Start(c.secondCopy ? test::DirectLine(QStringLiteral("amy"), QStringLiteral("t"), 1)
                                         : QStringLiteral("   ")),
              -1);
    ASSERT_TRUE(test::PumpUntil([&] { return test::OneBoxSays(c.text, QStringLiteral("警告")); }));
    EXPECT_FALSE(client->session().Ended());
    // The program's loop runs until the OK ends it.
    QTimer click, limit;
    click.setSingleShot(true);
    limit.setSingleShot(true);
    QObject::connect(&click, &QTimer::timeout, [] { test::ClickOk(); });
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(-100); });
    click.start(0);
    limit.start(10000 * test::kWaitStretch);
    EXPECT_EQ(QCoreApplication::exec(), c.code);
    EXPECT_TRUE(client->session().Ended());
    client.reset();
    EXPECT_TRUE(test::BoxesOnScreen().isEmpty());
  }
}

}  // namespace
}  // namespace mj
