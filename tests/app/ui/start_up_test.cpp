// What the start-up makes of the lobby's caption switch: the table window's
// caption, the lobby the client looks for and the seconds a countdown starts
// from, for a seated line with the switch on and off and for a watching line.
#include "app/client_app.h"
#include "session/command_line.h"

#include <gtest/gtest.h>

#include <QTcpServer>

namespace mj {
namespace {

TEST(StartUp, TheCaptionSwitchGivesTheWindowItsCaptionAndTheCountdownTwoSeconds) {
  // The window's caption before the start-up touches it.
  const QString ownCaption = QStringLiteral("云雀麻将");
  const struct {
    const char *name;
    const char *line;  // %1: the server's port
    QString caption;   // the window's caption once started
    QString lobby;     // the lobby window's caption looked for
    int countdownStart;
  } cases[] = {
      {"switch on", "a$b$127.0.0.1$%1$Room$0$p$0$u$w$1$Lobby$Title$1$2$", QStringLiteral("Title"),
       QStringLiteral("Lobby"), 2},
      {"switch read from the leading digits", "a$b$127.0.0.1$%1$Room$0$p$0$u$w$1x$Lobby$Title$1$2$",
       QStringLiteral("Title"), QStringLiteral("Lobby"), 2},
      {"switch off", "a$b$127.0.0.1$%1$Room$0$p$0$u$w$0$Lobby$Title$1$2$", ownCaption, kDefaultLobbyCaption, 8},
      {"watching", "a$b$127.0.0.1$%1$Room$77", ownCaption, kDefaultLobbyCaption, 8},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    ClientApp client;
    // A trustee flag left over must not survive the start-up.
    client.data().session.TrusteeFlag = -1;
    ASSERT_EQ(client.Start(QString::fromUtf8(c.line).arg(server.serverPort())), -1);
    ASSERT_TRUE(client.form().isVisible());
    EXPECT_EQ(client.form().windowTitle().toStdString(), c.caption.toStdString());
    EXPECT_EQ(client.data().LobbyCaption.toStdString(), c.lobby.toStdString());
    EXPECT_EQ(client.data().session.CountdownStart, c.countdownStart);
    EXPECT_EQ(client.data().session.TrusteeFlag, 0);
    client.form().close();
  }
}

}  // namespace
}  // namespace mj
