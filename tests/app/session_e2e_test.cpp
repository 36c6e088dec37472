// The real client against the stand-in server on loopback.
#include "session/frame.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>

namespace mj {
namespace {

using test::ClientProcess;
using test::DirectLine;
using test::LobbyStandin;
using test::StandinProcess;

// Builds the expected frame with BuildLoginFrame from session/frame.h, so a comparison covers all
// kFrameSize bytes of the frame, not just the name and token. The bytes are copied into the
// QByteArray, which therefore outlives f.
QByteArray LoginBytes(const QString &name, const QString &token) {
  auto f = BuildLoginFrame(name, token);
  return QByteArray(reinterpret_cast<const char *>(f->data()), kFrameSize);
}

TEST(SessionEndToEnd, LoginHeartbeatAndReconnection) {
  StandinProcess server;
  // The number 305419896 sent with command 16 at offset 268 must come back at the same offset in
  // command 28, the frame the client opens its second connection with. Unlike the scripts below,
  // this one has no "ignore 24", because the heartbeats are what it expects.
  ASSERT_TRUE(server.Start(QStringLiteral(R"(
accept timeout=10000
expect 18 timeout=10000
tag 0x12,0x34
send 18 seat=1 v=0,0,0,1
expect 24 tag=held seat=0 timeout=8000
expect 24 tag=held seat=0 timeout=8000
tag 0x21,0x43
send 16 seat=1 v=0,0,0,2 @268=u32le:305419896
wait 300
close
accept timeout=20000
expect 28 tag=held @14=1 @16=text:"alice" @32=text:"tok" @268=u32le:305419896 timeout=20000
send 29 seat=1 v=0,0,0,1
wait 500
)")));
  ClientProcess client;
  ASSERT_TRUE(client.Start(DirectLine(QStringLiteral("alice"), QStringLiteral("tok"), server.port)));

  ASSERT_TRUE(server.WaitLine(QStringLiteral("RECV cmd=18"), 10000)) << server.lines.join('\n').toStdString();
  EXPECT_EQ(server.Received(18), LoginBytes(QStringLiteral("alice"), QStringLiteral("tok")));

  // The clock starts once the login has arrived, so first is the time to the first heartbeat and
  // gap the time from there to the second. Heartbeats seen at 5000 and 10000 ms give a gap of
  // 5000, which passes the 4000 limit.
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(server.WaitLine(QStringLiteral("RECV cmd=24"), 10000)) << server.lines.join('\n').toStdString();
  const qint64 first = t.elapsed();
  // The search starts one line past the first heartbeat; from the beginning it would find that
  // same line again and the gap would be almost 0.
  ASSERT_TRUE(server.WaitLine(QStringLiteral("RECV cmd=24"), 10000, server.IndexOf(QStringLiteral("RECV cmd=24")) + 1));
  const qint64 gap = t.elapsed() - first;
  // The heartbeat's period is 5 s: not much sooner (a slower one runs out
  // the script's 8 s wait for it).
  EXPECT_GT(gap, 4000);

  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 30000)) << server.lines.join('\n').toStdString();
  ASSERT_TRUE(client.WaitLine(QStringLiteral("reconnection accepted"), 5000)) << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.state(), QProcess::Running);
}

// The server takes the login and drops the connection without answering:
// the client connects again and sends the login frame once more.
TEST(SessionEndToEnd, ALoginDroppedBeforeItsAnswerIsTriedAgain) {
  StandinProcess server;
  ASSERT_TRUE(server.Start(QStringLiteral(R"(
ignore 24
accept timeout=10000
expect 18 timeout=10000
close
accept timeout=20000
expect 18 timeout=10000
send 18 seat=1 v=0,0,0,1
wait 300
)")));
  ClientProcess client;
  ASSERT_TRUE(client.Start(DirectLine(QStringLiteral("carol"), QStringLiteral("tok"), server.port)));
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 30000)) << server.lines.join('\n').toStdString();
  // Index 1 picks the second login frame received, the one sent on the new connection. It must
  // equal the full frame again, byte for byte.
  EXPECT_EQ(server.Received(18, 1), LoginBytes(QStringLiteral("carol"), QStringLiteral("tok")));
  EXPECT_TRUE(client.WaitLine(QStringLiteral("login accepted"), 5000)) << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.state(), QProcess::Running);
}

