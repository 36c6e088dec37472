#include "platform/tcp_game_socket.h"
#include "session/socket_close.h"
#include "support/fake_game_socket.h"
#include "support/pump.h"
#include "support/unanswered_listener.h"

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

// A socket that closes as the system's does: a close asked for while the
// connection is still being made waits until it is made (which may be
// never); a connected socket's close completes on the wait, once its bytes
// are out; one that is stuck never does.
class ClosingSocket : public FakeGameSocket {
 public:
  void Close() override {
    ++closes;
    if (state == kSockConnected) state = kSockClosing;
  }
  void Abort() override {
    ++aborts;
    state = kSockClosed;
  }
  bool WaitForClosed(int msecs) override {
    waits.append(msecs);
    if (state == kSockClosing && !stuck) state = kSockClosed;
    return state == kSockClosed;
  }
  bool stuck = false;
  int aborts = 0;
  QList<int> waits;
};

// A connection still being made has sent nothing and has nothing to flush:
// it is dropped at once, never waited for. A connected socket (a leave
// frame on its way) gets its bounded wait; one stuck past it is dropped.
TEST(SocketClose, OnlyAConnectedSocketIsWaitedFor) {
  struct Case {
    const char *name;
    int state;
    bool stuck;
    bool graceful;
    QList<int> waits;
    int aborts;
  };
  const Case cases[] = {
      {"closed", kSockClosed, false, true, {}, 0},
      {"resolving", kSockResolving, false, true, {}, 1},
      {"connecting", kSockConnecting, false, true, {}, 1},
      {"connected", kSockConnected, false, true, {700}, 0},
      {"connected, stuck", kSockConnected, true, false, {700}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ClosingSocket sock;
    sock.state = c.state;
    sock.stuck = c.stuck;
    EXPECT_EQ(CloseSocketWithin(sock, 700), c.graceful);
    EXPECT_EQ(sock.state, kSockClosed);
    EXPECT_EQ(sock.waits, c.waits);
    EXPECT_EQ(sock.aborts, c.aborts);
  }
}

// A real connection to a server that answers no connection request: the
// close drops it at once and does not wait for the server.
TEST(SocketClose, AConnectionTheServerNeverAnswersIsDroppedAtOnce) {
  test::UnansweredListener server;
  ASSERT_TRUE(server.Open());
  TcpGameSocket client;
  client.Connect(QStringLiteral("127.0.0.1"), server.port());
  ASSERT_TRUE(test::PumpUntil([&] { return server.Unanswered() >= 1; }, 10000)) << "the request was answered";
  ASSERT_EQ(client.State(), kSockConnecting);
  EXPECT_TRUE(CloseSocketWithin(client, 5000)) << "waited for the server";
  EXPECT_EQ(client.State(), kSockClosed);
  EXPECT_EQ(server.Unanswered(), 0) << "the request was given up";
}

}  // namespace
}  // namespace mj
