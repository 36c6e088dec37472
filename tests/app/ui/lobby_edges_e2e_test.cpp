// The client in this process with the stand-in lobby and server, at the
// edges of a table visit: behind a box that ends the program the lobby's
// questions are still answered and nothing else is done; the lobby's
// connect-again that comes while the exit waits for its leave frame is kept
// and connects once the exit is done; after the exit the client ends once
// its lobby has gone.
#include "app/client_app.h"
#include "session/lobby.h"
#include "session/ui/exit_dialogs.h"
#include "support/category_log.h"
#include "support/processes.h"
#include "support/real_boxes.h"
#include "support/table_clicks.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTimer>

namespace mj {
namespace {

using test::LobbyStandin;
using test::PumpUntil;
using test::StandinProcess;

// The server takes the client's login and seats it.
const QString kSeated = QStringLiteral(R"(
ignore 24
accept timeout=20000
expect 18
send 18 seat=1 v=0,0,0,1
)");

QString Caption(const StandinProcess &server) { return QStringLiteral("Game centre %1").arg(server.port); }

// The lobby's line for 'name' at the stand-in's table.
QString LobbyLine(const StandinProcess &server, const QString &name) {
  return QStringLiteral("%1$t$127.0.0.1$%2$Room$0$$0$$$1$%3$Table$0$0$")
      .arg(name)
      .arg(server.port)
      .arg(Caption(server));
}

// What the lobby received from the client, by message number, from line
// 'from' on.
QList<int> LobbyReceived(const LobbyStandin &lobby, qsizetype from) {
  QList<int> out;
  const QString prefix = QStringLiteral("LOBBY RECV msg=");
  for (qsizetype i = from; i < lobby.lines.size(); ++i) {
    if (lobby.lines[i].startsWith(prefix)) out.append(lobby.lines[i].mid(prefix.size()).section(' ', 0, 0).toInt());
  }
  return out;
}

qsizetype Count(const QStringList &lines, const QString &prefix) {
  qsizetype n = 0;
  for (const QString &l : lines) n += l.startsWith(prefix) ? 1 : 0;
  return n;
}

// The server takes the client's leave frame and the close, then the next
// connection's login, and holds that table until the test ends it. The
// steps' limits are only a safety net for a client that never comes.
const QString kLeftThenTakenAgain = QStringLiteral(R"(
expect 16 timeout=60000
expect-close timeout=60000
accept timeout=60000
expect 18 timeout=60000
send 18 seat=1 v=0,0,0,1
expect-close timeout=0
)");

// The table being left got one leave frame; then the new connection logged
// in, and it stays while the server holds the table (which it does until
// the test has looked, however slow a loaded machine makes the looking).
void ExpectOneLeaveThenALoginThatStays(StandinProcess &server, ClientApp &client) {
  ASSERT_TRUE(PumpUntil([&] { return Count(server.lines, QStringLiteral("SEND cmd=18")) == 2; }, 60000))
      << server.lines.join('\n').toStdString();
  EXPECT_EQ(Count(server.lines, QStringLiteral("RECV cmd=16 ")), 1) << server.lines.join('\n').toStdString();
  ASSERT_TRUE(PumpUntil([&] { return client.data().session.LoggedIn != 0; }, 30000));
  EXPECT_FALSE(PumpUntil([&] { return !client.session().Connected(); }, 1500));
  EXPECT_EQ(server.IndexOf(QStringLiteral("FAIL")), -1) << server.lines.join('\n').toStdString();
  EXPECT_EQ(server.IndexOf(QStringLiteral("CLOSED 2")), -1) << server.lines.join('\n').toStdString();
  EXPECT_EQ(server.proc.state(), QProcess::Running) << server.lines.join('\n').toStdString();
  server.Stop();
  PumpUntil([&] { return !client.session().Connected(); }, 5000);
}

// The server seats the client's login and plays 'rest'; the lobby listens;
// the client, started with the lobby's line, has logged in and told the
// lobby (771).
void StartSeated(StandinProcess &server, LobbyStandin &lobby, ClientApp &client, const QString &rest) {
  ASSERT_TRUE(server.Start(kSeated + rest));
  ASSERT_TRUE(lobby.Start(Caption(server)));
  ASSERT_EQ(client.Start(LobbyLine(server, QStringLiteral("amy"))), -1);
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=771"), 20000)) << lobby.lines.join('\n').toStdString();
  ASSERT_TRUE(PumpUntil([&] { return client.data().session.LoggedIn != 0; }, 10000));
}

// The server refuses the reconnection: behind its box the lobby asks
// whether the login waits (771), asks the client to leave (1024) and asks
// whether a round runs (1125). The questions are answered (1126, then 1024
// for no round), in order; the leave is not done: no leave frame reaches
// the server, the table stays joined and drawn. The box's OK then restores
// the lobby and ends the program with 5.
TEST(LobbyEdges, BehindARefusalBoxTheLobbysQuestionsAreAnsweredAndItsLeaveIsNotDone) {
  test::RealBoxes real;
  StandinProcess server;
  ASSERT_TRUE(server.Start(kSeated + QStringLiteral(R"(
wait 200
close
accept timeout=20000
expect 28 timeout=20000
send 29 seat=1 v=0,0,0,0
expect-close timeout=60000
)")));
  LobbyStandin lobby;
  ASSERT_TRUE(lobby.Start(Caption(server)));
  auto client = std::make_unique<ClientApp>();
  ASSERT_EQ(client->Start(LobbyLine(server, QStringLiteral("amy"))), -1);
  ASSERT_TRUE(PumpUntil([&] { return server.IndexOf(QStringLiteral("SEND cmd=29")) >= 0; }, 30000))
      << server.lines.join('\n').toStdString();
  ASSERT_TRUE(PumpUntil([&] { return !test::BoxesOnScreen().isEmpty(); }, 10000));
  ASSERT_TRUE(test::OneBoxSays(QStringLiteral("重连服务器失败，退出后请重新入座！")));
  ASSERT_TRUE(client->session().Ending());
  ASSERT_TRUE(client->data().session.LoginWait) << "the reconnect frame's answer was awaited";
  const std::int16_t joined = client->data().session.TableJoined;
  ASSERT_NE(joined, 0);

  const qsizetype mark = lobby.lines.size();
  // What the lobby receives from here on. The client said 22 (its login
  // waits) until the refusal; on a loaded machine the last of those may
  // reach the lobby only now, ahead of everything said after it: those
  // are passed over, a 22 after the answers is not.
  const auto received = [&] {
    QList<int> out = LobbyReceived(lobby, mark);
    while (!out.isEmpty() && out.first() == lobby_msg::kConnect) out.removeFirst();
    return out;
  };
  lobby.Command(QStringLiteral("send 771"));
  lobby.Command(QStringLiteral("send 1024"));
  lobby.Command(QStringLiteral("send 1125"));
  // The lobby's messages are handled in order: once the 1125's answer is
  // in, the 771 and the 1024 have been handled too.
  ASSERT_TRUE(PumpUntil([&] { return received().size() >= 2; }, 30000)) << lobby.lines.join('\n').toStdString();
  EXPECT_EQ(received(), (QList<int>{1126, 1024})) << lobby.lines.join('\n').toStdString();
  EXPECT_EQ(client->data().session.TableJoined, joined) << "the table is not left";
  EXPECT_FALSE(client->form().isMinimized());
  EXPECT_TRUE(test::OneBoxSays(QStringLiteral("重连服务器失败，退出后请重新入座！")));
  EXPECT_FALSE(client->session().Ended());

  EXPECT_EQ(test::ClickOkAndRunToTheEnd(), 5);
  EXPECT_TRUE(client->session().Ended());
  client.reset();
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 10000)) << server.lines.join('\n').toStdString();
  EXPECT_EQ(server.IndexOf(QStringLiteral("RECV cmd=16")), -1) << server.lines.join('\n').toStdString();
  EXPECT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=274 w=61728"), 30000, mark))
      << lobby.lines.join('\n').toStdString();
  EXPECT_EQ(received(), (QList<int>{1126, 1024, 274}));
}

// The player confirms the exit (确定) and the lobby's connect-again comes
// while the exit waits for its leave frame to go: the server gets one leave
// frame, then a new connection that logs in, and it stays.
TEST(LobbyEdges, TheLobbysConnectAgainInsideTheExitsWaitConnectsOnceTheExitIsDone) {
  StandinProcess server;
  LobbyStandin lobby;
  ClientApp client;
  ASSERT_NO_FATAL_FAILURE(StartSeated(server, lobby, client, kLeftThenTakenAgain));
  const test::CategoryLog log("mj.session");

  client.form().AskExit();
  ExitDialog *dialog = client.form().exitDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  // The lobby sends 22 now; the client reads it only when it next takes
  // events, which is inside the exit's wait for its leave frame.
  lobby.Command(QStringLiteral("send 22"));
  while (lobby.IndexOf(QStringLiteral("LOBBY SENT msg=22")) < 0) {
    ASSERT_TRUE(lobby.proc.waitForReadyRead(5000)) << lobby.lines.join('\n').toStdString();
  }
  ASSERT_NE(lobby.IndexOf(QStringLiteral("LOBBY SENT msg=22 w=0 l=0 to=1")), -1)
      << lobby.lines.join('\n').toStdString();
  test::Click(dialog->acceptButton());
  EXPECT_GE(log.lines().indexOf(QRegularExpression(QStringLiteral(".*22.*waits for the leave"))), 0)
      << log.lines().join('\n').toStdString();

  ExpectOneLeaveThenALoginThatStays(server, client);
}

// The player confirms the exit (确定) while a round starts, inside the
// waits of the wall being built, so the exit runs once the round start has
// returned; the lobby's connect-again comes right after the click. It
// waits for the exit: the table being left gets its one leave frame, then a
// new connection logs in and stays.
TEST(LobbyEdges, TheLobbysConnectAgainAfterAConfirmDuringTheWallBuildConnectsOnceTheExitIsDone) {
  StandinProcess server;
  // A round starts: the wall is built.
  ASSERT_TRUE(server.Start(kSeated + QStringLiteral("wait 300\nsend 4 seat=1 v=3,4,2,5\n") + kLeftThenTakenAgain));
  LobbyStandin lobby;
  ASSERT_TRUE(lobby.Start(Caption(server)));
  ClientApp client;
  ASSERT_EQ(client.Start(LobbyLine(server, QStringLiteral("amy"))), -1);
  ASSERT_TRUE(PumpUntil([&] { return client.data().session.LoggedIn != 0; }, 20000));
  const test::CategoryLog log("mj.session");
  const auto held = [&log] {
    return log.lines().indexOf(QRegularExpression(QStringLiteral(".*message 22 waits for the leave"))) >= 0;
  };

  // The round's number goes up as its start begins, before the wall.
  bool asked = false, heldInsideTheRoundStart = false, noLeaveYet = false;
  QTimer poll;
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (asked || client.data().session.RoundNo < 1) return;
    asked = true;
    client.form().AskExit();
    ExitDialog *dialog = client.form().exitDialog();
    if (dialog == nullptr || !dialog->isVisible()) return;
    test::Click(dialog->acceptButton());
    lobby.Command(QStringLiteral("send 22"));
    // Still inside the round start: the 22 arrives and is held.
    heldInsideTheRoundStart = PumpUntil(held, 20000) && client.data().session.RoundNo == 1;
    noLeaveYet = server.IndexOf(QStringLiteral("RECV cmd=16 ")) < 0 && client.data().session.TableJoined != 0;
  });
  poll.start();
  ASSERT_TRUE(PumpUntil([&] { return asked; }, 60000)) << server.lines.join('\n').toStdString();
  poll.stop();
  EXPECT_TRUE(heldInsideTheRoundStart) << log.lines().join('\n').toStdString();
  EXPECT_TRUE(noLeaveYet) << "the exit ran under the round start";

