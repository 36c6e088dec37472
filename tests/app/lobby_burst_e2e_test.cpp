// The real client, started from the stand-in lobby, against a game server
// that answers no connection request, gets a burst of the lobby's records in
// one write; an end signal still ends it promptly and in order.
#include "support/lobby_process.h"
#include "support/processes.h"
#include "support/unanswered_listener.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using namespace mj::test;

// 1,000 records in one write: connect again, leave, leave (771), in turn.
// Each connect again starts a connection the server never answers, and each
// leave closes it: none of that may hold the client. After the signal the
// client ends with 0 through its orderly end.
TEST(LobbyBurstEndToEnd, AnEndSignalIsReadDuringABurstAgainstAServerThatNeverAnswers) {
  UnansweredListener server;
  ASSERT_TRUE(server.Open()) << "no listener whose connection requests go unanswered";
  const QString caption = QStringLiteral("Game centre %1").arg(server.port());
  LobbyStandin lobby;
  ASSERT_TRUE(lobby.Start(caption));
  ClientProcess client;
  ASSERT_TRUE(client.Start(QStringLiteral("kim$tok$127.0.0.1$%1$Room$0$$0$$$1$%2$Table$0$0$").arg(server.port()).arg(caption)));
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY CONNECTED"), 20000)) << client.lines.join('\n').toStdString();
  // The client's own connection waits for an answer that never comes.
  ASSERT_TRUE(PumpUntil([&] { return server.Unanswered() >= 1; }, 20000)) << client.lines.join('\n').toStdString();

  const qsizetype lobbyMark = lobby.lines.size();
  lobby.Command(QStringLiteral("burst 1000 22 1024 771"));
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY SENT burst records=1000 to=1"), 10000, lobbyMark))
      << lobby.lines.join('\n').toStdString();
  // The client is at the burst: it has left the table and told the lobby.
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=1024"), 20000, lobbyMark))
      << client.lines.join('\n').toStdString();

  const qsizetype signalMark = client.lines.size();
  client.proc.terminate();
  ASSERT_TRUE(client.WaitFinished(20000)) << "the end signal was not read; the client is at: "
                                          << client.lines.mid(client.lines.size() - 20).join('\n').toStdString();
  EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(client.proc.exitCode(), 0) << client.lines.join('\n').toStdString();
  const qsizetype asked = client.IndexOf(QStringLiteral("asks the program to end"), signalMark);
  const qsizetype ended = client.IndexOf(QStringLiteral("orderly end"), signalMark);
  ASSERT_GE(asked, 0) << client.lines.join('\n').toStdString();
  EXPECT_GT(ended, asked);
  EXPECT_EQ(ended, client.lines.size() - 1) << "nothing after the orderly end";
  // No close waited for a connection the server never answered.
  EXPECT_EQ(client.IndexOf(QStringLiteral("did not close in")), -1) << client.lines.join('\n').toStdString();
}

}  // namespace
}  // namespace mj
