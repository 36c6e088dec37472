// The real client behind a SOCKS5 proxy that closes every connection, while
// the stand-in lobby asks it to connect again over and over: the boxes it
// shows stay one, its main stack and memory stay flat, and once the proxy
// works it logs in and the box goes by itself.
#include "support/processes.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <cstdio>

namespace mj {
namespace {

using namespace mj::test;

// A proxy's door on loopback: at first it closes every connection as it
// takes it; once opened, it passes each connection on to a real SOCKS5
// proxy, byte for byte.
class ProxyDoor {
 public:
  ProxyDoor() {
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket *in = server_.nextPendingConnection()) {
        if (to_ == 0) {
          ++closed;
          in->close();
          in->deleteLater();
          continue;
        }
        auto *out = new QTcpSocket(in);
        QObject::connect(in, &QTcpSocket::readyRead, out, [in, out] { out->write(in->readAll()); });
        QObject::connect(out, &QTcpSocket::readyRead, in, [in, out] { in->write(out->readAll()); });
        QObject::connect(out, &QTcpSocket::disconnected, in, [in] { in->disconnectFromHost(); });
        QObject::connect(in, &QTcpSocket::disconnected, in, [in] { in->deleteLater(); });
        out->connectToHost(QHostAddress::LocalHost, to_);
      }
    });
  }
  bool Listen() { return server_.listen(QHostAddress::LocalHost); }
  quint16 port() const { return server_.serverPort(); }
  // From now on connections go on to the proxy at 'proxyPort'.
  void Open(quint16 proxyPort) { to_ = proxyPort; }
  int closed = 0;

 private:
  QTcpServer server_;
  quint16 to_ = 0;
};

