// The application object's own end: closing the table window while the game
// connection is open, then destroying the client, reaches nothing destroyed.
#include "app/client_app.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

namespace mj {
namespace {

TEST(ClientAppEnd, ClosingTheWindowWhileConnectedEndsCleanly) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  auto client = std::make_unique<ClientApp>();
  ASSERT_EQ(client->Start(test::DirectLine(QStringLiteral("amy"), QStringLiteral("t"), server.serverPort())), -1);
  ASSERT_TRUE(test::PumpUntil([&] { return server.hasPendingConnections(); }));
  QTcpSocket *peer = server.nextPendingConnection();
  ASSERT_TRUE(test::PumpUntil([&] { return peer->bytesAvailable() >= 272; }));
  EXPECT_EQ(peer->read(272).at(3), 18);

  client->form().close();
  client.reset();
  // The client's side of the connection is gone with it.
  EXPECT_TRUE(test::PumpUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
}

}  // namespace
}  // namespace mj
