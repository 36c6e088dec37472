// The client in this process, seated at the stand-in's table through a real
// SOCKS5 proxy (microsocks), leaves the table: by the exit's 确定, clicked,
// or at the lobby's request. The connection the proxy made carried the
// login frame, so the server gets exactly one leave frame on it, then the
// close.
#include "app/client_app.h"
#include "session/ui/exit_dialogs.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <QTest>

namespace mj {
namespace {

using test::LobbyStandin;
using test::MicrosocksProcess;
using test::PumpUntil;
using test::StandinProcess;

TEST(ProxyLeaveEndToEnd, ASeatedPlayerWhoLeavesSendsOneLeaveFrameThroughTheProxy) {
  if (MicrosocksProcess::Program().isEmpty()) GTEST_SKIP() << "microsocks is not installed";
  struct Road {
    const char *name;
    std::function<void(ClientApp &, LobbyStandin &)> leave;
  };
  const Road roads[] = {
      {"the exit's 确定",
       [](ClientApp &client, LobbyStandin &) {
         client.form().AskExit();
         ExitDialog *dialog = client.form().exitDialog();
         ASSERT_NE(dialog, nullptr);
         ASSERT_TRUE(dialog->isVisible());
         QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
       }},
      {"the lobby's leave", [](ClientApp &, LobbyStandin &lobby) { lobby.Command(QStringLiteral("send 1024")); }},
  };
  for (const Road &road : roads) {
    SCOPED_TRACE(road.name);
    StandinProcess server;
    ASSERT_TRUE(server.Start(QStringLiteral(R"(
ignore 24
accept timeout=20000
expect 18 timeout=20000
send 18 seat=1 v=0,0,0,1
expect 16 v=0,0,0,0 timeout=60000
expect-close timeout=60000
)")));
    MicrosocksProcess proxy;
    ASSERT_TRUE(proxy.Start());
    const QString caption = QStringLiteral("Game centre %1").arg(server.port);
    LobbyStandin lobby;
    ASSERT_TRUE(lobby.Start(caption));
    ClientApp client;
    ASSERT_EQ(client.Start(QStringLiteral("amy$t$127.0.0.1$%1$Room$5$127.0.0.1$%2$$$1$%3$Table$0$0$")
                               .arg(server.port)
                               .arg(proxy.port)
                               .arg(caption)),
              -1);
    ASSERT_TRUE(PumpUntil([&] { return client.data().session.LoggedIn != 0; }, 20000))
        << server.lines.join('\n').toStdString();
    road.leave(client, lobby);
    // The script ends: DONE, or FAIL when the close came without the leave
    // frame.
    ASSERT_TRUE(PumpUntil(
        [&] { return server.IndexOf(QStringLiteral("DONE")) >= 0 || server.IndexOf(QStringLiteral("FAIL")) >= 0; },
        60000))
        << server.lines.join('\n').toStdString();
    EXPECT_GE(server.IndexOf(QStringLiteral("DONE")), 0) << server.lines.join('\n').toStdString();
    qsizetype leaves = 0;
    for (const QString &l : server.lines) leaves += l.startsWith(QStringLiteral("RECV cmd=16 ")) ? 1 : 0;
    EXPECT_EQ(leaves, 1) << server.lines.join('\n').toStdString();
    EXPECT_EQ(client.data().session.TableJoined, 0);
  }
}

}  // namespace
}  // namespace mj
