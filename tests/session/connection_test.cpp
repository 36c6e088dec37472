// Losing, retrying and ending the connection: what a lost connection leaves
// in the receive ring, a start-up connection that fails, and the ends that
// stop the program.
#include "support/category_log.h"
#include "support/session_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace mj {
namespace {

using testing::ServerFrame;
using testing::SessionFixture;
using testing::TimerRun;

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
    f.view.holdBoxes = true;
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
    // The lobby comes back (or the program ends) once the box is answered.
    EXPECT_EQ(f.lobby.restores, 0);
    EXPECT_TRUE(f.ended.empty());
    f.view.AnswerBox();
    EXPECT_EQ(f.lobby.restores, lobby ? 1 : 0);
    EXPECT_EQ(f.ended, lobby ? std::vector<int>{} : std::vector<int>{0});
    f.Tick(8);  // nothing is tried any more
    EXPECT_EQ(f.socket.connects.size(), static_cast<std::size_t>(kMaxReconnectTries) + 1);
  }
}

// Mid-round the connection is lost and the server refuses, or takes and
// holds, every new one; the lobby then sends 1024. The client leaves, and
// with it every connection and every reconnection timer ends.
TEST(LostConnection, LeavingDuringAnOutageEndsTheReconnection) {
  struct Case {
    const char *name;
    bool holds;     // the server takes new connections and never answers
    int leaveAtMs;  // after the reconnect window was loaded
  };
  const Case cases[] = {
      {"refused, during the countdown", false, 500},
      {"refused, after two attempts", false, 7200},
      {"held, after two attempts", true, 7200},
      {"held, right after an attempt connected", true, 4100},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture f;
    f.LogIn();
    f.d.RoundRunning = -1;
    TimerRun run{f, [&f, &c] {
                   if (f.socket.state != kSockConnecting) return;
                   if (c.holds) {
                     f.socket.MakeConnected();
                   } else {
                     f.socket.state = kSockError;
                   }
                 }};
    f.socket.DropConnection();
    run.Run(2000);
    ASSERT_TRUE(f.d.session.ReconnectWindowLoaded);
    run.Run(c.leaveAtMs);

    f.session->OnLobbyMessage(lobby_msg::kLeft);
    ASSERT_EQ(f.lobby.posted.back(), lobby_msg::kLeft);
    const std::size_t connects = f.socket.connects.size();
    EXPECT_EQ(f.socket.state, kSockClosed);
    for (SessionTimer t : {SessionTimer::Bong, SessionTimer::KeepAlive, SessionTimer::ReconnectCountdown,
                           SessionTimer::ReconnectAttempt}) {
      EXPECT_FALSE(f.timers.IsRunning(t)) << static_cast<int>(t);
    }
    run.Run(30000);
    EXPECT_EQ(f.socket.connects.size(), connects) << "no connection is opened after leaving";
    EXPECT_EQ(f.socket.state, kSockClosed);
    EXPECT_TRUE(f.view.boxes.isEmpty());
  }
}

