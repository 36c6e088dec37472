#include "platform/tcp_game_socket.h"
#include "session/socket_close.h"
#include "support/fake_game_socket.h"
#include "support/pump.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace mj {
namespace {

struct Loopback {
  Loopback() {
    server.listen(QHostAddress::LocalHost, 0);
    client.Connect(QStringLiteral("127.0.0.1"), server.serverPort());
    ok = test::PumpUntil([&] { return client.State() == kSockConnected && server.hasPendingConnections(); });
    peer = server.nextPendingConnection();
  }
  QTcpServer server;
  TcpGameSocket client;
  QTcpSocket *peer = nullptr;
  bool ok = false;
};

TEST(SocketClose, GracefulCloseDeliversTheLastFrame) {
  Loopback lb;
  ASSERT_TRUE(lb.ok);
  const QByteArray frame(272, '\x10');
  lb.client.SendData(frame);
  EXPECT_TRUE(CloseSocketWithin(lb.client, 2000));
  EXPECT_EQ(lb.client.State(), kSockClosed);
  QByteArray got;
  ASSERT_TRUE(test::PumpUntil([&] {
    got += lb.peer->readAll();
    return got.size() >= frame.size();
  }));
  EXPECT_EQ(got, frame);
}

TEST(SocketClose, StuckCloseIsCutShort) {
  Loopback lb;
  ASSERT_TRUE(lb.ok);
  // The peer never reads: far more than the loopback buffers hold stays queued.
  lb.client.SendData(QByteArray(32 << 20, 'x'));
  EXPECT_FALSE(CloseSocketWithin(lb.client, 50));
  EXPECT_EQ(lb.client.State(), kSockClosed);
}

TEST(SocketClose, AlreadyClosed) {
  FakeGameSocket sock;
  EXPECT_TRUE(CloseSocketWithin(sock));
  EXPECT_EQ(sock.state, kSockClosed);
}

}  // namespace
}  // namespace mj
