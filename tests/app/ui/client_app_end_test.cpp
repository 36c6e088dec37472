// The application object's own end: closing the table window while the game
// connection is open, then destroying the client, reaches nothing destroyed.
#include "app/client_app.h"
#include "platform/instance_lock.h"
#include "support/processes.h"
#include "support/real_boxes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QPixmap>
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
    if (c.secondCopy) {
      ASSERT_EQ(first.Acquire(), InstanceLock::Result::Held);
    }
    auto client = std::make_unique<ClientApp>();
    ASSERT_EQ(client->Start(c.secondCopy ? test::DirectLine(QStringLiteral("amy"), QStringLiteral("t"), 1)
                                         : QStringLiteral("   ")),
              -1);
    ASSERT_TRUE(test::PumpUntil([&] { return test::OneBoxSays(c.text, QStringLiteral("警告")); }));
    EXPECT_FALSE(client->session().Ended());
    // The program's loop runs until the OK ends it.
    EXPECT_EQ(test::ClickOkAndRunToTheEnd(), c.code);
    EXPECT_TRUE(client->session().Ended());
    client.reset();
    EXPECT_TRUE(test::BoxesOnScreen().isEmpty());
  }
}

// The server refuses the reconnection. Its box announces the end: behind it
// the client starts no connection (the server waits 10 s for one), takes no
// frame the server sends on (a leaving notice, a refused login) and keeps
// the box; the box's OK ends the program with 5.
TEST(ClientAppEnd, ARefusedReconnectionActsOnNothingBehindItsBoxAndItsOkEndsWith5) {
  test::RealBoxes real;
  test::StandinProcess server;
  ASSERT_TRUE(server.Start(QStringLiteral(R"(
ignore 24
accept timeout=20000
expect 18
send 18 seat=1 v=0,0,0,1
wait 200
close
accept timeout=20000
expect 28 timeout=20000
send 29 seat=1 v=0,0,0,0
wait 300
send 16 seat=14 v=0,0,0,1
send 18 seat=1 v=0,0,0,2
wait 300
accept timeout=10000
)")));
  // The video relay's port, where nothing speaks its protocol: each video
  // login fails there and is tried again (after 5 s, then 10 s), until the
  // end is announced.
  QTcpServer relay;
  ASSERT_TRUE(relay.listen(QHostAddress::LocalHost, 0));
  int relayConnections = 0;
  QObject::connect(&relay, &QTcpServer::newConnection, [&] {
    while (QTcpSocket *s = relay.nextPendingConnection()) {
      ++relayConnections;
      s->abort();
      s->deleteLater();
    }
  });
  const QByteArray videoPortBefore = qgetenv("MJ_TEST_VIDEO_PORT");
  qputenv("MJ_TEST_VIDEO_PORT", QByteArray::number(relay.serverPort()));
  auto client = std::make_unique<ClientApp>();
  ASSERT_EQ(client->Start(test::DirectLine(QStringLiteral("amy"), QStringLiteral("t"), server.port)), -1);
  if (videoPortBefore.isEmpty()) {
    qunsetenv("MJ_TEST_VIDEO_PORT");
  } else {
    qputenv("MJ_TEST_VIDEO_PORT", videoPortBefore);
  }
  ASSERT_TRUE(test::PumpUntil([&] { return server.IndexOf(QStringLiteral("SEND cmd=29")) >= 0; }, 30000))
      << server.lines.join('\n').toStdString();
  ASSERT_TRUE(test::PumpUntil([&] { return !test::BoxesOnScreen().isEmpty(); }, 10000));
  EXPECT_TRUE(test::OneBoxSays(QStringLiteral("重连服务器失败，退出后请重新入座！")));
  EXPECT_TRUE(client->session().Ending());
  const qsizetype refused = server.IndexOf(QStringLiteral("SEND cmd=29"));
  EXPECT_GE(relayConnections, 1) << "the video login was not tried before the end";
  const int relayAtTheEnd = relayConnections;

  // The server's accept runs out: no connection came in 10 s.
  ASSERT_TRUE(test::PumpUntil([&] { return server.IndexOf(QStringLiteral("FAIL")) >= 0; }, 30000))
      << server.lines.join('\n').toStdString();
  EXPECT_EQ(server.IndexOf(QStringLiteral("ACCEPT 3")), -1) << server.lines.join('\n').toStdString();
  EXPECT_EQ(server.IndexOf(QStringLiteral("RECV"), refused), -1) << "the client sent nothing after the refusal";
  EXPECT_EQ(relayConnections, relayAtTheEnd) << "the video relay was tried behind the end";
  EXPECT_FALSE(client->session().Ended());
  EXPECT_EQ(client->session().EndCode(), 5);
  EXPECT_EQ(client->data().session.LoggedIn, 0);
  EXPECT_TRUE(test::OneBoxSays(QStringLiteral("重连服务器失败，退出后请重新入座！")));
  EXPECT_TRUE(client->form().SysMsgText(0).isEmpty()) << "no reconnection is said to be under way";
  if (const QByteArray dir = qgetenv("MJ_SNAP_DIR"); !dir.isEmpty()) {
    // The table as the player sees it behind the box, the box over it.
    QPixmap shot = client->form().grab();
    QMessageBox *box = test::BoxesOnScreen().front();
    QPainter(&shot).drawPixmap(box->mapToGlobal(QPoint()) - client->form().mapToGlobal(QPoint()), box->grab());
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/reconnect-refused.png")));
  }

  EXPECT_EQ(test::ClickOkAndRunToTheEnd(), 5);
  EXPECT_TRUE(client->session().Ended());
  client.reset();
  EXPECT_TRUE(test::BoxesOnScreen().isEmpty());
}

// What the client's own categories log, in order, while this lives.
class ClientLog {
 public:
  ClientLog() { previous_ = qInstallMessageHandler(&Record); }
  ~ClientLog() { qInstallMessageHandler(previous_); }
  ClientLog(const ClientLog &) = delete;
  ClientLog &operator=(const ClientLog &) = delete;
  static QStringList &Lines() {
    static QStringList lines;
    return lines;
  }
  static qsizetype IndexOf(const QString &part) {
    for (qsizetype i = 0; i < Lines().size(); ++i) {
      if (Lines()[i].contains(part)) return i;
    }
    return -1;
  }

 private:
  static void Record(QtMsgType, const QMessageLogContext &context, const QString &text) {
    if (context.category != nullptr && QByteArray(context.category).startsWith("mj.")) {
      Lines() << QLatin1String(context.category) + QStringLiteral(": ") + text;
    }
  }
  QtMessageHandler previous_ = nullptr;
};

// A request to end (what a signal asks) comes while a round starts, inside
// the waits of the wall being built: the round start finishes first, then
// the end leaves the table with one leave frame and ends with 0, and
// nothing is logged after the orderly end.
TEST(ClientAppEnd, AnEndAskedForWhileTheWallIsBuiltRunsOnceTheRoundStartHasReturned) {
  test::StandinProcess server;
  QString script = test::WithPlayOptions(test::ToolScript(QStringLiteral("play.script")),
                                         QStringLiteral("seed=2026 seat=2 secs=15 rounds=2 answer=300 pace=20 timeout=0"));
  script.replace(QStringLiteral("wait 2000"), QStringLiteral("wait 500"));
  ASSERT_TRUE(server.Start(script));
  ClientLog::Lines().clear();
  ClientLog log;
  auto client = std::make_unique<ClientApp>();
  ASSERT_EQ(client->Start(test::DirectLine(QStringLiteral("player1"), QStringLiteral("t"), server.port)), -1);
  // The round's number goes up as its start begins, before the wall.
  bool asked = false, insideTheRoundStart = false;
  QTimer poll, limit;
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (asked || client->data().session.RoundNo < 1) return;
    asked = true;
    insideTheRoundStart = ClientLog::IndexOf(QStringLiteral("round 1 started")) < 0;
    client->session().EndOnRequest();
  });
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(-100); });
  poll.start();
  limit.start(60000 * test::kWaitStretch);
  EXPECT_EQ(QCoreApplication::exec(), 0);
  poll.stop();
  const QStringList lines = ClientLog::Lines();
  const std::string all = lines.join('\n').toStdString();
  EXPECT_TRUE(insideTheRoundStart) << all;
  const qsizetype ending = ClientLog::IndexOf(QStringLiteral("the client is ending with code 0"));
  const qsizetype started = ClientLog::IndexOf(QStringLiteral("round 1 started"));
  const qsizetype end = ClientLog::IndexOf(QStringLiteral("orderly end"));
  ASSERT_GE(ending, 0) << all;
  ASSERT_GT(started, ending) << all;
  ASSERT_GT(end, started) << all;
  EXPECT_EQ(end, lines.size() - 1) << "logged after the end: " << lines.mid(end + 1).join('\n').toStdString();
  EXPECT_EQ(ClientLog::IndexOf(QStringLiteral("round 2 started")), -1) << all;
  client.reset();
  // The stand-in logs every frame of the connection before its close.
  ASSERT_TRUE(server.WaitLine(QStringLiteral("CLOSED 1 by=client"), 5000)) << server.lines.join('\n').toStdString();
  qsizetype leaves = 0;
  for (const QString &l : server.lines) leaves += l.startsWith(QStringLiteral("RECV cmd=16 ")) ? 1 : 0;
  EXPECT_EQ(leaves, 1) << server.lines.join('\n').toStdString();
}

}  // namespace
}  // namespace mj