// The login frame leaves and the connection is lost before the server
// answers it: a failed first connection, tried again with the login frame on
// the same schedule, never a silent wait. The lobby's connect-again while
// seated leaves that table: a login it sends and loses is no lost table.
TEST(FirstConnection, ALoginLostBeforeItsAnswerIsTriedAgain) {
  struct Case {
    const char *name;
    bool nextTable;  // the lobby's connect-again
    bool leaveFirst;  // ... after the lobby's leave
    bool loginSent;  // the connection took the login before it was lost
  };
  const Case cases[] = {
      {"start-up, login dropped", false, false, true},
      {"connect-again, login dropped", true, true, true},
      {"connect-again, connection refused", true, true, false},
      {"connect-again while seated, login dropped", true, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture f;
    if (c.nextTable) {
      f.LogIn();
      if (c.leaveFirst) f.session->OnLobbyMessage(lobby_msg::kLeft);
      f.session->OnLobbyMessage(lobby_msg::kConnect);
    } else {
      f.session->StartConnection();
    }
    const std::size_t connects = f.socket.connects.size();
    f.socket.sent.clear();
    if (c.loginSent) {
      f.socket.MakeConnected();
      f.Tick(4);
      ASSERT_EQ(f.socket.sent.size(), 1);
      f.socket.DropConnection();
    } else {
      f.socket.state = kSockError;
    }
    f.Tick(40);
    ASSERT_TRUE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
    EXPECT_FALSE(f.d.session.ReconnectWindowLoaded) << "not a reconnection: no table was joined";
    f.view.lines[0].clear();
    f.session->ReconnectAttemptTimer();
    EXPECT_EQ(f.socket.connects.size(), connects + 1);
    EXPECT_EQ(f.view.lines[0], QStringList{QStringLiteral("正在连接服务器...")});
    f.socket.sent.clear();
    f.socket.MakeConnected();
    f.Tick(4);
    ASSERT_EQ(f.socket.sent.size(), 1);
    EXPECT_EQ(f.Sent()[0][3], 18) << "the login frame again";
    EXPECT_FALSE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
    f.Receive(ServerFrame(18, {{15, 1}}));
    EXPECT_NE(f.d.session.TableJoined, 0);
    f.Tick(80);
    EXPECT_EQ(f.socket.connects.size(), connects + 1);
    EXPECT_TRUE(f.view.boxes.isEmpty());
  }
}

// The last attempt has failed and none was said: the next turn of the
// attempt timer gives the failure notice once, restores the lobby and
// starts nothing more ('attempts' counts what was started).
void ExpectTheAttemptsEnd(SessionFixture &f, const std::function<int()> &attempts) {
  const int made = attempts();
  EXPECT_TRUE(f.view.boxes.isEmpty());
  f.session->ReconnectAttemptTimer();
  EXPECT_EQ(f.view.boxes, QStringList{QStringLiteral("重连失败，请检查您的网络！")});
  EXPECT_EQ(f.lobby.restores, 1);
  EXPECT_FALSE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
  f.Tick(80);
  EXPECT_FALSE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
  EXPECT_EQ(f.view.boxes.size(), 1);
  EXPECT_EQ(attempts(), made);
}

// A server that takes every connection and drops every login: the attempts
// run out as for a server that refuses them, with the failure notice once.
TEST(FirstConnection, LoginsLostEveryTimeRunOutWithTheFailureNotice) {
  SessionFixture f;
  f.session->StartConnection();
  for (int i = 0; i <= kMaxReconnectTries; ++i) {
    f.socket.MakeConnected();
    f.Tick(4);
    f.socket.DropConnection();
    f.Tick(40);
    ASSERT_TRUE(f.timers.IsRunning(SessionTimer::ReconnectAttempt)) << i;
    if (i < kMaxReconnectTries) f.session->ReconnectAttemptTimer();
  }
  EXPECT_EQ(f.socket.connects.size(), static_cast<std::size_t>(kMaxReconnectTries) + 1);
  ExpectTheAttemptsEnd(f, [&f] { return static_cast<int>(f.socket.connects.size()); });
}

// A session that reaches the server through the proxy: each start of the
// handshake is counted; the test plays the proxy's outcome.
struct ProxyRig {
  SessionFixture f;
  int starts = 0;
  ProxyRig() {
    f.d.ProxyType = 5;
    f.ports.connectViaProxy = [this] {
      ++starts;
      f.socket.Connect(QStringLiteral("proxy"), 1080);
    };
  }
  // The proxy has connected to the server and the login frame is out.
  void HandshakeDone() {
    f.socket.MakeConnected();
    f.session->OnProxyConnected({});
  }
  // The handshake failed: the socket is closed and the failure reported.
  void HandshakeFailed() {
    f.socket.state = kSockClosed;
    f.session->OnProxyFailed(QStringLiteral("通过代理连接主站失败！"));
  }
};

// The lobby's connect-again at a table reached through the proxy, seated,
// while the login waits for its answer, or while the handshake it started
// is under way: a handshake under way is dropped, then the connection the
// socket holds is closed, and only then does the one new handshake start.
TEST(ProxyConnectAgain, ClosesWhatTheSocketHoldsBeforeTheNewHandshake) {
  struct Case {
    const char *name;
    std::function<void(ProxyRig &)> before;
  };
  const Case cases[] = {
      {"seated",
       [](ProxyRig &r) {
         r.HandshakeDone();
         r.f.Receive(ServerFrame(18, {{15, 1}}));
       }},
      {"the login waiting", [](ProxyRig &r) { r.HandshakeDone(); }},
      {"a handshake under way",
       [](ProxyRig &r) {
         r.HandshakeDone();
         r.f.session->OnLobbyMessage(lobby_msg::kConnect);
         r.f.socket.MakeConnected();  // at the proxy, its answer awaited
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ProxyRig r;
    SessionFixture &f = r.f;
    // What the socket held as each handshake was dropped or started.
    std::vector<int> closesAtCancel, closesAtStart, stateAtStart;
    f.ports.cancelProxy = [&] { closesAtCancel.push_back(f.socket.closes); };
    const auto start = f.ports.connectViaProxy;
    f.ports.connectViaProxy = [&] {
      closesAtStart.push_back(f.socket.closes);
      stateAtStart.push_back(f.socket.state);
      start();
    };
    f.session->StartConnection();
    c.before(r);
    ASSERT_EQ(f.socket.state, kSockConnected);
    const int closes = f.socket.closes;
    const int starts = r.starts;
    closesAtCancel.clear();
    f.session->OnLobbyMessage(lobby_msg::kConnect);
    ASSERT_EQ(r.starts, starts + 1);
    EXPECT_EQ(stateAtStart.back(), kSockClosed) << "the handshake started on the connection held";
    EXPECT_EQ(closesAtStart.back(), closes + 1);
    ASSERT_FALSE(closesAtCancel.empty()) << "a handshake under way is dropped";
    EXPECT_EQ(closesAtCancel.front(), closes) << "dropped before the close, which is then not its loss";
    EXPECT_EQ(f.socket.state, kSockConnecting);
    r.HandshakeDone();
    EXPECT_EQ(f.lobby.posted.back(), lobby_msg::kLoggedIn);
  }
}

// The lobby's connect-again comes again and again while the proxy closes
// every connection: each row's first failure asks for the box again, and
// one box is held, whose text joins the open one. Once an attempt gets
// through the proxy, that box goes by itself.
TEST(ProxyFailure, ConnectAgainOverAndOverHoldsOneBoxThatGoesOnceThroughTheProxy) {
  ProxyRig r;
  SessionFixture &f = r.f;
  f.view.holdBoxes = true;
  f.session->StartConnection();
  constexpr int kRows = 300;
  for (int i = 0; i < kRows; ++i) {
    r.HandshakeFailed();
    f.session->OnLobbyMessage(lobby_msg::kConnect);
  }
  EXPECT_EQ(f.view.boxes.size(), kRows);
  ASSERT_EQ(f.view.held.Size(), 1u);
  EXPECT_EQ(f.view.held.Front().kind, BoxKind::ProxyFailure);
  EXPECT_TRUE(f.view.takenDown.empty());
  r.HandshakeDone();
  EXPECT_EQ(f.view.takenDown, std::vector<BoxKind>{BoxKind::ProxyFailure});
  EXPECT_TRUE(f.view.held.Empty());
  EXPECT_EQ(f.lobby.posted.back(), lobby_msg::kLoggedIn);
}

// The login frame leaves through the proxy and the connection is lost
// before the server answers it: tried again through the proxy every 3 s, as
// a direct login is; an attempt whose handshake fails is only logged.
TEST(FirstConnection, ALoginThroughTheProxyLostBeforeItsAnswerIsTriedAgainThroughTheProxy) {
  struct Case {
    const char *name;
    bool nextTable;  // the lobby's connect-again after leaving a table
  };
  for (const Case &c : {Case{"start-up", false}, Case{"connect-again", true}}) {
    SCOPED_TRACE(c.name);
    ProxyRig r;
    SessionFixture &f = r.f;
    if (c.nextTable) {
      f.session->StartConnection();
      r.HandshakeDone();
      f.Receive(ServerFrame(18, {{15, 1}}));
      f.session->OnLobbyMessage(lobby_msg::kLeft);
      f.session->OnLobbyMessage(lobby_msg::kConnect);
    } else {
      f.session->StartConnection();
    }
    ASSERT_EQ(r.starts, c.nextTable ? 2 : 1);
    EXPECT_FALSE(f.d.session.ProxyReady) << "received bytes belong to the handshake";
    r.HandshakeDone();
    EXPECT_TRUE(f.d.session.ProxyReady);
    EXPECT_EQ(f.view.lines[0], QStringList{QStringLiteral("连接代理服务器成功！")});
    EXPECT_EQ(f.lobby.posted.back(), lobby_msg::kLoggedIn);
    f.socket.DropConnection();
    f.Tick(40);
    ASSERT_TRUE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
    EXPECT_FALSE(f.d.session.ReconnectWindowLoaded) << "not a reconnection: no table was joined";

    // The first attempt: the proxy cannot reach the server.
    const int before = r.starts;
    f.session->ReconnectAttemptTimer();
    EXPECT_EQ(r.starts, before + 1);
    EXPECT_EQ(f.view.lines[0], QStringList{QStringLiteral("正在连接服务器...")});
    r.HandshakeFailed();
    EXPECT_TRUE(f.view.boxes.isEmpty()) << "no message box per attempt";
    // The second: its handshake is still under way when the timer comes.
    f.session->ReconnectAttemptTimer();
    EXPECT_EQ(r.starts, before + 2);
    f.socket.state = kSockConnected;
    f.session->ReconnectAttemptTimer();
    EXPECT_EQ(r.starts, before + 2) << "a handshake under way is not started again";
    EXPECT_EQ(f.d.session.ReconnectTries, 2);
    // It succeeds: the proxy sends the login frame, the server answers.
    r.HandshakeDone();
    EXPECT_FALSE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
    EXPECT_FALSE(f.d.session.FirstConnectPending);
    f.Receive(ServerFrame(18, {{15, 1}}));
    EXPECT_NE(f.d.session.TableJoined, 0);
    f.Tick(80);
    EXPECT_EQ(r.starts, before + 2);
    EXPECT_TRUE(f.view.boxes.isEmpty());
  }
}

// A proxy that takes every attempt and a server that drops every login, or
// a proxy that cannot reach the server any more: the attempts run out as on
// the direct road, with the failure notice once and the lobby restored.
TEST(FirstConnection, LoginsThroughTheProxyRunOutWithTheFailureNotice) {
  for (const bool handshakesFail : {false, true}) {
    SCOPED_TRACE(handshakesFail ? "handshakes fail" : "logins dropped");
    ProxyRig r;
    SessionFixture &f = r.f;
    f.session->StartConnection();
    r.HandshakeDone();
    f.socket.DropConnection();
    f.Tick(40);
    for (int i = 0; i < kMaxReconnectTries; ++i) {
      ASSERT_TRUE(f.timers.IsRunning(SessionTimer::ReconnectAttempt)) << i;
      f.session->ReconnectAttemptTimer();
      if (handshakesFail) {
        r.HandshakeFailed();
      } else {
        r.HandshakeDone();
        f.socket.DropConnection();
        f.Tick(40);
      }
    }
    EXPECT_EQ(r.starts, kMaxReconnectTries + 1);
    ExpectTheAttemptsEnd(f, [&r] { return r.starts; });
  }
}

// A handshake that fails at start-up, or on the lobby's connect-again, is
// said once in a message box and the connection is tried again every 3
// seconds, as the direct road's is, with no box for the attempts after it;
// the attempts run on while that box is open. During a reconnection it is
// one failed attempt among others, and the next follows without a box.
TEST(ProxyFailure, SaidOnceThenTriedAgainEveryThreeSeconds) {
  struct Case {
    const char *name;
    bool nextTable;  // the lobby's connect-again after leaving a table
    bool joined;     // the table was joined: a reconnection runs
  };
  const Case cases[] = {{"start-up", false, false}, {"connect-again", true, false}, {"reconnection", false, true}};
  const QString failed = QStringLiteral("通过代理连接主站失败！");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ProxyRig r;
    SessionFixture &f = r.f;
    std::vector<std::int64_t> startedAtMs;
    const auto start = f.ports.connectViaProxy;
    f.ports.connectViaProxy = [&] {
      startedAtMs.push_back(f.clock.ms);
      start();
    };
    f.session->StartConnection();
    if (c.nextTable) {
      r.HandshakeDone();
      f.Receive(ServerFrame(18, {{15, 1}}));
      f.session->OnLobbyMessage(lobby_msg::kLeft);
      f.session->OnLobbyMessage(lobby_msg::kConnect);
    }
    if (c.joined) {
      r.HandshakeDone();
      f.Receive(ServerFrame(18, {{15, 1}}));
      f.socket.DropConnection();
      f.Tick(40);
      ASSERT_TRUE(f.d.session.ReconnectWindowLoaded);
      f.session->ReconnectCountdownTimer();
      f.session->ReconnectAttemptTimer();
    }
    const std::size_t first = startedAtMs.size() - 1;
    bool attemptsRanWhileBoxOpen = false;
    f.view.whileBoxOpen = [&] { attemptsRanWhileBoxOpen = f.timers.IsRunning(SessionTimer::ReconnectAttempt); };
    r.HandshakeFailed();
    const bool boxed = !c.joined;
    EXPECT_EQ(f.view.boxes, boxed ? QStringList{failed} : QStringList{});
    EXPECT_EQ(attemptsRanWhileBoxOpen, boxed) << "the box does not hold up the attempts";
    ASSERT_TRUE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));

    // Three more handshakes fail, one every 3 seconds; the fourth succeeds.
    int failures = 0;
    TimerRun run{f, [&] {
                   if (f.socket.state != kSockConnecting) return;
                   if (failures < 3) {
                     ++failures;
                     r.HandshakeFailed();
                   } else {
                     r.HandshakeDone();
                   }
                 }};
    run.Run(13000);
    ASSERT_EQ(startedAtMs.size(), first + 5) << "the first handshake and four more";
    for (std::size_t i = first + 2; i < startedAtMs.size(); ++i) {
      EXPECT_EQ(startedAtMs[i] - startedAtMs[i - 1], 3000) << i;
    }
    EXPECT_TRUE(f.d.session.ProxyReady);
    EXPECT_EQ(f.view.boxes.size(), boxed ? 1 : 0) << "no box per attempt";
    f.Receive(ServerFrame(c.joined ? 29 : 18, {{15, 1}}));
    EXPECT_NE(f.d.session.LoggedIn, 0);
    run.Run(10000);
    EXPECT_EQ(startedAtMs.size(), first + 5);
    EXPECT_FALSE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
  }
}

