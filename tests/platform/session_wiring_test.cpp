/*
 * Drives a session through a fixture's socket and timers to check that wired events reach it until
 * the wiring ends, then destroys a real connected TCP socket to check that it emits no
 * Disconnected signal.
 */
#include "platform/session_wiring.h"
#include "platform/tcp_game_socket.h"
#include "support/pump.h"
#include "support/session_fixture.h"

#include <gtest/gtest.h>

#include <QTcpServer>

namespace mj {
namespace {

using testing::ServerFrame;
using testing::SessionFixture;

TEST(SessionWiring, CarriesSocketEventsUntilTheEndThenNothing) {
  auto f = std::make_unique<SessionFixture>();
  SessionWiring wiring(*f->session, f->socket, f->timers);
  wiring.WireSocket();
  f->session->StartConnection();
  f->socket.MakeConnected();
  f->Tick(4);
  f->socket.Deliver(QByteArray(100, 'x'));
  EXPECT_EQ(f->d.net.RecvRing.Waiting(), 100);
  f->socket.DropConnection();  // the close event drops the torn frame
  EXPECT_EQ(f->d.net.RecvRing.Waiting(), 0);

  // Each timer is set running first, so the checks after End() show that it stopped them.
  for (const SessionTimer t : kSessionTimers) {
    f->timers.SetRunning(t, true);
  }
  wiring.End();
  EXPECT_TRUE(wiring.Ended());
  for (const SessionTimer t : kSessionTimers) {
    EXPECT_FALSE(f->timers.IsRunning(t));
  }
  // Comparing with the count so far shows that a second End() closes nothing more.
  const int closes = f->socket.closes;
  wiring.End();
  EXPECT_EQ(f->socket.closes, closes);
  // With the session gone, the socket's late events reach nothing.
  f->dispatcher.reset();
  f->session.reset();
  f->socket.state = kSockConnected;
  f->socket.Deliver(QByteArray(kFrameSize, '\0'));
  f->socket.DropConnection();
  EXPECT_EQ(f->d.net.RecvRing.Waiting(), 0);
}

TEST(TcpGameSocket, DestroyedWhileConnectedReportsNoClose) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  // Declared outside the inner block because the handler could still write to it while the socket
  // is destroyed at the block's end.
  bool closed = false;
  {
    TcpGameSocket socket;
    QObject::connect(&socket, &GameSocket::Disconnected, [&] { closed = true; });
    socket.Connect(QStringLiteral("127.0.0.1"), server.serverPort());
    ASSERT_TRUE(test::PumpUntil([&] { return socket.State() == kSockConnected && server.hasPendingConnections(); }));
  }
  EXPECT_FALSE(closed);
}

}  // namespace
}  // namespace mj
