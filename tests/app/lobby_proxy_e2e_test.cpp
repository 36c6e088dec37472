// The real client with the stand-in lobby, and through a real SOCKS5 proxy.
#include "platform/lobby_link.h"
#include "session/frame.h"
#include "support/lobby_process.h"
#include "support/processes.h"
#include "support/standin_scripts.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using namespace mj::test;

// The server takes the client's login frame...
const QString kLoginFrame = QStringLiteral(R"(
accept timeout=10000
expect 18 timeout=10000
)");
// ... and seats it.
const QString kLogin = kLoginFrame + QStringLiteral("send 18 seat=1 v=0,0,0,1\n");
const QString kTable = QStringLiteral("ignore 24") + kLogin;
// The client's leave frame, then its close.
const QString kLeaveFrame = QStringLiteral(R"(
expect 16 seat=0 v=0,0,0,0 timeout=30000
expect-close timeout=10000
)");
// Seated, then the server drops the connection and takes the reconnection.
const QString kTableThenReconnect = kTable + QStringLiteral(R"(
wait 300
close
accept timeout=20000
expect 28 timeout=20000
)");

// The caption of the lobby for the stand-in's table.
QString LobbyCaption(const StandinProcess &server) { return QStringLiteral("Game centre %1").arg(server.port); }

// The client logging in as 'name' from the lobby for the stand-in's table.
bool StartFromLobby(const StandinProcess &server, ClientProcess &client, const QString &name) {
  return client.Start(QStringLiteral("%1$tok$127.0.0.1$%2$Room$0$$0$$$1$%3$Table$0$0$")
                          .arg(name)
                          .arg(server.port)
                          .arg(LobbyCaption(server)));
}

// The lobby started for the stand-in's table, then the client logging in as
// 'name' from it.
::testing::AssertionResult StartAtLobby(const StandinProcess &server, LobbyStandin &lobby, ClientProcess &client,
                                        const QString &name) {
  if (!lobby.Start(LobbyCaption(server))) return ::testing::AssertionFailure() << "the lobby did not start";
  if (!StartFromLobby(server, client, name)) return ::testing::AssertionFailure() << "the client did not start";
  return ::testing::AssertionSuccess();
}

TEST(LobbyEndToEnd, ConnectLoginLeaveAndConnectAgain) {
  StandinProcess server;
  ASSERT_TRUE(server.Start(kTable + QStringLiteral(R"(
expect 16 seat=0 v=0,0,0,0 tag=0,0 timeout=20000
expect-close timeout=10000
accept timeout=20000
expect 18 @16=text:"dave" timeout=10000
send 18 seat=1 v=0,0,0,1
wait 300
)")));
  LobbyStandin lobby;
  ClientProcess client;
  ASSERT_TRUE(StartAtLobby(server, lobby, client, QStringLiteral("dave")));

  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=22"), 10000)) << lobby.lines.join('\n').toStdString();
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=771"), 10000)) << lobby.lines.join('\n').toStdString();

  // Is a round running? No: the client answers 1024.
  qsizetype mark = lobby.lines.size();
  lobby.Command(QStringLiteral("send 1125"));
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=1024"), 5000, mark)) << lobby.lines.join('\n').toStdString();

  // Leave: the leave frame, the close, then 1024 to the lobby.
  mark = lobby.lines.size();
  lobby.Command(QStringLiteral("send 1024"));
  ASSERT_TRUE(server.WaitLine(QStringLiteral("RECV cmd=16"), 10000)) << server.lines.join('\n').toStdString();
  const QByteArray leave = server.Received(16);
  ASSERT_EQ(leave.size(), kFrameSize);
  EXPECT_EQ(leave, QByteArray(reinterpret_cast<const char *>(LeaveFrame(0).data()), kFrameSize));
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=1024"), 10000, mark));
  EXPECT_EQ(client.proc.state(), QProcess::Running);

  // Connect again: the held login frame goes out once more.
  lobby.Command(QStringLiteral("send 22"));
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 20000)) << server.lines.join('\n').toStdString();
}

// The lobby asks the client to leave and a signal asks it to end, one
// just after the other, either way round: one leave frame reaches the
// server, and the client ends with 0.
TEST(LobbyEndToEnd, OneLeaveFrameWhenTheLobbysLeaveMeetsASignal) {
  for (const bool signalFirst : {false, true}) {
    SCOPED_TRACE(signalFirst ? "the signal first" : "the lobby's leave first");
    StandinProcess server;
    ASSERT_TRUE(server.Start(kTable + QStringLiteral(R"(
expect 16 timeout=20000
expect-close timeout=10000
wait 500
)")));
    LobbyStandin lobby;
    ClientProcess client;
    ASSERT_TRUE(StartAtLobby(server, lobby, client, QStringLiteral("ivy")));
    ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=771"), 10000)) << lobby.lines.join('\n').toStdString();
    if (signalFirst) {
      client.proc.terminate();
      lobby.Command(QStringLiteral("send 1024"));
    } else {
      // The leave frame is out; the client waits for it to reach the server.
      lobby.Command(QStringLiteral("send 1024"));
      ASSERT_TRUE(server.WaitLine(QStringLiteral("RECV cmd=16"), 10000)) << server.lines.join('\n').toStdString();
      client.proc.terminate();
    }
    ASSERT_TRUE(client.WaitFinished(10000)) << client.lines.join('\n').toStdString();
    EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.proc.exitCode(), 0) << client.lines.join('\n').toStdString();
    ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 10000)) << server.lines.join('\n').toStdString();
    qsizetype leaves = 0;
    for (const QString &l : server.lines) leaves += l.startsWith(QStringLiteral("RECV cmd=16 ")) ? 1 : 0;
    EXPECT_EQ(leaves, 1) << server.lines.join('\n').toStdString();
  }
}