// The two roads to the server: straight to it, or through the proxy (whose
// part the test plays).
enum class Road { Direct, Proxy };

const char *RoadName(Road road) { return road == Road::Direct ? "direct" : "through the proxy"; }

// Where a row of attempts to a server that has gone comes from: the
// start-up, the lobby's connect-again (22) at a table held, during its
// reconnection or after leaving it during an outage, or the table lost
// mid-round.
enum class Row { StartUp, AgainSeated, AgainReconnecting, AgainAfterLeaving, Reconnection };

const char *RowName(Row row) {
  switch (row) {
    case Row::StartUp: return "start-up";
    case Row::AgainSeated: return "connect-again while seated";
    case Row::AgainReconnecting: return "connect-again during a reconnection";
    case Row::AgainAfterLeaving: return "connect-again after leaving during an outage";
    default: return "reconnection";
  }
}

constexpr Row kRows[] = {Row::StartUp, Row::AgainSeated, Row::AgainReconnecting, Row::AgainAfterLeaving,
                         Row::Reconnection};

// A session on one road whose server has gone. The server's side runs after
// each 50 ms step: each connection (or proxy handshake) fails failAfterMs
// after it began, or, with 'hold', is never answered, or, with
// 'dropAfterFrame', is taken failAfterMs after it began and dropped once its
// frame has come, or, with 'silent', is taken failAfterMs after it began and
// holds, its frame never answered; with 'chatter' as well, such a server
// sends other frames meanwhile (a chat line, a roster line, a heartbeat's
// answer in turn, one every 500 ms). Each
// attempt of the row is kept with the fake clock's time and the try count it
// began with, and each frame a taken connection carried with the time it
// came.
struct GoneServer {
  SessionFixture f;
  Road road;
  int failAfterMs = 0;
  bool hold = false;
  bool dropAfterFrame = false;
  bool silent = false;
  bool chatter = false;
  std::int64_t chattedMs = 0;
  int chatted = 0;
  qsizetype framesAtConnect = 0;
  std::vector<std::int64_t> framesAtMs;
  bool recording = false;
  qsizetype seen = 0;
  std::int64_t begunMs = 0;
  std::vector<std::int64_t> attemptsAtMs;
  std::vector<int> triesAt;
  TimerRun run{f, [this] { Serve(); }};

