// Losing, retrying and ending the connection: what a lost connection leaves
// in the receive ring, a start-up connection that fails, and the ends that
// stop the program.
#include "support/session_fixture.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing::ServerFrame;
using testing::SessionFixture;

QByteArray Bytes(const Frame &f, int n = kFrameSize) { return QByteArray(reinterpret_cast<const char *>(f.data()), n); }

TEST(ByteRing, DropPartialFrameKeepsWholeFramesAcrossTheWrap) {
  for (const std::int32_t start : {0, kRingSize - 100}) {
    ByteRing r;
    r.readPos = r.writePos = start;
    const std::vector<std::uint8_t> bytes(2 * kFrameSize + 57, 7);
    ASSERT_TRUE(r.Push(bytes));
    EXPECT_EQ(r.DropPartialFrame(), 57);
    EXPECT_EQ(r.Waiting(), 2 * kFrameSize);
    EXPECT_EQ(r.DropPartialFrame(), 0);
  }
}

// The server's connection ends after a whole frame and part of another: the
// whole one is still handled, the part goes, and the reconnect frame leaves
// on the next connection.
TEST(LostConnection, TornFrameIsDroppedAndTheReconnectFrameLeaves) {
  struct Case {
    const char *name;
    bool closeEvent;  // the socket reports its close (else only the watchdog finds it)
  };
  for (const Case &c : {Case{"close event", true}, Case{"found by the watchdog", false}}) {
    SCOPED_TRACE(c.name);
    SessionFixture f;
    f.LogIn();
    const Frame end16 = ServerFrame(16, {{15, 2}, {268, 0x11}});
    f.socket.Deliver(Bytes(end16) + Bytes(ServerFrame(3), 100));
    if (c.closeEvent) {
      f.socket.state = kSockClosed;
      f.session->OnSocketClosed();
      EXPECT_EQ(f.d.net.RecvRing.Waiting(), kFrameSize);
    } else {
      f.session->OnDataArrival();
      f.socket.state = kSockClosed;
    }
    f.Tick(40);
    EXPECT_EQ(f.d.MyUid, 0x11u);  // the whole frame was handled
    ASSERT_TRUE(f.d.session.ReconnectWindowLoaded);
    f.session->ReconnectCountdownTimer();
    f.session->ReconnectAttemptTimer();
    EXPECT_EQ(f.d.net.RecvRing.Waiting(), 0);
    f.socket.sent.clear();
    f.socket.MakeConnected();
    f.Tick(4);
    ASSERT_EQ(f.socket.sent.size(), 1);
    EXPECT_EQ(f.Sent()[0][3], 28);
  }
}

TEST(FirstConnection, FailedAttemptIsTriedAgainWithTheLoginFrame) {
  SessionFixture f;
  f.session->StartConnection();
  f.Tick(4);
  EXPECT_FALSE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));  // still connecting
  f.socket.state = kSockError;  // refused
  f.Tick(4);
  ASSERT_TRUE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
  f.view.lines[0].clear();
  f.session->ReconnectAttemptTimer();
  EXPECT_EQ(f.socket.connects.size(), 2u);
  EXPECT_EQ(f.view.lines[0], QStringList{QStringLiteral("正在连接服务器...")});
  f.socket.state = kSockClosed;
  f.session->ReconnectAttemptTimer();
  EXPECT_EQ(f.socket.connects.size(), 3u);
  EXPECT_FALSE(f.d.session.ReconnectWindowLoaded);

  f.socket.MakeConnected();
  f.Tick(4);
  ASSERT_EQ(f.socket.sent.size(), 1);
  EXPECT_EQ(f.Sent()[0][3], 18);
  EXPECT_FALSE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
  EXPECT_FALSE(f.d.session.FirstConnectPending);
  // A later loss is a reconnection, not a first connection.
  f.Receive(ServerFrame(18, {{15, 1}}));
  f.socket.DropConnection();
  f.Tick(40);
  EXPECT_TRUE(f.d.session.ReconnectWindowLoaded);
}