// The login frame is in and its answer awaited when the lobby, in one
// write, asks the client to leave, whether a round runs and whether the
// login waits. The leave sends its frame and waits for it to go; the two
// questions behind it are answered inside that wait, in order (1024: no
// round runs; 1126: the login waits), before the leave is done and told
// (1024). Answered after the leave, the 771 would be a second leave.
TEST(LobbyEndToEnd, TheLobbysQuestionsBehindItsLeaveAreAnsweredInsideTheLeavesWait) {
  StandinProcess server;
  ASSERT_TRUE(server.Start(QStringLiteral("ignore 24") + kLoginFrame + kLeaveFrame));
  LobbyStandin lobby;
  ClientProcess client;
  ASSERT_TRUE(StartAtLobby(server, lobby, client, QStringLiteral("joy")));
  ASSERT_TRUE(server.WaitLine(QStringLiteral("RECV cmd=18"), 10000)) << server.lines.join('\n').toStdString();
  // What the lobby receives from here on, but the 22s said while the login
  // frame waited for its connection, which a loaded machine may bring late.
  const qsizetype mark = lobby.lines.size();
  const auto received = [&] {
    QList<int> out;
    const QString prefix = QStringLiteral("LOBBY RECV msg=");
    for (qsizetype i = mark; i < lobby.lines.size(); ++i) {
      if (!lobby.lines[i].startsWith(prefix)) continue;
      const int msg = lobby.lines[i].mid(prefix.size()).section(' ', 0, 0).toInt();
      if (msg != lobby_msg::kConnect) out.append(msg);
    }
    return out;
  };
  lobby.Command(QStringLiteral("burst 3 1024 1125 771"));
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 20000)) << server.lines.join('\n').toStdString();
  ASSERT_TRUE(PumpUntil([&] { return received().size() >= 3; }, 20000))
      << lobby.lines.join('\n').toStdString() << client.lines.join('\n').toStdString();
  EXPECT_EQ(received(), (QList<int>{lobby_msg::kLeft, lobby_msg::kLoginAwaited, lobby_msg::kLeft}))
      << lobby.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.state(), QProcess::Running);
}

// The lobby closes its link and stops accepting (its endpoint is there, its
// backlog full), then the game connection is lost: the lobby counts as
// there, so the reconnection goes on and the table is kept; once the lobby
// accepts again the link comes back.
TEST(LobbyEndToEnd, ABusyLobbyIsNotTakenForGone) {
  StandinProcess server;
  // A heartbeat queued while the connection was down may go out before the
  // reconnect frame.
  ASSERT_TRUE(server.Start(kLogin + QStringLiteral(R"(
expect 24 timeout=8000
close
ignore 24
accept timeout=20000
expect 28 timeout=20000
send 29 seat=1 v=0,0,0,1
ignore none
expect 24 timeout=8000
)")));
  LobbyStandin lobby;
  ClientProcess client;
  ASSERT_TRUE(StartAtLobby(server, lobby, client, QStringLiteral("hal")));
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=771"), 10000)) << lobby.lines.join('\n').toStdString();
  lobby.Command(QStringLiteral("busy"));
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY BUSY"), 5000)) << lobby.lines.join('\n').toStdString();

  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 40000))
      << server.lines.join('\n').toStdString() << client.lines.join('\n').toStdString();
  EXPECT_GE(client.IndexOf(QStringLiteral("it counts as there")), 0) << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.IndexOf(QStringLiteral("the lobby is gone")), -1);
  EXPECT_EQ(client.proc.state(), QProcess::Running);

  const qsizetype mark = lobby.lines.size();
  lobby.Command(QStringLiteral("ready"));
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY CONNECTED"), 10000, mark)) << client.lines.join('\n').toStdString();
  lobby.Command(QStringLiteral("send 1125"));
  EXPECT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg="), 5000, mark)) << lobby.lines.join('\n').toStdString();
}