  explicit GoneServer(Road r) : road(r) {
    if (road == Road::Proxy) {
      f.d.ProxyType = 5;
      f.ports.connectViaProxy = [this] { f.socket.Connect(QStringLiteral("proxy"), 1080); };
    }
  }

  void Serve() {
    if (f.socket.connects.size() > seen) {
      seen = f.socket.connects.size();
      begunMs = f.clock.ms;
      if (recording) {
        attemptsAtMs.push_back(f.clock.ms);
        triesAt.push_back(f.d.session.ReconnectTries);
      }
    }
    if (dropAfterFrame || silent) {
      if (f.socket.state == kSockConnecting && f.clock.ms - begunMs >= failAfterMs) {
        framesAtConnect = f.socket.sent.size();
        f.socket.MakeConnected();
        if (road == Road::Proxy) {
          // The proxy code sends the frame once the proxy has connected.
          f.socket.SendData(QByteArray(reinterpret_cast<const char *>(f.d.ReconnectBuf.data()), kFrameSize));
          f.session->OnProxyConnected({});
        }
      } else if (f.socket.state == kSockConnected && f.socket.sent.size() > framesAtConnect) {
        if (recording) framesAtMs.push_back(f.clock.ms);
        chattedMs = f.clock.ms;
        if (dropAfterFrame) {
          f.socket.DropConnection();
        } else {
          framesAtConnect = f.socket.sent.size();  // one frame per connection
        }
      } else if (chatter && recording && f.socket.state == kSockConnected && !framesAtMs.empty() &&
                 f.clock.ms - chattedMs >= 500) {
        Chat();
      }
      return;
    }
    if (hold || f.socket.state != kSockConnecting || f.clock.ms - begunMs < failAfterMs) return;
    if (road == Road::Direct) {
      f.socket.state = kSockError;  // refused
    } else {
      f.socket.state = kSockClosed;
      f.session->OnProxyFailed(QStringLiteral("通过代理连接主站失败！"));
    }
  }

  // One frame that answers nothing the client sent.
  void Chat() {
    static const Frame kChatter[] = {ServerFrame(19, {{6, 4}, {16, 'h'}, {17, 'i'}}),
                                     ServerFrame(3, {{6, 4}, {16, 'l'}, {17, 'i'}}), ServerFrame(24, {{6, 1}})};
    const Frame &frame = kChatter[chatted++ % 3];
    f.socket.Deliver(QByteArray(reinterpret_cast<const char *>(frame.data()), kFrameSize));
    f.session->OnDataArrival();
    chattedMs = f.clock.ms;
  }

  // Seated at the table, the server there.
  void LogIn() {
    f.session->StartConnection();
    f.socket.MakeConnected();
    if (road == Road::Proxy) {
      f.session->OnProxyConnected({});
    }
    f.Tick(4);
    f.Receive(ServerFrame(18, {{15, 1}}));
    ASSERT_NE(f.d.session.TableJoined, 0);
    seen = f.socket.connects.size();
  }