  ExpectOneLeaveThenALoginThatStays(server, client);
}

// The player confirms the exit (确定): the table is left, the screen goes
// back to the lobby and the client waits for the lobby's next 22. The lobby
// is then killed: the client, between tables, ends with 0.
TEST(LobbyEdges, AfterTheExitTheClientEndsOnceItsLobbyIsKilled) {
  StandinProcess server;
  LobbyStandin lobby;
  ClientApp client;
  ASSERT_NO_FATAL_FAILURE(
      StartSeated(server, lobby, client, QStringLiteral("expect 16 timeout=60000\nexpect-close timeout=60000\n")));
  const test::CategoryLog log("mj.session");

  client.form().AskExit();
  ExitDialog *dialog = client.form().exitDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  test::Click(dialog->acceptButton());
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY RECV msg=274 w=61728"), 20000))
      << lobby.lines.join('\n').toStdString();
  ASSERT_TRUE(server.WaitLine(QStringLiteral("RECV cmd=16 "), 20000)) << server.lines.join('\n').toStdString();
  ASSERT_EQ(client.data().session.TableJoined, 0);
  ASSERT_FALSE(client.session().Ending());

  lobby.proc.kill();
  ASSERT_TRUE(lobby.WaitFinished(10000));
  // The program's loop runs until the client ends it (-100: nothing did
  // within the limit).
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(-100); });
  limit.start(20000 * test::kWaitStretch);
  EXPECT_EQ(QCoreApplication::exec(), 0) << log.lines().join('\n').toStdString();
  EXPECT_TRUE(client.session().Ended());
  EXPECT_TRUE(log.lines().contains(QStringLiteral("between tables the lobby is gone")))
      << log.lines().join('\n').toStdString();
}

}  // namespace
}  // namespace mj