TEST(FirstConnection, WhenTheAttemptsRunOutItSaysSoAndRestoresTheLobbyOrEnds) {
  for (const bool lobby : {true, false}) {
    SCOPED_TRACE(lobby ? "lobby there" : "lobby gone");
    SessionFixture f;
    f.lobby.exists = lobby;
    f.session->StartConnection();
    f.socket.state = kSockClosed;
    f.Tick(4);
    for (int i = 0; i < kMaxReconnectTries; ++i) {
      f.socket.state = kSockClosed;
      f.session->ReconnectAttemptTimer();
    }
    EXPECT_TRUE(f.view.boxes.isEmpty());
    f.socket.state = kSockClosed;
    f.session->ReconnectAttemptTimer();
    EXPECT_EQ(f.view.boxes, QStringList{QStringLiteral("重连失败，请检查您的网络！")});
    EXPECT_FALSE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
    EXPECT_EQ(f.socket.connects.size(), static_cast<std::size_t>(kMaxReconnectTries) + 1);
    EXPECT_EQ(f.lobby.restores, lobby ? 1 : 0);
    EXPECT_EQ(f.ended, lobby ? std::vector<int>{} : std::vector<int>{0});
    f.Tick(8);  // nothing is tried any more
    EXPECT_EQ(f.socket.connects.size(), static_cast<std::size_t>(kMaxReconnectTries) + 1);
  }
}

// Every end goes through the end port once, with its code; the ended session
// takes no more events.
TEST(ProgramEnd, EachDeliberateEndReachesTheEndPortWithItsCode) {
  struct Case {
    const char *name;
    std::function<void(SessionFixture &)> run;
    int code;
  };
  const Case cases[] = {
      {"refused login", [](SessionFixture &f) { f.Receive(ServerFrame(18, {{15, 0}})); }, 4},
      {"login refused for the seat", [](SessionFixture &f) { f.Receive(ServerFrame(18, {{15, 2}})); }, 3},
      {"refused reconnection",
       [](SessionFixture &f) {
         f.Receive(ServerFrame(18, {{15, 1}}));
         f.Receive(ServerFrame(29, {{15, 0}}));
       },
       5},
      {"connection lost without a lobby",
       [](SessionFixture &f) {
         f.Receive(ServerFrame(18, {{15, 1}}));
         f.lobby.exists = false;
         f.socket.DropConnection();
         f.Tick(40);
       },
       0},
      {"reconnection given up without a lobby",
       [](SessionFixture &f) {
         f.Receive(ServerFrame(18, {{15, 1}}));
         f.socket.DropConnection();
         f.Tick(40);
         f.lobby.exists = false;
         f.d.session.ReconnectTries = kMaxReconnectTries;
         f.session->ReconnectAttemptTimer();
       },
       0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture f;
    f.session->StartConnection();
    f.socket.MakeConnected();
    f.Tick(4);
    c.run(f);
    EXPECT_EQ(f.ended, std::vector<int>{c.code});
    EXPECT_TRUE(f.session->Ended());
    for (SessionTimer t : {SessionTimer::Bong, SessionTimer::KeepAlive, SessionTimer::ReconnectCountdown,
                           SessionTimer::ReconnectAttempt}) {
      EXPECT_FALSE(f.timers.IsRunning(t));
    }
    const int waiting = f.d.net.RecvRing.Waiting();
    f.socket.state = kSockConnected;
    f.socket.Deliver(Bytes(ServerFrame(18, {{15, 1}})));
    f.session->OnDataArrival();
    f.session->OnSocketClosed();
    f.Tick(4);
    EXPECT_EQ(f.d.net.RecvRing.Waiting(), waiting);
    EXPECT_EQ(f.ended.size(), 1u);
  }
}

}  // namespace
}  // namespace mj