  // The table's connection is lost and the reconnect window is loaded.
  void LoseTheTable() {
    f.socket.DropConnection();
    for (int ms = 0; ms < 3000 && !f.d.session.ReconnectWindowLoaded; ms += 50) run.Run(50);
    ASSERT_TRUE(f.d.session.ReconnectWindowLoaded);
  }

  // Runs until the row has made 'n' attempts (20 s at the most).
  ::testing::AssertionResult RunUntilAttempts(std::size_t n) {
    for (int ms = 0; ms < 20000 && attemptsAtMs.size() < n; ms += 50) run.Run(50);
    if (attemptsAtMs.size() == n) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << attemptsAtMs.size() << " attempts, not " << n;
  }

  // Runs until taken connections have carried 'n' frames (20 s at the most).
  ::testing::AssertionResult RunUntilFrames(std::size_t n) {
    for (int ms = 0; ms < 20000 && framesAtMs.size() < n; ms += 50) run.Run(50);
    if (framesAtMs.size() >= n) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << framesAtMs.size() << " frames, not " << n;
  }

  // The row begins, and its first attempt is made and held unanswered.
  ::testing::AssertionResult BeginHeld(Row row) {
    hold = true;
    Begin(row);
    return RunUntilAttempts(1);
  }

  // Brings the session to where the row begins and begins it; the row's
  // attempts are recorded from here on.
  void Begin(Row row) {
    if (row != Row::StartUp) LogIn();
    if (row == Row::AgainReconnecting || row == Row::AgainAfterLeaving) LoseTheTable();
    if (row == Row::AgainAfterLeaving) {
      f.session->OnLobbyMessage(lobby_msg::kLeft);
      ASSERT_EQ(f.d.session.TableJoined, 0) << "the table is left";
    }
    recording = true;
    switch (row) {
      case Row::StartUp: f.session->StartConnection(); break;
      case Row::Reconnection: f.socket.DropConnection(); break;
      default: f.session->OnLobbyMessage(lobby_msg::kConnect); break;
    }
    Serve();
  }
};

// On both roads, each row of attempts to a server that has gone tries
// again every 3 seconds, on its own count, which only grows: no
// reconnect window is loaded for a table that was left or is being left by
// the lobby's connect-again, and nothing starts a reconnect window's count
// again. The first attempt of a lost table follows the watchdog's look (2
// s at most), the window's 1-second countdown and one 3-second period. A
// connection that takes a second to fail changes nothing.
TEST(Rows, EachRowTriesAgainEveryThreeSecondsOnItsOwnCount) {
  for (const Road road : {Road::Direct, Road::Proxy}) {
    for (const Row row : kRows) {
      for (const int failAfterMs : {0, 1000}) {
        SCOPED_TRACE(::testing::Message() << RoadName(road) << ", " << RowName(row) << ", failing after "
                                          << failAfterMs << " ms");
        GoneServer g(road);
        g.failAfterMs = failAfterMs;
        g.Begin(row);
        const std::int64_t begun = g.f.clock.ms;
        const qsizetype windowTexts = g.f.view.reconnectTexts.size();
        g.run.Run(25000);
        ASSERT_GE(g.attemptsAtMs.size(), 6u);
        if (row == Row::Reconnection) {
          EXPECT_LE(g.attemptsAtMs[0] - begun, 2000 + 1000 + 3000 + 100) << "the first attempt";
        } else {
          EXPECT_EQ(g.attemptsAtMs[0], begun) << "the row's own connection";
          EXPECT_GE(g.attemptsAtMs[1] - g.attemptsAtMs[0], 3000);
          EXPECT_LE(g.attemptsAtMs[1] - g.attemptsAtMs[0], 3000 + failAfterMs + 100);
          EXPECT_EQ(g.f.view.reconnectTexts.size(), windowTexts) << "a reconnect window was loaded";
          EXPECT_FALSE(g.f.d.session.ReconnectWindowLoaded);
        }
        for (std::size_t i = 2; i < g.attemptsAtMs.size(); ++i) {
          EXPECT_EQ(g.attemptsAtMs[i] - g.attemptsAtMs[i - 1], 3000) << "attempt " << i;
        }
        for (std::size_t i = 1; i < g.triesAt.size(); ++i) {
          EXPECT_EQ(g.triesAt[i], g.triesAt[i - 1] + 1) << "attempt " << i;
        }
        EXPECT_TRUE(g.f.ended.empty());
      }
    }
  }
}

// On both roads every row gives up after its 2001st new attempt: the
// failure is said once, the lobby is restored once, and nothing is tried
// any more. (Through the proxy, the first failure of a start-up or a
// connect-again is said in a box of its own.)
TEST(Rows, EachRowGivesUpAfterItsLastAttempt) {
  const QString proxyFailed = QStringLiteral("通过代理连接主站失败！");
  for (const Road road : {Road::Direct, Road::Proxy}) {
    for (const Row row : kRows) {
      SCOPED_TRACE(::testing::Message() << RoadName(road) << ", " << RowName(row));
      GoneServer g(road);
      g.Begin(row);
      // Well past 2001 periods of 3 seconds.
      for (int s = 0; s < 7000 && !g.f.view.boxes.contains(session_text::kReconnectFailed); ++s) g.run.Run(1000);
      const bool proxyBox = road == Road::Proxy && row != Row::Reconnection;
      const QStringList boxes = proxyBox ? QStringList{proxyFailed, session_text::kReconnectFailed}
                                         : QStringList{session_text::kReconnectFailed};
      ASSERT_EQ(g.f.view.boxes, boxes);
      // The row's own connection, then 2001 more; a lost table's row has
      // only the 2001.
      const std::size_t made = kMaxReconnectTries + (row == Row::Reconnection ? 0 : 1);
      EXPECT_EQ(g.attemptsAtMs.size(), made);
      EXPECT_EQ(g.f.lobby.restores, 1);
      g.run.Run(30000);
      EXPECT_EQ(g.attemptsAtMs.size(), made) << "nothing is tried after the give-up";
      EXPECT_EQ(g.f.view.boxes.size(), proxyBox ? 2 : 1);
      EXPECT_FALSE(g.f.timers.IsRunning(SessionTimer::ReconnectAttempt));
      EXPECT_TRUE(g.f.ended.empty());
    }
  }
}

