// The real client with the stand-in lobby and server: a prompt left alone
// with a timeout limit of one hides the table (the boss key) and the lobby
// is minimised, while the countdown's pass still leaves.
#include "support/processes.h"
#include "support/standin_scripts.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using test::ClientProcess;
using test::LobbyStandin;
using test::StandinProcess;

TEST(BossKeyEndToEnd, TimeoutLimitOneMinimisesTheLobbyAndPasses) {
  // The login answer's byte 9 is the timeout limit: 1.
  QString seated = QString::fromUtf8(test::kSeatedEve);
  ASSERT_TRUE(seated.contains(QStringLiteral("send 18 seat=1 v=0,8,0,1")));
  seated.replace(QStringLiteral("send 18 seat=1 v=0,8,0,1"), QStringLiteral("send 18 seat=1 v=1,8,0,1"));
  StandinProcess server;
  ASSERT_TRUE(server.Start(seated + QString::fromUtf8(test::kEvePromptRunsOut)));
  LobbyStandin lobby;
  const QString caption = QStringLiteral("Game centre %1").arg(server.port);
  ASSERT_TRUE(lobby.Start(caption));
  ClientProcess client;
  ASSERT_TRUE(client.Start(
      QStringLiteral("eve$t$127.0.0.1$%1$Room$0$$0$$$1$%2$Table$0$0$").arg(server.port).arg(caption)));

  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 40000)) << server.lines.join('\n').toStdString();
  // The lobby's system command: minimise (274, 61472).
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=274 w=61472"), 5000))
      << lobby.lines.join('\n').toStdString();
  EXPECT_TRUE(client.WaitLine(QStringLiteral("mj.hands.input: boss key"), 10000)) << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.state(), QProcess::Running);
}

}  // namespace
}  // namespace mj