// Mid-round the connection is lost and the server takes the reconnection
// but never answers it; the lobby then sends 1024. The client leaves: the
// held connection is closed and no new one is opened.
TEST(LobbyEndToEnd, LeavingDuringAnOutageEndsTheReconnection) {
  StandinProcess server;
  ASSERT_TRUE(server.Start(kTableThenReconnect + QStringLiteral(R"(
loop
accept timeout=0
end
)")));
  LobbyStandin lobby;
  ClientProcess client;
  ASSERT_TRUE(StartAtLobby(server, lobby, client, QStringLiteral("erin")));
  ASSERT_TRUE(server.WaitLine(QStringLiteral("RECV cmd=28"), 20000)) << server.lines.join('\n').toStdString();

  const qsizetype mark = lobby.lines.size();
  lobby.Command(QStringLiteral("send 1024"));
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=1024"), 10000, mark));
  const qsizetype left = server.lines.size();
  // Two reconnection periods and more.
  EXPECT_FALSE(server.WaitLine(QStringLiteral("ACCEPT"), 8000, left)) << server.lines.join('\n').toStdString();
  EXPECT_GE(server.IndexOf(QStringLiteral("CLOSED 2 by=client")), 0) << server.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.state(), QProcess::Running);
}

// The server's round end names the client's own seat among the players who
// leave: the client closes its connection and ends with 0. Nothing else
// follows: no leave frame, and the lobby's window is not asked to come back.
TEST(LobbyEndToEnd, TheOwnSeatLeavingAtTheRoundsEndLeavesTheLobbyAlone) {
  StandinProcess server;
  ASSERT_TRUE(server.Start(kTable + QStringLiteral(R"(
send 3 seat=1 @16=recv:16,16
send 3 seat=2 @16=text:"xiaoli"
send 3 seat=4 @16=text:"laozhang"
send 3 seat=8 @16=text:"dongfang"
send 16 seat=14 v=0,0,0,1
expect-close timeout=20000
wait 300
)")));
  LobbyStandin lobby;
  ClientProcess client;
  ASSERT_TRUE(StartAtLobby(server, lobby, client, QStringLiteral("gus")));
  ASSERT_TRUE(client.WaitFinished(30000)) << server.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(client.proc.exitCode(), 0) << client.lines.join('\n').toStdString();
  EXPECT_GE(client.IndexOf(QStringLiteral("the local player leaves the table")), 0)
      << client.lines.join('\n').toStdString();
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 10000)) << server.lines.join('\n').toStdString();
  EXPECT_EQ(server.IndexOf(QStringLiteral("RECV cmd=16 ")), -1) << server.lines.join('\n').toStdString();
  // The lobby reads everything the client sent before it sees the link go.
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY DISCONNECTED"), 10000)) << lobby.lines.join('\n').toStdString();
  EXPECT_GE(lobby.IndexOf(QStringLiteral("LOBBY RECV msg=771")), 0) << lobby.lines.join('\n').toStdString();
  EXPECT_EQ(lobby.IndexOf(QStringLiteral("LOBBY RECV msg=274 w=61728")), -1) << lobby.lines.join('\n').toStdString();
}

// The server refuses the reconnection after the lobby has gone: the box's
// OK finds no lobby to restore, and the client ends with the refusal's
// code, 5. The lobby goes once the reconnect frame has reached the server
// (with the socket down, the lobby's going would end the client with 0
// instead); the server refuses the frame 1 s later, which leaves the
// client time to find the lobby gone and comes well before the watchdog's
// look 2 s after the frame (which, with the frame unanswered and the lobby
// gone, would end the client with 0).
TEST(LobbyEndToEnd, ARefusedReconnectionWithTheLobbyGoneEndsWith5) {
  StandinProcess server;
  ASSERT_TRUE(server.Start(kTableThenReconnect + QStringLiteral(R"(
wait 1000
send 29 seat=1 v=0,0,0,0
expect-close timeout=10000
)")));
  LobbyStandin lobby;
  ClientProcess client;
  ASSERT_TRUE(StartAtLobby(server, lobby, client, QStringLiteral("jon")));
  ASSERT_TRUE(server.WaitLine(QStringLiteral("RECV cmd=28"), 30000)) << server.lines.join('\n').toStdString();
  lobby.Stop();
  ASSERT_TRUE(client.WaitLine(QStringLiteral("the lobby closed the link"), 20000))
      << client.lines.join('\n').toStdString();
  ASSERT_TRUE(client.WaitFinished(30000)) << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(client.proc.exitCode(), 5) << client.lines.join('\n').toStdString();
  EXPECT_GT(client.IndexOf(QStringLiteral("reconnection refused")), client.IndexOf(QStringLiteral("the lobby closed the link")))
      << client.lines.join('\n').toStdString();
  EXPECT_GE(server.IndexOf(QStringLiteral("RECV cmd=28")), 0) << server.lines.join('\n').toStdString();
}

// Once the client has logged in, the lobby stops reading and asks 'times'
// times whether a round runs.
::testing::AssertionResult HoldAndAsk(LobbyStandin &lobby, int times) {
  if (!lobby.WaitLine(QStringLiteral("LOBBY RECV msg=771"), 10000)) {
    return ::testing::AssertionFailure() << "no login: " << lobby.lines.join('\n').toStdString();
  }
  const qsizetype mark = lobby.lines.size();
  lobby.Command(QStringLiteral("hold"));
  lobby.Command(QStringLiteral("send 1125 0 0 %1").arg(times));
  if (!lobby.WaitLine(QStringLiteral("LOBBY SENT msg=1125"), 5000, mark)) {
    return ::testing::AssertionFailure() << "the lobby did not ask";
  }
  return ::testing::AssertionSuccess();
}

// The lines of a process that start with prefix, from index 'from' on.
qsizetype CountLines(const LineProcess &p, const QString &prefix, qsizetype from = 0) {
  qsizetype n = 0;
  for (qsizetype i = from; i < p.lines.size(); ++i) n += p.lines[i].startsWith(prefix) ? 1 : 0;
  return n;
}

// The lobby stops reading and asks, 3000 or 30,000 times, whether a round
// runs. The table goes on (its heartbeats reach the server, it
// reconnects); when the refused reconnection ends it, the last request to
// restore the lobby's window still reaches the lobby, which reads again only
// then, after the answers. The answers are all the same: those the system
// has not taken are one held answer, so nothing is dropped and the lobby
// reads fewer answers than it asked.
TEST(LobbyEndToEnd, ALobbyThatStopsReadingDoesNotHoldUpTheTable) {
  for (const int queries : {3000, 30000}) {
    SCOPED_TRACE(queries);
    StandinProcess server;
    ASSERT_TRUE(server.Start(kLogin + QStringLiteral(R"(
expect 24 timeout=8000
expect 24 timeout=8000
close
accept timeout=20000
expect 28 timeout=20000
send 29 seat=1 v=0,0,0,0
expect-close timeout=10000
)")));
    LobbyStandin lobby;
    ClientProcess client;
    ASSERT_TRUE(StartAtLobby(server, lobby, client, QStringLiteral("fay")));
    const qsizetype mark = lobby.lines.size();
    ASSERT_TRUE(HoldAndAsk(lobby, queries));

    ASSERT_TRUE(client.WaitLine(QStringLiteral("the program ends with code 5"), 40000))
        << server.lines.join('\n').toStdString() << client.lines.join('\n').toStdString();
    lobby.Command(QStringLiteral("resume"));
    ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=274 w=61728"), 10000, mark))
        << client.lines.join('\n').toStdString();
    const qsizetype answers = CountLines(lobby, QStringLiteral("LOBBY RECV msg=1024"), mark);
    EXPECT_GT(answers, 0);
    EXPECT_LT(answers, queries) << "repeats the lobby has not taken are joined";
    EXPECT_GE(client.IndexOf(QStringLiteral("told again, it replaces the held copy")), 0)
        << client.lines.join('\n').toStdString();
    EXPECT_EQ(client.IndexOf(QStringLiteral("dropped")), -1) << client.lines.join('\n').toStdString();
    qsizetype lastAnswer = -1;
    for (qsizetype i = mark; i < lobby.lines.size(); ++i) {
      if (lobby.lines[i].startsWith(QStringLiteral("LOBBY RECV msg=1024"))) lastAnswer = i;
    }
    EXPECT_GT(lobby.IndexOf(QStringLiteral("LOBBY RECV msg=274 w=61728"), mark), lastAnswer)
        << "the request comes after the answers";
    ASSERT_TRUE(client.WaitFinished(10000));
    EXPECT_EQ(client.proc.exitCode(), 5);
    EXPECT_TRUE(server.WaitLine(QStringLiteral("DONE"), 5000)) << server.lines.join('\n').toStdString();
  }
}

// A lobby that reads nothing while it asks far more than the client could
// hold for it: the answers it has not taken are joined, the heartbeats go on,
// and a request to end is still acted on.
TEST(LobbyEndToEnd, AnswersALobbyDoesNotTakeAreJoinedAndTheClientStillEnds) {
  StandinProcess server;
  ASSERT_TRUE(server.Start(kLogin + QStringLiteral(R"(
ignore 24
expect 16 timeout=60000
expect-close timeout=10000
)")));
  LobbyStandin lobby;
  ClientProcess client;
  ASSERT_TRUE(StartAtLobby(server, lobby, client, QStringLiteral("gus")));
  ASSERT_TRUE(HoldAndAsk(lobby, 9000));
  ASSERT_TRUE(client.WaitLine(QStringLiteral("told again, it replaces the held copy ( 1000 so far)"), 10000))
      << client.lines.join('\n').toStdString();
  const qsizetype beats = server.lines.size();
  ASSERT_TRUE(server.WaitLine(QStringLiteral("RECV cmd=24"), 15000, beats)) << server.lines.join('\n').toStdString();
  ASSERT_TRUE(server.WaitLine(QStringLiteral("RECV cmd=24"), 15000, server.IndexOf(QStringLiteral("RECV cmd=24"), beats) + 1));

  client.proc.terminate();
  ASSERT_TRUE(client.WaitFinished(10000)) << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(client.proc.exitCode(), 0);
  EXPECT_EQ(client.IndexOf(QStringLiteral("dropped")), -1) << client.lines.join('\n').toStdString();
  EXPECT_TRUE(server.WaitLine(QStringLiteral("DONE"), 5000)) << server.lines.join('\n').toStdString();
}

// The last "LOBBY RECV" line from index 'from' on, or empty.
QString LastReceived(const LineProcess &lobby, qsizetype from) {
  QString last;
  for (qsizetype i = from; i < lobby.lines.size(); ++i) {
    if (lobby.lines[i].startsWith(QStringLiteral("LOBBY RECV "))) last = lobby.lines[i];
  }
  return last;
}

// The lobby stops reading and asks the client 8,000 times to leave: it
// leaves once and says the table is left each time, also when it already
// is. Then the lobby asks it to connect again and it logs in. When the lobby
// reads again, the last thing it learns is that the client is logged in:
// the repeats of "table left" took no room from the login.
TEST(LobbyEndToEnd, ALobbyThatStopsReadingLearnsTheLoginAfterManyLeaves) {
  StandinProcess server;
  ASSERT_TRUE(server.Start(kTable + QStringLiteral(R"(
expect 16 timeout=20000
expect-close timeout=20000
accept timeout=60000
expect 18 timeout=60000
send 18 seat=1 v=0,0,0,1
expect-close timeout=120000
)")));
  LobbyStandin lobby;
  ClientProcess client;
  ASSERT_TRUE(StartAtLobby(server, lobby, client, QStringLiteral("ida")));
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=771"), 10000)) << lobby.lines.join('\n').toStdString();
  const qsizetype mark = lobby.lines.size();
  lobby.Command(QStringLiteral("hold"));
  lobby.Command(QStringLiteral("send 1024 0 0 8000"));
  lobby.Command(QStringLiteral("send 22"));
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY SENT msg=22"), 5000, mark)) << lobby.lines.join('\n').toStdString();
  ASSERT_TRUE(server.WaitLine(QStringLiteral("RECV cmd=16"), 20000)) << server.lines.join('\n').toStdString();
  ASSERT_TRUE(server.WaitLine(QStringLiteral("ACCEPT 2"), 60000))
      << server.lines.join('\n').toStdString() << client.lines.join('\n').toStdString();
  const qsizetype logins = client.IndexOf(QStringLiteral("login accepted"));
  ASSERT_GE(logins, 0);
  ASSERT_TRUE(client.WaitLine(QStringLiteral("login accepted"), 60000, logins + 1))
      << server.lines.join('\n').toStdString() << client.lines.join('\n').toStdString();

  lobby.Command(QStringLiteral("resume"));
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=771"), 10000, mark)) << client.lines.join('\n').toStdString();
  // Everything held before the login's 771 came before it (the link keeps
  // the order). Once logged in, with no round, the client tells the lobby
  // nothing on a clock of its own: a record after the 771 could only be one
  // held back, and it would come now.
  test::PauseUnstretched(1000);
  EXPECT_EQ(LastReceived(lobby, mark), QStringLiteral("LOBBY RECV msg=771 w=0 l=0"));
  const qsizetype left = CountLines(lobby, QStringLiteral("LOBBY RECV msg=1024"), mark);
  EXPECT_GT(left, 0);
  EXPECT_LT(left, 8000) << "repeats the lobby has not taken are joined";
  EXPECT_GE(lobby.IndexOf(QStringLiteral("LOBBY RECV msg=22"), mark), 0) << "the connection waited for is told too";
  EXPECT_EQ(client.IndexOf(QStringLiteral("dropped")), -1) << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.state(), QProcess::Running);
}

// The lobby is busy (its endpoint there, accepting nothing) from before the
// client starts, so what the client tells it is held: the wait for the
// login and the login. A request to end then gives the held records their
// bounded while to leave (2 s), the lobby tried again with pauses between:
// the client ends with 0, having tried the lobby no more often than the
// pauses allow (a link that tried again at once would try it thousands of
// times, spending the 2 s on a core). What the stop costs in CPU time is
// measured by the benchmarks. The while and its line come before the
// orderly end, the last line.
TEST(LobbyEndToEnd, TheEndWithABusyLobbySpinsNothing) {
  StandinProcess server;
  ASSERT_TRUE(server.Start(kTable + QStringLiteral("expect-close timeout=60000\n")));
  LobbyStandin lobby;
  ASSERT_TRUE(lobby.Start(LobbyCaption(server)));
  lobby.Command(QStringLiteral("busy"));
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY BUSY"), 5000)) << lobby.lines.join('\n').toStdString();
  ClientProcess client;
  ASSERT_TRUE(StartFromLobby(server, client, QStringLiteral("jo")));
  ASSERT_TRUE(client.WaitLine(QStringLiteral("login accepted"), 20000))
      << server.lines.join('\n').toStdString() << client.lines.join('\n').toStdString();
  ASSERT_GE(client.IndexOf(QStringLiteral("it counts as there")), 0) << client.lines.join('\n').toStdString();

  client.proc.terminate();
  ASSERT_TRUE(client.WaitFinished(20000)) << "the client did not end\n" << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(client.proc.exitCode(), 0);
  const qsizetype notTaken = client.IndexOf(QStringLiteral("did not take the last"));
  EXPECT_GE(notTaken, 0) << "records were held for the busy lobby to the end\n"
                         << client.lines.join('\n').toStdString();
  // The lobby's while and its line come before the orderly end, which is
  // the last line the client writes.
  const qsizetype end = client.IndexOf(QStringLiteral("orderly end"));
  ASSERT_GE(end, 0) << client.lines.join('\n').toStdString();
  EXPECT_LT(notTaken, end) << client.lines.join('\n').toStdString();
  for (qsizetype i = end + 1; i < client.lines.size(); ++i) {
    EXPECT_FALSE(client.lines[i].startsWith(QStringLiteral("mj."))) << "after the end: " << client.lines[i].toStdString();
  }
  // One try before each pause of the while and one after the last.
  const int tries = BusyLobbyEndTries(client.lines);
  EXPECT_GE(tries, 2) << "the lobby was tried again within the while\n" << client.lines.join('\n').toStdString();
  EXPECT_LE(tries, LocalLobbyLink::kEndFlushMs / LocalLobbyLink::kConnectPauseMs + 1);
}

class ProxyEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (MicrosocksProcess::Program().isEmpty()) GTEST_SKIP() << "microsocks is not installed";
  }
  static QString ProxyLine(int serverPort, int proxyPort, const QString &user, const QString &pass) {
    return QStringLiteral("erin$tok$127.0.0.1$%1$Room$5$127.0.0.1$%2$%3$%4$1$$Table$0$0$")
        .arg(serverPort)
        .arg(proxyPort)
        .arg(user, pass);
  }
};

TEST_F(ProxyEndToEnd, LogsInThroughTheProxyWithAndWithoutPassword) {
  const QStringList users[] = {{}, {QStringLiteral("u1"), QStringLiteral("secret")}};
  for (const QStringList &cred : users) {
    StandinProcess server;
    ASSERT_TRUE(server.Start(kTable + QStringLiteral("wait 300\n")));
    MicrosocksProcess proxy;
    const QStringList extra = cred.isEmpty() ? QStringList{} : QStringList{"-u", cred[0], "-P", cred[1]};
    ASSERT_TRUE(proxy.Start(extra));
    ClientProcess client;
    ASSERT_TRUE(client.Start(ProxyLine(server.port, proxy.port, cred.value(0), cred.value(1))));
    ASSERT_TRUE(server.WaitLine(QStringLiteral("RECV cmd=18"), 10000)) << server.lines.join('\n').toStdString();
    ASSERT_TRUE(client.WaitLine(QStringLiteral("login accepted"), 10000)) << client.lines.join('\n').toStdString();
  }
}

// The server takes the login through the proxy and drops it without an
// answer, then is away for a while: the client tries again through the
// proxy, without a message box for the attempts the proxy could not
// connect, and logs in once the server is back.
TEST_F(ProxyEndToEnd, ALoginDroppedBeforeItsAnswerIsTriedAgainThroughTheProxy) {
  const quint16 port = QuietLoopbackPort();
  MicrosocksProcess proxy;
  ASSERT_TRUE(proxy.Start());
  ClientProcess client;
  {
    StandinProcess first;
    ASSERT_TRUE(first.Start(QStringLiteral(R"(
accept timeout=10000
expect 18 timeout=10000
close
)"),
                            port));
    ASSERT_TRUE(client.Start(ProxyLine(port, proxy.port, QString(), QString())));
    ASSERT_TRUE(first.WaitLine(QStringLiteral("DONE"), 10000)) << first.lines.join('\n').toStdString();
    ASSERT_TRUE(first.WaitFinished(5000));
  }
  ASSERT_TRUE(client.WaitLine(QStringLiteral("the attempt through the proxy failed"), 20000))
      << client.lines.join('\n').toStdString();
  StandinProcess server;
  ASSERT_TRUE(server.Start(QStringLiteral(R"(
ignore 24
accept timeout=20000
expect 18 @14=1 @16=text:"erin" timeout=10000
send 18 seat=1 v=0,0,0,1
wait 300
)"),
                           port));
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 20000)) << server.lines.join('\n').toStdString();
  EXPECT_TRUE(client.WaitLine(QStringLiteral("login accepted"), 5000)) << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.IndexOf(QStringLiteral("box:")), -1) << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.state(), QProcess::Running);
}

// The proxy cannot reach the server at start-up: the failure is said in a
// box that nobody answers, and while it stays open the start-up is tried
// again through the proxy every 3 seconds, without a box per attempt; the
// client logs in once the server is there. SIGTERM ends it with 0, with
// the box still open and never answered.
TEST_F(ProxyEndToEnd, AStartUpThatFailsIsTriedAgainWhileItsBoxIsOpen) {
  for (const bool serverComes : {true, false}) {
    SCOPED_TRACE(serverComes ? "the server comes" : "the server stays away");
    const quint16 port = QuietLoopbackPort();
    MicrosocksProcess proxy;
    ASSERT_TRUE(proxy.Start());
    ClientProcess client;
    QProcessEnvironment env = client.proc.processEnvironment();
    env.remove(QStringLiteral("MJ_TEST_AUTOCLOSE_BOXES"));  // the box waits for a click that never comes
    client.proc.setProcessEnvironment(env);
    ASSERT_TRUE(client.Start(ProxyLine(port, proxy.port, QString(), QString())));
    ASSERT_TRUE(client.WaitLine(QStringLiteral("message box:"), 15000)) << client.lines.join('\n').toStdString();
    EXPECT_GE(client.IndexOf(QStringLiteral("通过代理连接主站失败！")), 0);
    const qsizetype boxed = client.lines.size();
    ASSERT_TRUE(client.WaitLine(QStringLiteral("the attempt through the proxy failed"), 10000, boxed))
        << client.lines.join('\n').toStdString();
    StandinProcess server;
    if (serverComes) {
      ASSERT_TRUE(server.Start(kTable + QStringLiteral("wait 300\n"), port));
      ASSERT_TRUE(server.WaitLine(QStringLiteral("RECV cmd=18"), 15000)) << server.lines.join('\n').toStdString();
      ASSERT_TRUE(client.WaitLine(QStringLiteral("login accepted"), 10000)) << client.lines.join('\n').toStdString();
    } else {
      const qsizetype once = client.lines.size();
      ASSERT_TRUE(client.WaitLine(QStringLiteral("the attempt through the proxy failed"), 10000, once))
          << client.lines.join('\n').toStdString();
    }
    qsizetype boxes = 0;
    for (const QString &l : client.lines) boxes += l.contains(QStringLiteral("message box:")) ? 1 : 0;
    EXPECT_EQ(boxes, 1) << client.lines.join('\n').toStdString();

    client.proc.terminate();
    ASSERT_TRUE(client.WaitFinished(10000)) << client.lines.join('\n').toStdString();
    EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.proc.exitCode(), 0);
  }
}

// The lobby's connect-again (22) at a table reached through the proxy:
// mid-round, while the login waits for its answer, and once more after the
// login it brought. Each closes the connection held, and exactly one
// handshake through the proxy follows and carries exactly one login on a
// new connection to the server: the table is joined again (its heartbeat
// goes on the new connection) and the round goes on (a prompt is passed).
TEST_F(ProxyEndToEnd, TheLobbysConnectAgainLogsInOnceOnANewConnectionThroughTheProxy) {
  // The login after a 22: the next connection's login, accepted.
  const QString loginAgain = QStringLiteral(R"(
expect-close timeout=60000
accept timeout=30000
expect 18 @14=1 @16=text:"eve" @19=0 timeout=30000
send 18 seat=1 v=0,8,0,1
)");
  // The table joined: the heartbeat comes on the connection (every 5 s).
  const QString heartbeat = QStringLiteral("ignore none\nexpect 24 timeout=20000\nwait 300\n");
  struct Case {
    const char *name;
    QString script;
    // When the lobby sends its 22s: after this many of the server's lines
    // starting with 'before'.
    QString before;
    QList<int> after;
  };
  const Case cases[] = {
      {"mid-round",
       QString::fromUtf8(test::kSeatedEve) + QStringLiteral("send 4 seat=1 v=3,4,2,5\n") + loginAgain +
           QStringLiteral("send 6 seat=1 aux=5 v=1,0,0,0 @100=1\n"
                          "expect 7 seat=1 aux=5 v=1,0,0,0 tag=held timeout=15000\n") +
           heartbeat,
       QStringLiteral("SEND cmd=4 "), {1}},
      {"in the login wait",
       QStringLiteral("ignore 24\naccept timeout=20000\nexpect 18 timeout=20000\n") + loginAgain + heartbeat,
       QStringLiteral("RECV cmd=18 "), {1}},
      {"twice, one after the other",
       QString::fromUtf8(test::kSeatedEve) + loginAgain + loginAgain + heartbeat,
       QStringLiteral("SEND cmd=18 "), {1, 2}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StandinProcess server;
    ASSERT_TRUE(server.Start(c.script));
    MicrosocksProcess proxy;
    ASSERT_TRUE(proxy.Start());
    LobbyStandin lobby;
    const QString caption = QStringLiteral("Game centre %1").arg(server.port);
    ASSERT_TRUE(lobby.Start(caption));
    ClientProcess client;
    ASSERT_TRUE(client.Start(QStringLiteral("eve$tok$127.0.0.1$%1$Room$5$127.0.0.1$%2$$$1$%3$Table$0$0$")
                                 .arg(server.port)
                                 .arg(proxy.port)
                                 .arg(caption)));
    qsizetype mark = 0;
    for (const int n : c.after) {
      ASSERT_TRUE(PumpUntil([&] { return CountLines(server, c.before) >= n; }, 60000))
          << server.lines.join('\n').toStdString() << client.lines.join('\n').toStdString();
      if (c.before == QStringLiteral("SEND cmd=4 ")) {
        // The round has started: its wall is built.
        ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=1127"), 20000)) << lobby.lines.join('\n').toStdString();
      }
      // The client's own lines of the n connections so far are in before
      // the mark: its log and the server's come through separate pipes, so
      // the server's line can come first.
      ASSERT_TRUE(PumpUntil(
          [&] { return CountLines(client, QStringLiteral("mj.proxy: the proxy has connected to the game server")) >= n; },
          30000))
          << client.lines.join('\n').toStdString();
      mark = client.lines.size();
      lobby.Command(QStringLiteral("send 22"));
      ASSERT_TRUE(server.WaitLine(QStringLiteral("ACCEPT %1").arg(n + 1), 30000))
          << server.lines.join('\n').toStdString() << client.lines.join('\n').toStdString();
    }
    ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 60000))
        << server.lines.join('\n').toStdString() << client.lines.join('\n').toStdString();
    EXPECT_EQ(server.IndexOf(QStringLiteral("FAIL")), -1) << server.lines.join('\n').toStdString();
    // One connection for each 22 besides the first, and one login on each.
    EXPECT_EQ(CountLines(server, QStringLiteral("ACCEPT ")), c.after.size() + 1) << server.lines.join('\n').toStdString();
    EXPECT_EQ(CountLines(server, QStringLiteral("RECV cmd=18 ")), c.after.size() + 1)
        << server.lines.join('\n').toStdString();
    // After the last 22: one handshake, which got through, and no failure.
    EXPECT_EQ(CountLines(client, QStringLiteral("mj.proxy: connecting to the proxy"), mark), 1)
        << client.lines.mid(mark).join('\n').toStdString();
    EXPECT_EQ(CountLines(client, QStringLiteral("mj.proxy: the proxy has connected to the game server"), mark), 1)
        << client.lines.mid(mark).join('\n').toStdString();
    EXPECT_EQ(client.IndexOf(QStringLiteral("the connection to the proxy ended"), mark), -1)
        << client.lines.mid(mark).join('\n').toStdString();
    EXPECT_GE(client.IndexOf(QStringLiteral("login accepted"), mark), 0) << client.lines.mid(mark).join('\n').toStdString();
    EXPECT_EQ(client.proc.state(), QProcess::Running);
  }
}