// The server takes every reconnection, at once or up to 2.5 seconds after
// it began, and drops it once its reconnect frame has come: on both roads
// the attempts stay 3 seconds apart on one count (the watchdog that finds
// each loss keeps the attempt timer's beat and does not watch the next
// attempt's connection while it is being made), and the row gives up after
// its last attempt.
TEST(Rows, AReconnectFrameDroppedEveryTimeIsTriedAgainEveryThreeSeconds) {
  for (const Road road : {Road::Direct, Road::Proxy}) {
    for (const int takenAfterMs : {0, 1000, 2500}) {
      SCOPED_TRACE(::testing::Message() << RoadName(road) << ", taken after " << takenAfterMs << " ms");
      GoneServer g(road);
      g.dropAfterFrame = true;
      g.failAfterMs = takenAfterMs;
      g.Begin(Row::Reconnection);
      g.run.Run(25000);
      ASSERT_GE(g.attemptsAtMs.size(), 6u);
      for (std::size_t i = 1; i < g.attemptsAtMs.size(); ++i) {
        EXPECT_EQ(g.attemptsAtMs[i] - g.attemptsAtMs[i - 1], 3000) << "attempt " << i;
        EXPECT_EQ(g.triesAt[i], g.triesAt[i - 1] + 1) << "attempt " << i;
      }
      EXPECT_GE(g.f.SentCount(28), 6);
      for (int s = 0; s < 7000 && g.f.view.boxes.isEmpty(); ++s) g.run.Run(1000);
      EXPECT_EQ(g.f.view.boxes, QStringList{session_text::kReconnectFailed});
      EXPECT_EQ(g.attemptsAtMs.size(), static_cast<std::size_t>(kMaxReconnectTries));
    }
  }
}

// A reconnect frame is lost with its connection, and the next attempt's
// connection is made more than 3 seconds after that frame went: it is not
// taken for a reconnection left unanswered before its own frame has gone.
TEST(Rows, ANewConnectionIsNotJudgedByTheFrameOfTheOneBefore) {
  GoneServer g(Road::Direct);
  ASSERT_TRUE(g.BeginHeld(Row::Reconnection));
  g.f.socket.MakeConnected();
  g.f.Tick(4);
  ASSERT_EQ(g.f.SentCount(28), 1);
  g.f.socket.DropConnection();
  g.f.session->ReconnectAttemptTimer();  // the next beat, before the watchdog's look
  const qsizetype connects = g.f.socket.connects.size();
  g.f.Tick(70);  // the connection takes 3.5 s to be made
  g.f.socket.MakeConnected();
  g.f.Tick(4);
  EXPECT_EQ(g.f.socket.connects.size(), connects) << "the new connection was dropped";
  EXPECT_EQ(g.f.SentCount(28), 2);
}

// A proxy handshake under way is left to end by itself (the proxy code
// bounds it): meanwhile the attempt timer starts no new one and does not
// stop, so once the handshake has failed the next beat tries again.
TEST(Rows, AProxyHandshakeUnderWayIsLeftToEnd) {
  for (const Row row : kRows) {
    SCOPED_TRACE(RowName(row));
    GoneServer g(Road::Proxy);
    ASSERT_TRUE(g.BeginHeld(row));
    g.f.socket.MakeConnected();  // at the proxy, its answer awaited
    g.run.Run(7000);
    EXPECT_EQ(g.attemptsAtMs.size(), 1u) << "a new handshake while one is under way";
    g.f.socket.state = kSockClosed;
    g.f.session->OnProxyFailed(QStringLiteral("通过代理连接主站失败！"));
    g.run.Run(3100);
    EXPECT_EQ(g.attemptsAtMs.size(), 2u) << "the next attempt after the failure";
  }
}

// A reconnection's connection is made, and lost before its reconnect frame
// could go (a beat of the attempt timer came in between): the attempts go
// on at the next beat.
TEST(Rows, AConnectionLostBeforeItsReconnectFrameWentIsTriedAgain) {
  GoneServer g(Road::Direct);
  ASSERT_TRUE(g.BeginHeld(Row::Reconnection));
  g.f.socket.MakeConnected();
  g.f.session->ReconnectAttemptTimer();
  g.f.socket.DropConnection();
  g.run.Run(3100);
  EXPECT_EQ(g.attemptsAtMs.size(), 2u);
  EXPECT_EQ(g.f.SentCount(28), 0);
}

