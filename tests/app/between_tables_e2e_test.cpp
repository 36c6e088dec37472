// The real client between tables, started from the stand-in lobby against
// the stand-in server: once the table is left (the lobby's 1024, its 771
// with no round, the server's end of the session) the client lives on while
// its lobby is there, and ends with 0 once the lobby has been killed. A
// lobby that only closes its link is still there: the client links again
// and the lobby's next 22 reaches it.
#include "support/processes.h"

#include <gtest/gtest.h>

#include <ostream>

namespace mj {
namespace {

using namespace mj::test;

// Why the client ends: it looked for its lobby between tables.
const QString kGone = QStringLiteral("between tables the lobby is gone");

// The table's server seats the client's login, then plays 'rest'.
QString Seated(const QString &rest) {
  return QStringLiteral(R"(
ignore 24
accept timeout=20000
expect 18 timeout=20000
send 18 seat=1 v=0,0,0,1
)") + rest;
}

// After the login: the client's leave frame and its close.
const QString kLeaves = QStringLiteral(R"(
expect 16 timeout=60000
expect-close timeout=60000
)");

class BetweenTables : public ::testing::Test {
 protected:
  // The server plays 'script'; the lobby listens and the client, started
  // with its line, logs in (the lobby hears its 771).
  void StartSeated(const QString &script) {
    ASSERT_TRUE(server_.Start(script));
    const QString caption = QStringLiteral("Game centre %1").arg(server_.port);
    ASSERT_TRUE(lobby_.Start(caption));
    ASSERT_TRUE(client_.Start(
        QStringLiteral("ann$tok$127.0.0.1$%1$Room$0$$0$$$1$%2$Table$0$0$").arg(server_.port).arg(caption)));
    ASSERT_TRUE(lobby_.WaitLine(QStringLiteral("LOBBY RECV msg=771"), 20000)) << Log();
  }

  // The lobby asks the client to leave with 'message' (1024, or 771 with no
  // round running): the client leaves, its leave frame reaches the server,
  // and the lobby hears that the table is left (1024).
  void LeaveOn(int message) {
    const qsizetype mark = lobby_.lines.size();
    lobby_.Command(QStringLiteral("send %1").arg(message));
    ASSERT_TRUE(lobby_.WaitLine(QStringLiteral("LOBBY RECV msg=1024"), 20000, mark)) << Log();
    ASSERT_TRUE(server_.WaitLine(QStringLiteral("RECV cmd=16 "), 20000)) << Log();
  }

  // The lobby is killed: the client, between tables, ends with 0 and says
  // why. It restores nothing: there is nothing to restore.
  void KillTheLobbyAndExpectTheEnd() {
    ASSERT_EQ(client_.proc.state(), QProcess::Running) << Log();
    lobby_.proc.kill();
    ASSERT_TRUE(lobby_.WaitFinished(10000));
    ASSERT_TRUE(client_.WaitFinished(20000)) << "the client outlived its lobby\n" << Log();
    EXPECT_EQ(client_.proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client_.proc.exitCode(), 0) << Log();
    EXPECT_GE(client_.IndexOf(kGone), 0) << Log();
  }

  std::string Log() const {
    return (QStringLiteral("client:\n") + client_.lines.join('\n') + QStringLiteral("\nlobby:\n") +
            lobby_.lines.join('\n') + QStringLiteral("\nserver:\n") + server_.lines.join('\n'))
        .toStdString();
  }

  StandinProcess server_;
  LobbyStandin lobby_;
  ClientProcess client_;
};

struct LeaveCase {
  const char *name;
  int message;
};
void PrintTo(const LeaveCase &c, std::ostream *os) { *os << c.name; }

class LobbyLeave : public BetweenTables, public ::testing::WithParamInterface<LeaveCase> {};

// The lobby's 1024, or its 771 with no round running: the client leaves the
// table and answers 1024; killed afterwards, the lobby takes the client
// with it.
TEST_P(LobbyLeave, TheClientEndsOnceItsLobbyIsKilled) {
  StartSeated(Seated(kLeaves));
  LeaveOn(GetParam().message);
  KillTheLobbyAndExpectTheEnd();
}

INSTANTIATE_TEST_SUITE_P(Client, LobbyLeave,
                         ::testing::Values(LeaveCase{"Leave1024", 1024}, LeaveCase{"LoggedIn771", 771}),
                         [](const auto &info) { return std::string(info.param.name); });

// The server ends the session (its command 22): the client closes the
// connection and shows the notice (no box: it stays up). With the notice
// up and no table, the lobby killed takes the client with it.
TEST_F(BetweenTables, AfterTheServersEndOfTheSessionTheClientEndsOnceItsLobbyIsKilled) {
  StartSeated(Seated(QStringLiteral(R"(
wait 300
send 22 @16=gbk:"本桌游戏已结束"
expect-close timeout=60000
)")));
  ASSERT_TRUE(server_.WaitLine(QStringLiteral("DONE"), 30000)) << Log();
  ASSERT_TRUE(client_.WaitLine(QStringLiteral("the game has ended"), 20000)) << Log();
  KillTheLobbyAndExpectTheEnd();
}

// Between tables the lobby closes its link, its endpoint still listening:
// a 22 it sends at once reaches nobody (it has no link). The client goes
// on: it links again at its next look for the lobby, and the lobby's next
// 22 reaches it and it logs in on a new connection.
TEST_F(BetweenTables, ALobbyThatOnlyClosesItsLinkKeepsTheClientAndItsNext22ReachesIt) {
  StartSeated(Seated(kLeaves + QStringLiteral(R"(
accept timeout=60000
expect 18 timeout=60000
send 18 seat=1 v=0,0,0,1
expect-close timeout=0
)")));
  LeaveOn(1024);
  const qsizetype mark = lobby_.lines.size();
  // One write: the 22 follows the close with no link left.
  lobby_.Command(QStringLiteral("close\nsend 22"));
  ASSERT_TRUE(lobby_.WaitLine(QStringLiteral("LOBBY SENT msg=22"), 10000, mark)) << Log();
  EXPECT_GE(lobby_.IndexOf(QStringLiteral("LOBBY SENT msg=22 w=0 l=0 to=0"), mark), 0) << Log();
  ASSERT_TRUE(lobby_.WaitLine(QStringLiteral("LOBBY DISCONNECTED"), 10000, mark)) << Log();
  const qsizetype closed = lobby_.IndexOf(QStringLiteral("LOBBY DISCONNECTED"), mark);
  ASSERT_TRUE(lobby_.WaitLine(QStringLiteral("LOBBY CONNECTED"), 20000, closed)) << "the client did not link again\n"
                                                                                  << Log();
  EXPECT_EQ(client_.proc.state(), QProcess::Running) << Log();
  EXPECT_EQ(client_.IndexOf(kGone), -1) << Log();

  const qsizetype again = lobby_.lines.size();
  lobby_.Command(QStringLiteral("send 22"));
  ASSERT_TRUE(lobby_.WaitLine(QStringLiteral("LOBBY SENT msg=22 w=0 l=0 to=1"), 10000, again)) << Log();
  // The client logs in on a new connection and tells the lobby.
  ASSERT_TRUE(lobby_.WaitLine(QStringLiteral("LOBBY RECV msg=771"), 30000, again)) << Log();
  EXPECT_GE(server_.IndexOf(QStringLiteral("ACCEPT 2")), 0) << Log();
  EXPECT_EQ(client_.proc.state(), QProcess::Running) << Log();
}

}  // namespace
}  // namespace mj
