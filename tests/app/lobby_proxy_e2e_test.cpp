// The real client with the stand-in lobby, and through a real SOCKS5 proxy.
#include "session/frame.h"
#include "support/processes.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using namespace mj::test;

const QString kTable = QStringLiteral(R"(
ignore 24
accept timeout=10000
expect 18 timeout=10000
send 18 seat=1 v=0,0,0,1
)");

// The lobby started for the stand-in's table, then the client logging in as
// 'name' from it.
::testing::AssertionResult StartAtLobby(const StandinProcess &server, LobbyStandin &lobby, ClientProcess &client,
                                        const QString &name) {
  const QString caption = QStringLiteral("Game centre %1").arg(server.port);
  if (!lobby.Start(caption)) return ::testing::AssertionFailure() << "the lobby did not start";
  if (!client.Start(QStringLiteral("%1$tok$127.0.0.1$%2$Room$0$$0$$$1$%3$Table$0$0$")
                        .arg(name)
                        .arg(server.port)
                        .arg(caption))) {
    return ::testing::AssertionFailure() << "the client did not start";
  }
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

// Mid-round the connection is lost and the server takes the reconnection
// but never answers it; the lobby then sends 1024. The client leaves: the
// held connection is closed and no new one is opened.
TEST(LobbyEndToEnd, LeavingDuringAnOutageEndsTheReconnection) {
  StandinProcess server;
  ASSERT_TRUE(server.Start(kTable + QStringLiteral(R"(
wait 300
close
accept timeout=20000
expect 28 timeout=20000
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

}  // namespace
}  // namespace mj