// A figure of /proc/PID/status in kB ("VmStk", "RssAnon"); -1 if unread.
qint64 StatusKb(qint64 pid, const char *field) {
  QFile f(QStringLiteral("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray want = QByteArray(field) + ':';
  for (const QByteArray &line : f.readAll().split('\n')) {
    if (line.startsWith(want)) return line.mid(want.size()).trimmed().split(' ').value(0).toLongLong();
  }
  return -1;
}

qsizetype CountLines(const QStringList &lines, const QString &part) {
  qsizetype n = 0;
  for (const QString &l : lines) n += l.contains(part) ? 1 : 0;
  return n;
}

// A row of 22s, each sent once the proxy has taken a connection since the
// one before: each makes the client try again at once, besides the attempt
// its own timer makes every 3 seconds. Whether an attempt's failure asks for
// the box again depends on which of the two came first, so the row counts
// what reaches the proxy: at least one connection for each 22.
::testing::AssertionResult ConnectAgainRow(LobbyStandin &lobby, const ProxyDoor &door, ClientProcess &client,
                                           int count) {
  const int closedBefore = door.closed;
  const auto ended = [&] { return client.proc.state() != QProcess::Running; };
  for (int i = 0; i < count; ++i) {
    const int closed = door.closed;
    lobby.Command(QStringLiteral("send 22"));
    // The client's own attempts alone come every 3 seconds.
    if (!PumpUntil([&] { return door.closed > closed || ended(); }, 10000)) {
      return ::testing::AssertionFailure() << "no connection reached the proxy after 22 number " << i;
    }
    if (ended()) return ::testing::AssertionFailure() << "the client has ended";
  }
  if (!PumpUntil([&] { return door.closed - closedBefore >= count || ended(); }, 30000)) {
    return ::testing::AssertionFailure() << count << " x 22 brought " << door.closed - closedBefore
                                         << " connections to the proxy";
  }
  if (ended()) return ::testing::AssertionFailure() << "the client has ended";
  return ::testing::AssertionSuccess();
}

// A new user starts the client through a proxy that closes every
// connection, and the lobby's connect-again comes again and again: each
// one makes a new attempt, whose failure may ask for the box once more. One
// box opens; the client's main stack and memory stay where they were; it
// keeps running. Either SIGTERM ends it then with 0, or the proxy starts to
// work: the next attempt logs in and the box goes by itself.
TEST(BoxStormEndToEnd, ConnectAgainOverAndOverBehindAClosingProxyShowsOneBox) {
  if (MicrosocksProcess::Program().isEmpty()) GTEST_SKIP() << "microsocks is not installed";
  for (const bool proxyComesBack : {false, true}) {
    SCOPED_TRACE(proxyComesBack ? "the proxy comes back" : "the proxy stays closed");
    ProxyDoor door;
    ASSERT_TRUE(door.Listen());
    const quint16 serverPort = QuietLoopbackPort();
    const QString caption = QStringLiteral("Game centre box storm %1").arg(serverPort);
    LobbyStandin lobby;
    ASSERT_TRUE(lobby.Start(caption));
    ClientProcess client;
    QProcessEnvironment env = client.proc.processEnvironment();
    env.remove(QStringLiteral("MJ_TEST_AUTOCLOSE_BOXES"));  // real boxes, which nobody answers
#ifdef MJ_SANITIZER_TREE
    // The address checker holds freed memory back from reuse for a while,
    // so the memory of a client that frees all it takes would grow anyway.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("quarantine_size_mb=0"));
#endif
    client.proc.setProcessEnvironment(env);
    ASSERT_TRUE(client.Start(QStringLiteral("erin$tok$127.0.0.1$%1$Room$5$127.0.0.1$%2$$$1$%3$Table$0$0$")
                                 .arg(serverPort)
                                 .arg(door.port())
                                 .arg(caption)));
    ASSERT_TRUE(client.WaitLine(QStringLiteral("box shown:"), 15000)) << client.lines.join('\n').toStdString();
    ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY CONNECTED"), 10000)) << lobby.lines.join('\n').toStdString();
    const qint64 pid = client.proc.processId();

    // A first row settles what the client keeps; the second is measured.
    ASSERT_TRUE(ConnectAgainRow(lobby, door, client, 20));
    const qint64 stackBefore = StatusKb(pid, "VmStk"), memoryBefore = StatusKb(pid, "RssAnon");
    ASSERT_GT(stackBefore, 0);
    ASSERT_GT(memoryBefore, 0);
    constexpr int kRow = 300;
    ASSERT_TRUE(ConnectAgainRow(lobby, door, client, kRow));
    const qint64 stackAfter = StatusKb(pid, "VmStk"), memoryAfter = StatusKb(pid, "RssAnon");
    std::printf("after %d x 22: main stack %lld -> %lld kB, anonymous memory %lld -> %lld kB\n", kRow,
                static_cast<long long>(stackBefore), static_cast<long long>(stackAfter),
                static_cast<long long>(memoryBefore), static_cast<long long>(memoryAfter));
    EXPECT_GE(door.closed, kRow);
    EXPECT_EQ(CountLines(client.lines, QStringLiteral("box shown:")), 1) << client.lines.join('\n').toStdString();
    // A box inside a box costs about 1.5 kB of stack and 45 kB of memory.
    EXPECT_LT(stackAfter - stackBefore, 64) << stackBefore << " kB -> " << stackAfter << " kB";
    EXPECT_LT(memoryAfter - memoryBefore, 4096) << memoryBefore << " kB -> " << memoryAfter << " kB";
    ASSERT_EQ(client.proc.state(), QProcess::Running);

    if (proxyComesBack) {
      MicrosocksProcess proxy;
      ASSERT_TRUE(proxy.Start());
      StandinProcess server;
      ASSERT_TRUE(server.Start(QStringLiteral("ignore 24\naccept timeout=20000\nexpect 18 timeout=10000\n"
                                              "send 18 seat=1 v=0,0,0,1\nwait 300\n"),
                               serverPort));
      // The client's next attempt of its own gets through (a 22 now could
      // come after that login and start another connection).
      const qsizetype from = client.lines.size();
      door.Open(proxy.port);
      ASSERT_TRUE(client.WaitLine(QStringLiteral("login accepted"), 15000, from))
          << client.lines.mid(from).join('\n').toStdString();
      EXPECT_GE(client.IndexOf(QStringLiteral("the open box goes by itself"), from), 0)
          << client.lines.mid(from).join('\n').toStdString();
      EXPECT_EQ(client.IndexOf(QStringLiteral("box shown:"), from), -1) << "no box opens after it";
      ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=771"), 10000)) << lobby.lines.join('\n').toStdString();
    }

    client.proc.terminate();
    ASSERT_TRUE(client.WaitFinished(10000)) << client.lines.join('\n').toStdString();
    EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.proc.exitCode(), 0);
  }
}

}  // namespace
}  // namespace mj