TEST_F(ProxyEndToEnd, WrongPasswordAndClosedTargetAreReported) {
  struct Case { bool wrongPassword; const char *text; };
  const Case cases[] = {{true, "代理服务器用户验证失败！"}, {false, "通过代理连接主站失败！"}};
  for (const Case &cs : cases) {
    MicrosocksProcess proxy;
    ASSERT_TRUE(proxy.Start({"-u", "u1", "-P", "secret"}));
    const int target = cs.wrongPassword ? 1 : QuietLoopbackPort();  // closed port: nothing listens
    ClientProcess client;
    ASSERT_TRUE(client.Start(ProxyLine(target, proxy.port, QStringLiteral("u1"),
                                       cs.wrongPassword ? QStringLiteral("nope") : QStringLiteral("secret"))));
    EXPECT_TRUE(client.WaitLine(QString::fromUtf8(cs.text), 10000)) << client.lines.join('\n').toStdString();
  }
}

// The client is seated when the lobby, in one go, asks 3,000 times whether
// a round runs, asks it to leave, and closes its link: more than the client
// reads at a time, and its first answer already meets the closed link. Every
// record is still read: the leave is done (the server gets the leave frame
// and the close), and the client says so; the answers that found the link
// closed are dropped, which it says once.
TEST(LobbyBurstEndToEnd, TheLobbysLeaveAfterABurstIsDoneThoughItClosedTheLinkAtOnce) {
  StandinProcess server;
  ASSERT_TRUE(server.Start(kTable + kLeaveFrame));
  LobbyStandin lobby;
  ClientProcess client;
  ASSERT_TRUE(StartAtLobby(server, lobby, client, QStringLiteral("lee")));
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=771"), 20000)) << client.lines.join('\n').toStdString();

  // One write to the lobby: it runs the three at once.
  const qsizetype mark = lobby.lines.size();
  lobby.Command(QStringLiteral("burst 3000 1125\nsend 1024\nclose"));
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY CLOSING links=1"), 10000, mark))
      << lobby.lines.join('\n').toStdString();
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 40000))
      << server.lines.join('\n').toStdString() << client.lines.mid(client.lines.size() - 30).join('\n').toStdString();
  EXPECT_EQ(server.IndexOf(QStringLiteral("FAIL")), -1) << server.lines.join('\n').toStdString();
  EXPECT_TRUE(client.WaitLine(QStringLiteral("the lobby's message 1024 leaves the table"), 10000))
      << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.lines.filter(QStringLiteral("the lobby no longer reads the link")).size(), 1)
      << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.state(), QProcess::Running) << "the client waits for the lobby's next table";
}

}  // namespace
}  // namespace mj