// The lobby goes while a row of attempts runs, at any point of it: between
// two attempts (just after the main loop has looked for it, among others),
// while an attempt (a connection, a proxy handshake) is
// under way and unanswered, or in the reconnect window's countdown. The
// client ends with 0 within the watchdog's 2 seconds, and starts nothing
// after that.
TEST(Rows, TheLobbyGoingEndsEveryRowWithinTwoSeconds) {
  enum class Point { BetweenAttempts, JustAfterALook, AttemptUnderWay, Countdown };
  for (const Road road : {Road::Direct, Road::Proxy}) {
    for (const Row row : kRows) {
      for (const Point point : {Point::BetweenAttempts, Point::JustAfterALook, Point::AttemptUnderWay, Point::Countdown}) {
        if (point == Point::Countdown && row != Row::Reconnection) continue;
        SCOPED_TRACE(::testing::Message() << RoadName(road) << ", " << RowName(row) << ", "
                                          << (point == Point::BetweenAttempts   ? "between attempts"
                                              : point == Point::JustAfterALook  ? "just after a look for the lobby"
                                              : point == Point::AttemptUnderWay ? "an attempt under way"
                                                                                : "in the countdown"));
        GoneServer g(road);
        g.hold = point == Point::AttemptUnderWay;
        g.Begin(row);
        switch (point) {
          case Point::BetweenAttempts:
            ASSERT_TRUE(g.RunUntilAttempts(2));
            g.run.Run(1200);
            break;
          case Point::JustAfterALook: {
            // The attempts come every 3 s and the looks every 2 s, whatever
            // an attempt does: the lobby goes in the tick after a look.
            ASSERT_TRUE(g.RunUntilAttempts(2));
            int before = g.f.d.session.WatchdogTick;
            bool looked = false;
            for (int ms = 0; ms < 4000 && !looked; ms += 50) {
              g.run.Run(50);
              const int now = g.f.d.session.WatchdogTick;
              looked = before >= 39 && now < before;
              before = now;
            }
            ASSERT_TRUE(looked);
            break;
          }
          case Point::AttemptUnderWay:
            ASSERT_TRUE(g.RunUntilAttempts(1));
            g.run.Run(700);
            ASSERT_EQ(g.f.socket.state, kSockConnecting);
            break;
          case Point::Countdown:
            for (int ms = 0; ms < 3000 && !g.f.timers.IsRunning(SessionTimer::ReconnectCountdown); ms += 50) {
              g.run.Run(50);
            }
            ASSERT_TRUE(g.f.timers.IsRunning(SessionTimer::ReconnectCountdown));
            break;
        }
        ASSERT_TRUE(g.f.ended.empty());
        g.f.lobby.exists = false;
        int waitedMs = 0;
        for (; waitedMs <= 2100 && g.f.ended.empty(); waitedMs += 50) g.run.Run(50);
        EXPECT_EQ(g.f.ended, std::vector<int>{0}) << "after " << waitedMs << " ms";
        // An attempt due before the look that finds the lobby gone may
        // still be made; none after it.
        const std::size_t attempts = g.attemptsAtMs.size();
        g.run.Run(10000);
        EXPECT_EQ(g.attemptsAtMs.size(), attempts) << "nothing is tried once the client ends";
        for (SessionTimer t : {SessionTimer::Bong, SessionTimer::ReconnectCountdown, SessionTimer::ReconnectAttempt}) {
          EXPECT_FALSE(g.f.timers.IsRunning(t)) << static_cast<int>(t);
        }
      }
    }
  }
}

// The server takes every connection of the row and never answers the login
// or reconnect frame it carries, whether it sends nothing or other frames
// meanwhile (a chat line, a roster line, a heartbeat's answer: none of
// them answers the frame). On both roads, whatever the row, the lobby
// going at any moment of the wait for the answer ends the client with 0:
// the watchdog looks for it 2 s after each frame left, and a reconnection
// left unanswered for 3 s looks before its next attempt, whose frame
// follows within 250 ms. Nothing is tried after the end.
TEST(Rows, TheLobbyGoingWhileAFrameAwaitsItsAnswerEndsTheRow) {
  for (const Road road : {Road::Direct, Road::Proxy}) {
    for (const Row row : kRows) {
      for (const bool chatter : {false, true}) {
        for (const int goneAfterMs : {0, 1000, 2000, 2950, 3050, 5000}) {
          SCOPED_TRACE(::testing::Message() << RoadName(road) << ", " << RowName(row) << ", the lobby gone "
                                            << goneAfterMs << " ms after the frame"
                                            << (chatter ? ", other frames coming meanwhile" : ""));
          GoneServer g(road);
          g.silent = true;
          g.chatter = chatter;
          g.Begin(row);
          ASSERT_TRUE(g.RunUntilFrames(1));
          g.run.Run(goneAfterMs);
          if (chatter && goneAfterMs >= 1000) {
            ASSERT_GT(g.chatted, 0) << "frames came while the answer was awaited";
          }
          ASSERT_TRUE(g.f.ended.empty()) << "ended with the lobby there";
          g.f.lobby.exists = false;
          int waitedMs = 0;
          for (; waitedMs <= 3000 && g.f.ended.empty(); waitedMs += 50) g.run.Run(50);
          EXPECT_EQ(g.f.ended, std::vector<int>{0}) << "after " << waitedMs << " ms";
          EXPECT_LE(waitedMs, 2250);
          const std::size_t attempts = g.attemptsAtMs.size();
          const std::size_t frames = g.framesAtMs.size();
          g.run.Run(10000);
          EXPECT_EQ(g.attemptsAtMs.size(), attempts) << "nothing is tried once the client ends";
          EXPECT_EQ(g.framesAtMs.size(), frames);
        }
      }
    }
  }
}

// Once the server has answered the row's frame (18 for a login, 29 for a
// reconnection) the table plays on without its lobby: the watchdog's looks
// pass, the main loop runs and the heartbeat goes out. Only the connection's
// loss then ends the client, at the watchdog's next look.
TEST(Rows, OnceAnsweredAConnectedTablePlaysOnWithoutItsLobby) {
  for (const Road road : {Road::Direct, Road::Proxy}) {
    for (const Row row : kRows) {
      SCOPED_TRACE(::testing::Message() << RoadName(road) << ", " << RowName(row));
      GoneServer g(road);
      g.silent = true;
      g.Begin(row);
      ASSERT_TRUE(g.RunUntilFrames(1));
      const int frameCmd = g.f.Sent().back()[3];
      ASSERT_TRUE(frameCmd == 18 || frameCmd == 28) << frameCmd;
      g.f.Receive(ServerFrame(frameCmd == 18 ? 18 : 29, {{15, 1}}));
      ASSERT_NE(g.f.d.session.LoggedIn, 0);
      g.f.lobby.exists = false;
      g.run.Run(10000);  // five looks of the watchdog
      EXPECT_TRUE(g.f.ended.empty());
      EXPECT_TRUE(g.f.timers.IsRunning(SessionTimer::Bong));
      EXPECT_EQ(g.framesAtMs.size(), 1u) << "no new attempt";
      g.f.session->HeartbeatTimer();
      g.run.Run(100);
      EXPECT_EQ(g.f.Sent().back()[3], 24) << "the heartbeat goes out";
      g.f.socket.DropConnection();
      g.run.Run(2000);
      EXPECT_EQ(g.f.ended, std::vector<int>{0}) << "the loss with the lobby gone";
    }
  }
}