TEST(SessionEndToEnd, RefusedLoginEndsTheClient) {
  StandinProcess server;
  ASSERT_TRUE(server.Start(QStringLiteral(R"(
accept timeout=10000
expect 18 timeout=10000
send 18 seat=1 v=0,0,0,0
expect-close timeout=10000
)")));
  ClientProcess client;
  ASSERT_TRUE(client.Start(DirectLine(QStringLiteral("bob"), QStringLiteral("t"), server.port)));
  ASSERT_TRUE(client.WaitFinished(10000));
  // Only a code other than 0 is asked for here; DeliberateEnd in session_end_e2e_test.cpp holds
  // the same answer, v=0,0,0,0, to code 4.
  EXPECT_NE(client.proc.exitCode(), 0);
  EXPECT_TRUE(server.WaitLine(QStringLiteral("DONE"), 5000)) << server.lines.join('\n').toStdString();
}

TEST(SessionEndToEnd, SecondCopyIsRefused) {
  StandinProcess server;
  ASSERT_TRUE(server.Start(QStringLiteral(R"(
ignore 24
accept timeout=10000
expect 18 timeout=10000
send 18 seat=1 v=0,0,0,1
expect-close timeout=0
)")));
  ClientProcess first;
  ASSERT_TRUE(first.Start(DirectLine(QStringLiteral("carol"), QStringLiteral("t"), server.port)));
  // The second copy starts only after the first one's login was answered. Started together, either
  // could be the one refused.
  ASSERT_TRUE(server.WaitLine(QStringLiteral("SEND cmd=18"), 10000));
  ClientProcess second;
  ASSERT_TRUE(second.Start(DirectLine(QStringLiteral("carol"), QStringLiteral("t"), server.port)));
  ASSERT_TRUE(second.WaitFinished(10000));
  EXPECT_EQ(second.proc.exitCode(), 2);
  EXPECT_GE(second.IndexOf(QStringLiteral("云雀麻将游戏已经运行！")), 0) << second.lines.join('\n').toStdString();
  EXPECT_EQ(first.proc.state(), QProcess::Running);
}

TEST(SessionEndToEnd, EmptyLineEndsWithTheLobbyNotice) {
  ClientProcess client;
  ASSERT_TRUE(client.Start(QStringLiteral("   ")));
  ASSERT_TRUE(client.WaitFinished(10000));
  EXPECT_NE(client.proc.exitCode(), 0);
  EXPECT_GE(client.IndexOf(QStringLiteral("本游戏需从游戏大厅中启动！")), 0) << client.lines.join('\n').toStdString();
}

// A line the lobby sent that cannot be used (a number field left empty, a
// watching number that is no number) ends the start-up without a box and
// without a connection; the lobby window is given back first only when the
// line named it before the field that failed.
TEST(SessionEndToEnd, ALineThatCannotBeUsedGivesTheLobbyBackAndEnds) {
  // A bare listener that never accepts: a connection made by the client would stay pending, where
  // the check at the end of each case looks for it.
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  const int port = server.serverPort();
  const QString caption = QStringLiteral("Lobby of a bad line %1").arg(port);
  // Counted between the $ signs, the caption is the 12th field. The first line fails at its empty
  // 14th field, when the caption is already known; the second fails at its empty 8th, before it.
  // The third stops at its 6th field, 7x, and names no lobby.
  const struct {
    const char *name;
    QString line;
    bool lobbyRestored;
  } cases[] = {
      {"empty props switch, after the lobby's caption",
       QStringLiteral("amy$t$127.0.0.1$%1$Room$0$$0$$$1$%2$Table$$0$").arg(port).arg(caption), true},
      {"empty proxy port, before the lobby's caption",
       QStringLiteral("amy$t$127.0.0.1$%1$Room$0$$$$$1$%2$Table$0$0$").arg(port).arg(caption), false},
      {"watching number", QStringLiteral("amy$t$127.0.0.1$%1$Room$7x").arg(port), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a lobby of its own, so a message received in one case cannot count for the
    // next.
    LobbyStandin lobby;
    ASSERT_TRUE(lobby.Start(caption));
    ClientProcess client;
    ASSERT_TRUE(client.Start(c.line));
    ASSERT_TRUE(client.WaitFinished(20000)) << client.lines.join('\n').toStdString();
    EXPECT_NE(client.proc.exitCode(), 0);
    // A line that came but cannot be used must end differently from a blank one, which shows this
    // notice.
    EXPECT_EQ(client.IndexOf(QStringLiteral("本游戏需从游戏大厅中启动！")), -1);
    if (c.lobbyRestored) {
      EXPECT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=274 w=61728"), 10000))
          << lobby.lines.join('\n').toStdString();
    } else {
      // The absence is checked without a wait, on the lines read by the time the client has ended.
      EXPECT_EQ(lobby.IndexOf(QStringLiteral("LOBBY RECV")), -1) << lobby.lines.join('\n').toStdString();
    }
    EXPECT_FALSE(server.hasPendingConnections());
  }
}

}  // namespace
}  // namespace mj