// Through the proxy, the handshake's end is the login step's sending: the
// watchdog's count starts there, however long the handshake took, so its
// first look (here: for the lobby, gone as the frame left) comes 2 s after
// the frame, for a first login as for a reconnection.
TEST(Rows, ThroughTheProxyTheWatchdogCountsFromTheHandshakesEnd) {
  for (const Row row : {Row::StartUp, Row::Reconnection}) {
    SCOPED_TRACE(RowName(row));
    GoneServer g(Road::Proxy);
    ASSERT_TRUE(g.BeginHeld(row));
    g.f.socket.MakeConnected();  // at the proxy, the handshake under way
    g.run.Run(1500);
    ASSERT_GT(g.f.d.session.WatchdogTick, 0);
    g.f.socket.SendData(QByteArray(reinterpret_cast<const char *>(g.f.d.ReconnectBuf.data()), kFrameSize));
    g.f.session->OnProxyConnected({});
    g.f.lobby.exists = false;
    g.f.Tick(39);
    EXPECT_TRUE(g.f.ended.empty()) << "looked before 2 s had passed";
    g.f.Tick(1);
    EXPECT_EQ(g.f.ended, std::vector<int>{0});
  }
}

// Every attempt of a reconnection is logged with its number, whether the
// one before it failed to connect, was dropped after its frame, or was held
// without an answer.
TEST(Rows, EveryReconnectionAttemptIsLogged) {
  enum class Server { Refuses, DropsAfterTheFrame, NeverAnswers };
  for (const Road road : {Road::Direct, Road::Proxy}) {
    for (const Server server : {Server::Refuses, Server::DropsAfterTheFrame, Server::NeverAnswers}) {
      SCOPED_TRACE(::testing::Message() << RoadName(road) << ", server "
                                        << (server == Server::Refuses              ? "refuses"
                                            : server == Server::DropsAfterTheFrame ? "drops after the frame"
                                                                                   : "never answers"));
      GoneServer g(road);
      g.dropAfterFrame = server == Server::DropsAfterTheFrame;
      g.silent = server == Server::NeverAnswers;
      const test::CategoryLog log("mj.session");
      g.Begin(Row::Reconnection);
      ASSERT_TRUE(g.RunUntilAttempts(5));
      QStringList logged;
      for (const QString &line : log.lines()) {
        if (line.startsWith(QStringLiteral("reconnection attempt"))) logged << line;
      }
      QStringList expected;
      for (int i = 1; i <= 5; ++i) expected << QStringLiteral("reconnection attempt %1 of 2001").arg(i);
      EXPECT_EQ(logged.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    }
  }
}

// While a handshake with the proxy is under way the main loop runs, and a
// heartbeat queued meanwhile waits: nothing but the handshake's own bytes
// goes to the proxy. Once the reconnection is accepted, the heartbeat
// follows the reconnect frame.
TEST(Rows, NothingQueuedGoesIntoAProxyHandshake) {
  GoneServer g(Road::Proxy);
  ASSERT_TRUE(g.BeginHeld(Row::Reconnection));
  g.f.socket.MakeConnected();  // at the proxy, the handshake under way
  g.f.socket.sent.clear();
  g.f.session->HeartbeatTimer();
  g.run.Run(2000);
  ASSERT_TRUE(g.f.timers.IsRunning(SessionTimer::Bong));
  EXPECT_TRUE(g.f.socket.sent.isEmpty());
  g.f.socket.SendData(QByteArray(reinterpret_cast<const char *>(g.f.d.ReconnectBuf.data()), kFrameSize));
  g.f.session->OnProxyConnected({});
  g.f.Receive(ServerFrame(29, {{15, 1}}));
  g.run.Run(200);
  ASSERT_EQ(g.f.Sent().size(), 2u);
  EXPECT_EQ(g.f.Sent()[0][3], 28);
  EXPECT_EQ(g.f.Sent()[1][3], 24);
}

// A reconnection leaves its reconnect frame in ReconnectBuf, and the
// lobby's connect-again sends that frame. The connect-again leaves the table
// held before; the frame's accepted answer (29) holds the next one, as a
// login's does: a later loss opens the reconnect window.
TEST(ConnectAgain, TheAcceptedReconnectFrameOfAConnectAgainHoldsTheTable) {
  SessionFixture f;
  f.LogIn();
  f.socket.DropConnection();
  f.Tick(40);
  f.session->ReconnectCountdownTimer();
  f.session->ReconnectAttemptTimer();
  f.socket.MakeConnected();
  f.Tick(4);
  ASSERT_EQ(f.SentCount(28), 1);
  f.Receive(ServerFrame(29, {{15, 1}}));
  f.session->OnLobbyMessage(lobby_msg::kConnect);
  EXPECT_EQ(f.d.session.TableJoined, 0) << "the table held before is left";
  f.socket.MakeConnected();
  f.Tick(4);
  ASSERT_EQ(f.SentCount(28), 2);
  f.Receive(ServerFrame(29, {{15, 1}}));
  EXPECT_NE(f.d.session.TableJoined, 0);
  f.socket.DropConnection();
  f.Tick(40);
  EXPECT_TRUE(f.d.session.ReconnectWindowLoaded);
}

// The lobby's leave during an outage leaves the table: a request to end
// afterwards finds no table to leave and runs no leave steps again.
TEST(LostConnection, AnEndAfterLeavingDuringAnOutageLeavesNothingAgain) {
  SessionFixture f;
  f.LogIn();
  f.socket.DropConnection();
  f.Tick(40);
  ASSERT_TRUE(f.d.session.ReconnectWindowLoaded);
  f.session->OnLobbyMessage(lobby_msg::kLeft);
  ASSERT_EQ(f.hooks.tableLeft, 1);
  f.session->EndOnRequest();
  EXPECT_EQ(f.hooks.tableLeft, 1);
  EXPECT_EQ(f.hooks.roundStateResets, 0);
  EXPECT_EQ(f.ended, std::vector<int>{0});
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
    for (const SessionTimer t : kSessionTimers) {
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
