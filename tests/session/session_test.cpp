#include "support/category_log.h"
#include "support/session_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace mj {
namespace {

using testing::ServerFrame;
using testing::SessionFixture;

TEST(LoginStep, PostsToLobbyEveryFourTicksUntilConnectedThenSendsOnce) {
  SessionFixture f;
  f.d.SessionTag = {7, 9};
  f.session->StartConnection();
  EXPECT_TRUE(f.timers.IsRunning(SessionTimer::Bong));
  ASSERT_EQ(f.socket.connects.size(), 1u);
  EXPECT_EQ(f.socket.connects[0].second, 3000);
  f.Tick(12);
  EXPECT_EQ(f.lobby.posted, (std::vector<int>{22, 22, 22}));
  EXPECT_EQ(f.lobby.kinds, std::vector<LobbyRecordKind>(3, LobbyRecordKind::kAnswer)) << "only the newest counts";
  EXPECT_TRUE(f.socket.sent.isEmpty());
  f.socket.MakeConnected();
  f.Tick(4);
  ASSERT_EQ(f.socket.sent.size(), 1);
  const Frame login = f.Sent()[0];
  EXPECT_EQ(login[3], 18);
  EXPECT_EQ(login[16], 'a');
  EXPECT_EQ(login[32], 'x');
  EXPECT_EQ(login[260], 7);
  EXPECT_EQ(login[261], 9);
  EXPECT_TRUE(f.d.session.LoginWait);
  EXPECT_TRUE(f.d.session.WatchdogOn);
  f.Tick(20);
  EXPECT_EQ(f.socket.sent.size(), 1);
  EXPECT_EQ(f.lobby.posted.size(), 4u);
}

TEST(LoginStep, TellsTheClientOnceTheLoginFrameIsOnTheSocket) {
  SessionFixture f;
  qsizetype sentWhenTold = -1;
  int told = 0;
  f.ports.loginFrameSent = [&] {
    ++told;
    sentWhenTold = f.socket.sent.size();
  };
  f.session->StartConnection();
  f.Tick(8);
  EXPECT_EQ(told, 0) << "not while the connection is being made";
  f.socket.MakeConnected();
  f.Tick(20);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(sentWhenTold, 1);
  EXPECT_EQ(f.hooks.pluginStates, std::vector<bool>{true});
}

TEST(LoginStep, TheWatchdogFirstLooksTwoSecondsAfterTheLoginFrame) {
  SessionFixture f;
  f.session->StartConnection();
  f.Tick(8);  // the connection takes a while
  f.socket.MakeConnected();
  f.Tick(4);
  ASSERT_EQ(f.socket.sent.size(), 1);
  f.socket.DropConnection();
  f.Tick(39);
  EXPECT_EQ(f.hooks.pluginStates, std::vector<bool>{true});
  f.Tick(1);
  EXPECT_EQ(f.hooks.pluginStates, (std::vector<bool>{true, false}));
}

TEST(LoginStep, WaitsWhileReceivedBytesAreWaiting) {
  SessionFixture f;
  f.session->StartConnection();
  f.socket.MakeConnected();
  f.socket.Deliver(QByteArray(10, 'x'));
  f.session->OnDataArrival();
  f.Tick(16);
  EXPECT_TRUE(f.socket.sent.isEmpty());
  EXPECT_TRUE(f.lobby.posted.empty());
}

TEST(Heartbeat, CarriesSeatAndCurrentTagAndIsQueuedWhileDown) {
  SessionFixture f;
  f.LogIn();
  f.d.SessionTag = {0x11, 0x22};
  f.socket.sent.clear();
  f.session->HeartbeatTimer();
  f.Tick(2);
  ASSERT_EQ(f.socket.sent.size(), 1);
  const Frame hb = f.Sent()[0];
  EXPECT_EQ(hb[3], 24);
  EXPECT_EQ(hb[6], 2);
  EXPECT_EQ(hb[260], 0x11);
  EXPECT_EQ(hb[261], 0x22);
  // While the socket is down it waits in the ring.
  f.socket.state = kSockClosed;
  f.socket.sent.clear();
  f.session->HeartbeatTimer();
  f.Tick(2);
  EXPECT_TRUE(f.socket.sent.isEmpty());
  EXPECT_EQ(f.d.net.SendRing.Waiting(), kFrameSize);
}

TEST(Watchdog, LostConnectionOfAJoinedTableStartsTheReconnectWindow) {
  SessionFixture f;
  f.LogIn();
  f.d.session.WatchdogTick = 0;
  f.socket.DropConnection();
  f.Tick(39);
  EXPECT_FALSE(f.d.session.ReconnectWindowLoaded);
  f.Tick(1);
  EXPECT_TRUE(f.d.session.ReconnectWindowLoaded);
  EXPECT_EQ(f.d.session.LoggedIn, 0);
  EXPECT_FALSE(f.d.session.WatchdogOn);
  EXPECT_TRUE(f.timers.IsRunning(SessionTimer::ReconnectCountdown));
}

// The watchdog looks every 40 ticks while the connection holds; a loss
// between two looks is found at the next look, not at once.
TEST(Watchdog, ALossBetweenTwoLooksIsFoundAtTheNextLook) {
  SessionFixture f;
  f.LogIn();
  f.d.session.WatchdogTick = 0;
  f.Tick(50);
  ASSERT_TRUE(f.d.session.WatchdogOn);
  f.socket.DropConnection();
  f.Tick(29);
  EXPECT_FALSE(f.d.session.ReconnectWindowLoaded);
  f.Tick(1);
  EXPECT_TRUE(f.d.session.ReconnectWindowLoaded);
}

TEST(Watchdog, WithoutAJoinedTableItOpensNoReconnectWindowAndEndsWhenTheLobbyGoes) {
  SessionFixture f;
  f.session->StartConnection();
  f.socket.MakeConnected();
  f.Tick(4);
  f.socket.DropConnection();
  f.Tick(80);
  EXPECT_FALSE(f.d.session.ReconnectWindowLoaded);
  EXPECT_TRUE(f.ended.empty());
  f.lobby.exists = false;
  f.Tick(40);
  EXPECT_EQ(f.ended.size(), 1u);
}

TEST(Watchdog, WithoutALobbyTheLobbyCountsAsPresent) {
  SessionFixture f;
  f.d.LobbyCaption.clear();
  f.lobby.exists = false;
  f.LogIn();
  f.socket.DropConnection();
  f.Tick(40);
  EXPECT_TRUE(f.ended.empty());
  EXPECT_TRUE(f.d.session.ReconnectWindowLoaded);
  EXPECT_TRUE(f.lobby.posted.empty());
}

TEST(Reconnect, AttemptsEveryPeriodUntilConnectedAndSendsTheReconnectFrameOnce) {
  SessionFixture f;
  f.LogIn();
  f.Receive(ServerFrame(16, {{15, 2}, {268, 0x2A}}));
  f.d.SessionTag = {3, 4};
  f.socket.DropConnection();
  f.Tick(40);
  f.session->ReconnectCountdownTimer();
  EXPECT_FALSE(f.timers.IsRunning(SessionTimer::ReconnectCountdown));
  EXPECT_TRUE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
  f.session->ReconnectAttemptTimer();
  f.session->ReconnectAttemptTimer();
  EXPECT_EQ(f.d.session.ReconnectTries, 2);
  EXPECT_EQ(f.socket.connects.size(), 3u);
  EXPECT_EQ(f.d.ReconnectBuf[3], 28);
  EXPECT_EQ(f.d.ReconnectBuf[268], 0x2A);
  EXPECT_EQ(f.view.lines[0].last(), QStringLiteral("正在重新连接服务器..."));
  f.socket.sent.clear();
  f.socket.MakeConnected();
  f.Tick(8);
  ASSERT_EQ(f.socket.sent.size(), 1);
  const Frame rc = f.Sent()[0];
  EXPECT_EQ(rc[3], 28);
  EXPECT_EQ(rc[16], 'a');
  EXPECT_EQ(rc[14], 1);
  EXPECT_EQ(rc[260], 3);
  EXPECT_EQ(rc[268], 0x2A);
  f.session->ReconnectAttemptTimer();
  EXPECT_FALSE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
  f.Receive(ServerFrame(29, {{15, 1}}));
  EXPECT_EQ(f.d.session.LoggedIn, -1);
  EXPECT_EQ(f.d.session.Reconnected, -1);
}

// The give-up box stays open until the player answers it, as the window
// holds it: while it is open the lobby window stays where it is and the
// program runs on; its OK restores the lobby, or ends the program when the
// lobby has gone meanwhile. 'lobbyThere': whether the lobby is still there.
void AnswerTheGiveUpBox(SessionFixture &f, bool lobbyThere) {
  ASSERT_EQ(f.view.held.Size(), 1u);
  EXPECT_EQ(f.view.held.Front().text, QStringLiteral("重连失败，请检查您的网络！"));
  f.lobby.exists = lobbyThere;
  f.session->ReconnectAttemptTimer();
  f.Tick(100);
  EXPECT_EQ(f.view.held.Size(), 1u) << "open until answered";
  EXPECT_EQ(f.lobby.restores, 0) << "the lobby comes back only at the box's OK";
  EXPECT_TRUE(f.ended.empty());
  f.view.AnswerBox();
  EXPECT_TRUE(f.view.held.Empty());
  EXPECT_EQ(f.lobby.restores, lobbyThere ? 1 : 0);
  EXPECT_EQ(f.ended, lobbyThere ? std::vector<int>{} : std::vector<int>{0});
  f.session->ReconnectAttemptTimer();
  f.Tick(100);
  EXPECT_EQ(f.lobby.restores, lobbyThere ? 1 : 0) << "once";
  EXPECT_TRUE(f.view.held.Empty());
}

TEST(Reconnect, GivesUpAfter2001AttemptsWithOneMessage) {
  for (const bool lobbyThere : {true, false}) {
    SCOPED_TRACE(lobbyThere ? "lobby there" : "lobby gone");
    SessionFixture f;
    f.view.holdBoxes = true;
    f.LogIn();
    f.socket.DropConnection();
    f.Tick(40);
    f.session->ReconnectCountdownTimer();
    for (int i = 0; i < 2001; ++i) {
      f.socket.state = kSockClosed;
      f.session->ReconnectAttemptTimer();
    }
    EXPECT_EQ(f.d.session.ReconnectTries, 2001);
    EXPECT_TRUE(f.view.held.Empty());
    f.socket.state = kSockClosed;
    f.session->ReconnectAttemptTimer();
    f.session->ReconnectAttemptTimer();
    EXPECT_EQ(f.view.boxes, QStringList{QStringLiteral("重连失败，请检查您的网络！")});
    EXPECT_FALSE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
    EXPECT_EQ(f.socket.connects.size(), 2002u);
    AnswerTheGiveUpBox(f, lobbyThere);
    EXPECT_EQ(f.socket.connects.size(), 2002u);
  }
}

// Once the reconnection has given up (2001 attempts, 3 s apart on the
// clock), nothing says a login is awaited: the lobby gets no 22 while the
// box is open nor after its OK, and nothing connects. The lobby's next 22
// connects again and sends the frame held since the loss, the reconnect
// frame. Directly and through the proxy.
TEST(Reconnect, AfterTheGiveUpTheLobbyIsToldNothingUntilItsNextConnectAgain) {
  for (const int proxyType : {0, 5}) {
    SCOPED_TRACE(proxyType == 0 ? "direct" : "through the proxy");
    SessionFixture f;
    f.view.holdBoxes = true;
    f.LogIn();
    int proxyConnects = 0, proxyCancels = 0;
    f.ports.connectViaProxy = [&proxyConnects] { ++proxyConnects; };
    f.ports.cancelProxy = [&proxyCancels] { ++proxyCancels; };
    f.d.ProxyType = proxyType;
    f.socket.DropConnection();
    f.Tick(40);
    f.session->ReconnectCountdownTimer();
    // Bounded: a row that never gives up fails here instead of running on.
    for (int beat = 0; f.view.held.Empty(); ++beat) {
      ASSERT_LE(beat, kMaxReconnectTries + 2) << "no give-up after " << beat << " attempt periods";
      ASSERT_LE(f.d.session.ReconnectTries, kMaxReconnectTries);
      const int cancels = proxyCancels;
      f.Tick(60);  // one attempt period; no attempt connects
      f.session->ReconnectAttemptTimer();
      if (!f.view.held.Empty()) {
        EXPECT_GT(proxyCancels, cancels) << "the last handshake goes";
      }
    }
    EXPECT_EQ(f.socket.state, kSockClosed) << "the last attempt's connection goes";
    ASSERT_EQ(f.d.session.ReconnectTries, kMaxReconnectTries);
    ASSERT_EQ(f.view.held.Front().text, QStringLiteral("重连失败，请检查您的网络！"));
    EXPECT_FALSE(f.d.session.LoginPending);
    EXPECT_FALSE(f.d.session.LoginWait);

    const std::size_t told = f.lobby.posted.size();
    const qsizetype connects = f.socket.connects.size();
    const int viaProxy = proxyConnects;
    // Seconds of the main loop, with the reconnection's timers firing when
    // they run.
    const auto runFor = [&f](int seconds) {
      for (int second = 1; second <= seconds; ++second) {
        f.Tick(20);
        if (f.timers.IsRunning(SessionTimer::ReconnectCountdown)) f.session->ReconnectCountdownTimer();
        if (second % 3 == 0 && f.timers.IsRunning(SessionTimer::ReconnectAttempt)) f.session->ReconnectAttemptTimer();
      }
    };
    runFor(14);  // behind the box
    f.view.AnswerBox();
    EXPECT_EQ(f.lobby.restores, 1);
    runFor(14);  // at the lobby
    EXPECT_EQ(f.lobby.posted.size(), told) << "the lobby is told nothing of a login";
    EXPECT_EQ(f.socket.connects.size(), connects);
    EXPECT_EQ(proxyConnects, viaProxy);
    EXPECT_TRUE(f.ended.empty());

    // The lobby asks for a connection again.
    f.socket.sent.clear();
    f.session->OnLobbyMessage(lobby_msg::kConnect);
    EXPECT_TRUE(f.d.session.LoginWait);
    if (proxyType == 5) {
      EXPECT_EQ(proxyConnects, viaProxy + 1) << "the proxy's handshake sends the held frame";
      continue;
    }
    ASSERT_EQ(f.socket.connects.size(), connects + 1);
    f.socket.MakeConnected();
    f.Tick(4);
    ASSERT_EQ(f.Sent().size(), 1u);
    EXPECT_EQ(f.Sent()[0][3], 28) << "the reconnect frame, held since the loss";
    EXPECT_EQ(f.lobby.posted.size(), told + 1);
    EXPECT_EQ(f.lobby.posted.back(), lobby_msg::kConnect);
  }
}

// A server that takes the reconnection but never answers it: each such
// attempt fails after one reconnect period and the next follows on the
// same count, until the attempts run out.
struct SilentServer : SessionFixture {
  // The connection lost and the first attempt made (attempt 1).
  SilentServer() {
    LogIn();
    socket.DropConnection();
    Tick(40);
    session->ReconnectCountdownTimer();
    session->ReconnectAttemptTimer();
    socket.sent.clear();
  }
  // The attempt's connection comes up and its reconnect frame goes out.
  void Connect() {
    socket.MakeConnected();
    Tick(8);
  }
  int ReconnectFramesSent() const {
    int n = 0;
    for (const Frame &f : Sent()) n += f[3] == 28 ? 1 : 0;
    return n;
  }
};

TEST(Reconnect, AnUnansweredReconnectionIsAFailedAttemptAndTheNextFollows) {
  SilentServer f;
  f.Connect();
  ASSERT_EQ(f.ReconnectFramesSent(), 1);
  f.session->ReconnectAttemptTimer();  // connected: the attempt timer stops
  EXPECT_FALSE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
  const int connects = f.socket.connects.size();
  const int closes = f.socket.closes;
  // Just short of one period after the frame: still waiting.
  f.Tick(50);
  EXPECT_EQ(f.socket.connects.size(), connects);
  EXPECT_EQ(f.d.session.ReconnectTries, 1);
  // One period without command 29: closed, connected again, counted.
  f.Tick(12);
  EXPECT_EQ(f.socket.closes, closes + 1);
  EXPECT_EQ(f.socket.connects.size(), connects + 1);
  EXPECT_EQ(f.d.session.ReconnectTries, 2);
  EXPECT_TRUE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
  EXPECT_FALSE(f.d.session.WatchdogOn);
  EXPECT_TRUE(f.ended.empty());
  EXPECT_TRUE(f.view.boxes.isEmpty());
  // The next attempt sends command 28 again, with the same user id.
  f.Connect();
  EXPECT_EQ(f.ReconnectFramesSent(), 2);
  // This time the server answers: nothing more is counted or sent.
  f.Receive(ServerFrame(29, {{15, 1}}));
  EXPECT_EQ(f.d.session.LoggedIn, -1);
  f.Tick(200);
  EXPECT_EQ(f.ReconnectFramesSent(), 2);
  EXPECT_EQ(f.d.session.ReconnectTries, 2);
  EXPECT_EQ(f.d.session.ReconnectSentMs, -1);
}

TEST(Reconnect, AClosedConnectionBeforeTheAnswerKeepsTheCount) {
  SilentServer f;
  f.Connect();
  f.session->ReconnectAttemptTimer();
  f.socket.DropConnection();
  f.Tick(40);  // the watchdog finds it down
  EXPECT_EQ(f.d.session.ReconnectTries, 1);
  EXPECT_FALSE(f.timers.IsRunning(SessionTimer::ReconnectCountdown));
  ASSERT_TRUE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
  f.session->ReconnectAttemptTimer();
  EXPECT_EQ(f.d.session.ReconnectTries, 2);
}

TEST(Reconnect, UnansweredReconnectionsRunOutAfterTheLastAttempt) {
  for (const bool lobbyThere : {true, false}) {
    SCOPED_TRACE(lobbyThere ? "lobby there" : "lobby gone");
    SilentServer f;
    f.view.holdBoxes = true;
    f.d.session.ReconnectTries = kMaxReconnectTries;
    f.Connect();
    f.Tick(61);
    EXPECT_EQ(f.view.boxes, QStringList{QStringLiteral("重连失败，请检查您的网络！")});
    EXPECT_EQ(f.socket.state, kSockClosed);
    EXPECT_FALSE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
    // Nothing tries again: not the answer bound, not the watchdog.
    const int connects = f.socket.connects.size();
    AnswerTheGiveUpBox(f, lobbyThere);
    EXPECT_EQ(f.socket.connects.size(), connects);
    EXPECT_EQ(f.view.boxes.size(), 1);
  }
}

TEST(ClaimCountdown, CountsDownOncePerSecondTurnsRedAndTimesOut) {
  SessionFixture f;
  f.LogIn();
  auto &s = f.d.session;
  s.CountdownOn = true;
  s.CountdownSecs = 8;
  s.CountdownStart = 8;
  s.PromptCountdown = -1;
  s.PromptPhase = 0;
  s.CountdownClock = f.clock.secs;
  // Looked at half-way between two steps: one step a second.
  std::vector<std::size_t> shown;
  f.Tick(10);
  for (int sec = 0; sec < 9; ++sec) {
    shown.push_back(f.view.countdown.size());
    EXPECT_EQ(f.hooks.timeout, 0) << sec;
    f.Tick(20);
  }
  EXPECT_EQ(shown, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  std::vector<std::pair<int, bool>> expect;
  for (int v = 7; v >= 0; --v) expect.emplace_back(v, v <= 5);
  EXPECT_EQ(f.view.countdown, expect);
  EXPECT_EQ(f.hooks.prompt, 6);
  EXPECT_EQ(f.hooks.timeout, 1);
  EXPECT_FALSE(s.CountdownOn);
  EXPECT_EQ(s.CountdownSecs, 8);
  EXPECT_EQ(s.PromptPhase, 3);
}

TEST(ClaimCountdown, NeitherCountdownStepsBeforeTheLogin) {
  SessionFixture f;
  auto &s = f.d.session;
  s.CountdownOn = true;
  s.RestartOn = true;
  s.CountdownSecs = 3;
  s.PromptCountdown = -1;
  f.Tick(100);
  EXPECT_TRUE(f.view.countdown.empty());
  EXPECT_EQ(s.CountdownSecs, 3);
  EXPECT_EQ(f.hooks.timeout + f.hooks.restartEnded, 0);
}

TEST(ClaimCountdown, TheRunOutTakesDownWhatTheCountdownShowedAndPicksItsAction) {
  struct Case {
    const char *what;
    int promptCountdown, trustee;
    int timeouts, autoPlays;
  };
  const Case cases[] = {
      {"own prompt", -1, 0, 1, 0},
      {"own prompt with the automatic play", -1, -1, 0, 1},
      {"another seat's countdown", 0, 0, 0, 0},
  };
  for (const Case &cs : cases) {
    SessionFixture f;
    f.LogIn();
    auto &s = f.d.session;
    s.CountdownOn = true;
    s.CountdownSecs = 0;
    s.CountdownStart = 6;
    s.PromptCountdown = static_cast<std::int16_t>(cs.promptCountdown);
    s.PromptPhase = 0;
    s.TrusteeFlag = static_cast<std::int16_t>(cs.trustee);
    s.ZhahuShown = -1;
    f.Tick(25);
    EXPECT_EQ(f.view.hides, 1) << cs.what;
    EXPECT_FALSE(s.CountdownOn) << cs.what;
    EXPECT_EQ(s.CountdownSecs, 6) << cs.what;
    EXPECT_EQ(f.hooks.timeout, cs.timeouts) << cs.what;
    EXPECT_EQ(f.hooks.autoPlays, cs.autoPlays) << cs.what;
    // The false-win notice goes with a prompt's run-out only.
    EXPECT_EQ(f.view.falseWinHides, cs.promptCountdown != 0 ? 1 : 0) << cs.what;
  }
}

TEST(ClaimCountdown, AnsweredPromptStaysAtZeroWithoutAction) {
  SessionFixture f;
  f.LogIn();
  auto &s = f.d.session;
  s.CountdownOn = true;
  s.CountdownSecs = 0;
  s.PromptCountdown = -1;
  s.PromptPhase = 2;
  f.Tick(100);
  EXPECT_EQ(f.hooks.timeout, 0);
  EXPECT_TRUE(s.CountdownOn);
}

TEST(ClaimCountdown, TimeoutLimitPressesTheBossKey) {
  struct Case { int limit; int bossKey; int expectBoss; int expectCount; };
  const Case cases[] = {{2, 0, 1, 2}, {0, 0, 0, 2}, {2, -1, 0, 0}};
  for (const Case &cs : cases) {
    SessionFixture f;
    f.LogIn();
    auto &s = f.d.session;
    s.TimeoutLimit = static_cast<std::int16_t>(cs.limit);
    s.BossKey = static_cast<std::int16_t>(cs.bossKey);
    for (int round = 0; round < 2; ++round) {
      s.CountdownOn = true;
      s.CountdownSecs = 0;
      s.PromptCountdown = -1;
      s.PromptPhase = 0;
      f.Tick(25);
    }
    EXPECT_EQ(f.hooks.boss, cs.expectBoss) << cs.limit << " " << cs.bossKey;
    EXPECT_EQ(s.TimeoutCount, cs.expectCount) << cs.limit << " " << cs.bossKey;
  }
}

TEST(ClaimCountdown, MidnightStepsAtOnce) {
  SessionFixture f;
  f.LogIn();
  auto &s = f.d.session;
  f.clock.secs = 86399.97;
  s.CountdownOn = true;
  s.CountdownSecs = 5;
  s.CountdownClock = 86399.85;
  f.Tick(1);  // the clock goes back past midnight
  ASSERT_EQ(f.view.countdown.size(), 1u);
  EXPECT_EQ(f.view.countdown[0].first, 4);
}

TEST(RestartCountdown, EndsWithOneContinueMessage) {
  SessionFixture f;
  f.LogIn();
  auto &s = f.d.session;
  s.RestartOn = true;
  s.CountdownSecs = 7;
  s.RestartClock = f.clock.secs;
  f.socket.sent.clear();
  f.Tick(20 * 10);
  EXPECT_EQ(f.view.countdown, (std::vector<std::pair<int, bool>>{
                                  {6, false}, {5, true}, {4, true}, {3, true}, {2, true}, {1, true}, {0, true}}));
  EXPECT_EQ(f.view.hides, 1);
  EXPECT_EQ(f.hooks.restartEnded, 1);
  EXPECT_EQ(f.hooks.continueSent, 1);
  EXPECT_FALSE(s.RestartOn);
  int continues = 0;
  for (const Frame &fr : f.Sent()) {
    if (fr[3] == 16) {
      ++continues;
      EXPECT_EQ(fr[15], 1);
      EXPECT_EQ(fr[6], 2);
    }
  }
  EXPECT_EQ(continues, 1);
}

TEST(Tick, WordBubbleAndEmoticonTimes) {
  SessionFixture f;
  auto &s = f.d.session;
  s.WordOn = true;
  s.WordTick = 0;
  s.DBQS_flag = -1;
  s.DBQS_Num = 0;
  f.Tick(39);
  EXPECT_EQ(f.hooks.word, 0);
  f.Tick(1);
  EXPECT_EQ(f.hooks.word, 1);
  f.Tick(19);
  EXPECT_EQ(f.hooks.emoticon, 0);
  f.Tick(1);
  EXPECT_EQ(f.hooks.emoticon, 1);
  EXPECT_EQ(s.DBQS_flag, 0);
}

// Without an emoticon shown the count wraps at 60; leaving the table and
// closing the session forget the emoticon state and the cooldown's stamp.
TEST(Tick, EmoticonCountWrapsAndLeavingForgetsTheEmoticons) {
  SessionFixture f;
  auto &s = f.d.session;
  s.DBQS_flag = 0;
  s.DBQS_Num = 0;
  f.Tick(61);
  EXPECT_EQ(s.DBQS_Num, 1);
  EXPECT_EQ(f.hooks.emoticon, 0);
  const struct {
    const char *what;
    std::function<void(SessionFixture &)> end;
  } ends[] = {{"leaving the table", [](SessionFixture &g) { g.session->LeaveTableReset(); }},
              {"closing the session", [](SessionFixture &g) { g.session->CloseGameSession(); }}};
  for (const auto &e : ends) {
    s.DBQS_flag = -1;
    s.DBQS_Num = 30;
    s.DBQ_click_time = 5000;
    e.end(f);
    EXPECT_EQ(s.DBQS_flag, 0) << e.what;
    EXPECT_EQ(s.DBQS_Num, 0) << e.what;
    EXPECT_EQ(s.DBQ_click_time, 0) << e.what;
  }
}

TEST(Tick, BlinkRunsEveryEightTicksOnlyWhileOn) {
  SessionFixture f;
  f.Tick(36);
  EXPECT_EQ(f.hooks.blink, 0);
  // Its count went back to 0 at tick 32 with the blink off: the first blink
  // comes eight ticks after that.
  f.d.session.BlinkOn = true;
  std::vector<int> blinks;
  for (int t = 0; t < 20; ++t) {
    f.Tick();
    blinks.push_back(f.hooks.blink);
  }
  EXPECT_EQ(blinks, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3}));
}

TEST(Tick, EveryStepRunsOnEveryTickWhileTheTimerIsStopped) {
  SessionFixture f;
  f.LogIn();
  std::vector<bool> timerDuringTick;
  f.session->SetDispatcher([&] { timerDuringTick.push_back(f.timers.IsRunning(SessionTimer::Bong)); });
  const int before = f.hooks.periodic;
  f.d.session.WordOn = false;
  f.d.session.WordSeat = 1;
  f.hooks.wordRaises = f.hooks.propsSteps = f.hooks.badgeSteps = 0;
  f.socket.Deliver(QByteArray(2 * kFrameSize, '\0'));
  f.session->OnDataArrival();
  f.Tick(40);
  EXPECT_EQ(f.hooks.periodic - before, 40);
  EXPECT_EQ(f.hooks.propsSteps, 40);
  EXPECT_EQ(f.hooks.badgeSteps, 40);
  // No bubble is up: none is taken down, and the anchor is kept in front.
  EXPECT_EQ(f.hooks.word, 0);
  EXPECT_EQ(f.hooks.wordRaises, 40);
  // The frames were handled inside the tick, its timer stopped meanwhile.
  EXPECT_EQ(timerDuringTick, (std::vector<bool>{false, false}));
  EXPECT_TRUE(f.timers.IsRunning(SessionTimer::Bong));
}

TEST(Receive, FullRingLeavesBytesInTheSocketUntilThereIsRoom) {
  SessionFixture f;
  f.LogIn();
  const int frames = 600;
  f.socket.inbox = QByteArray(frames * kFrameSize, '\0');
  for (int i = 0; i < frames; ++i) f.socket.inbox[i * kFrameSize + 3] = 5;
  f.session->OnDataArrival();
  EXPECT_EQ(f.d.net.RecvRing.Room(), 0);
  EXPECT_GT(f.socket.inbox.size(), 0);
  f.Tick(700);
  EXPECT_EQ(f.socket.inbox.size(), 0);
  EXPECT_EQ(f.d.net.RecvRing.Waiting(), 0);
}

}  // namespace
}  // namespace mj

namespace mj {
namespace {

// A round's start clears BossKey while the table is still down; the restore
// puts back the countdowns the boss key zeroed all the same, and leaves a
// countdown nothing zeroed alone.
TEST(TableWindow, RestoringPutsBackCountdownsABossKeyZeroed) {
  struct Case { std::int16_t bossKey; bool zeroed; std::int16_t trustee; int before, after; };
  const Case cases[] = {{0, true, 0, 0, 8}, {0, true, -1, 0, 1}, {-1, true, 0, 0, 8}, {0, false, 0, 5, 5}};
  for (const Case &cs : cases) {
    testing::SessionFixture f;
    f.d.session.BossKey = cs.bossKey;
    f.d.session.CountdownZeroed = cs.zeroed;
    f.d.session.CountdownStart = static_cast<std::int16_t>(cs.before);
    f.d.session.TrusteeFlag = cs.trustee;
    f.session->TableWindowRestored();
    EXPECT_EQ(f.d.session.CountdownStart, cs.after);
    EXPECT_FALSE(f.d.session.CountdownZeroed);
  }
}

TEST(TableWindow, RestoringUndoesTheBossKeyAndMinimisesTheLobby) {
  struct Case { std::int16_t trustee; bool lobbyThere; int countdownStart; bool ends; };
  const Case cases[] = {{0, true, 8, false}, {-1, true, 1, false}, {0, false, 8, true}};
  for (const Case &cs : cases) {
    testing::SessionFixture f;
    f.d.session.BossKey = -1;
    f.d.session.TrusteeFlag = cs.trustee;
    f.d.session.TimeoutCount = 3;
    f.lobby.exists = cs.lobbyThere;
    f.session->TableWindowRestored();
    EXPECT_EQ(f.d.session.BossKey, 0);
    EXPECT_EQ(f.d.session.CountdownStart, cs.countdownStart);
    EXPECT_EQ(f.d.session.TimeoutCount, 0);
    EXPECT_EQ(f.lobby.minimizes, cs.lobbyThere ? 1 : 0);
    EXPECT_EQ(f.ended.size(), cs.ends ? 1u : 0u);
  }
}

}  // namespace
}  // namespace mj

namespace mj {
namespace {

// The ways a logged-in client leaves its table with a wait for the leave
// frame inside.
struct LeaveRoad {
  const char *name;
  std::function<void(testing::SessionFixture &)> leave;
};
const LeaveRoad kLeaveRoads[] = {
    {"the exit's confirm", [](testing::SessionFixture &f) { f.session->ConfirmExit(); }},
    {"the lobby's leave", [](testing::SessionFixture &f) { f.session->OnLobbyMessage(lobby_msg::kLeft); }},
    {"the lobby's 771", [](testing::SessionFixture &f) { f.session->OnLobbyMessage(lobby_msg::kLoggedIn); }},
};

// The new connection is made: the login frame goes on it, alone, and the
// connection stays.
void ExpectTheLoginGoesAndTheConnectionStays(testing::SessionFixture &f) {
  f.socket.sent.clear();
  f.socket.MakeConnected();
  f.Tick(4);
  ASSERT_EQ(f.Sent().size(), 1u);
  EXPECT_EQ(f.Sent()[0][3], 18);
  f.Tick(200);
  EXPECT_EQ(f.socket.state, kSockConnected) << "the new connection stays";
}

// The lobby's connect-again comes inside a leave's wait for its leave
// frame: it waits until the leave is done, then connects, and the login
// frame goes out on the new connection, which stays. A 1125 in the same
// wait is answered at once.
TEST(LobbyMessages, AConnectAgainInsideALeavesWaitConnectsOnceTheLeaveIsDone) {
  for (const LeaveRoad &road : kLeaveRoads) {
    SCOPED_TRACE(road.name);
    testing::SessionFixture f;
    f.LogIn();
    const qsizetype connects = f.socket.connects.size();
    std::vector<int> toldInTheWait;
    bool connectedInTheWait = false;
    f.waits.duringDelay = [&] {
      f.session->OnLobbyMessage(lobby_msg::kRoundQuery);
      f.session->OnLobbyMessage(lobby_msg::kConnect);
      toldInTheWait = f.lobby.posted;
      connectedInTheWait = f.socket.connects.size() != connects;
    };
    const std::vector<int> toldBefore = f.lobby.posted;
    road.leave(f);
    f.waits.RunAfter();
    ASSERT_FALSE(f.waits.delays.empty());
    std::vector<int> answered = toldBefore;
    answered.push_back(lobby_msg::kLeft);  // no round runs
    EXPECT_EQ(toldInTheWait, answered) << "the question is answered inside the wait";
    EXPECT_FALSE(connectedInTheWait);
    EXPECT_EQ(f.SentCount(16), 1);
    ASSERT_EQ(f.socket.connects.size(), connects + 1) << "the connect-again is kept";
    EXPECT_EQ(f.socket.state, kSockConnecting);
    ExpectTheLoginGoesAndTheConnectionStays(f);
    EXPECT_TRUE(f.ended.empty());
  }
}

// Messages the link never passes on; the session holds them like any other.
std::vector<int> OtherMessages(std::size_t n) {
  std::vector<int> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(5000 + int(i));
  return out;
}

std::vector<int> Then(std::vector<int> first, const std::vector<int> &second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Inside a leave's wait the lobby sends 22, 771, 1024 and 1125, with the
// login's answer awaited or given. What the session says it answers at once
// (the link hands that on even inside the wait of the handler that leaves)
// it answers there, in order: 1125 (no round runs: 1024), and 771 while the
// login waits (1126). The rest waits for the leave.
TEST(LobbyMessages, InsideALeavesWaitTheLobbysQuestionsAreAnsweredAtOnce) {
  const struct {
    const char *name;
    bool loggedIn;
    std::vector<int> atOnce;
    std::vector<int> answers;
  } cases[] = {
      {"the login's answer awaited", false, {lobby_msg::kLoggedIn, lobby_msg::kRoundQuery},
       {lobby_msg::kLoginAwaited, lobby_msg::kLeft}},
      {"logged in", true, {lobby_msg::kRoundQuery}, {lobby_msg::kLeft}},
  };
  const LeaveRoad roads[] = {kLeaveRoads[0], kLeaveRoads[1]};  // the exit's confirm, the lobby's leave
  for (const auto &c : cases) {
    for (const LeaveRoad &road : roads) {
      SCOPED_TRACE(std::string(c.name) + ", " + road.name);
      testing::SessionFixture f;
      if (c.loggedIn) {
        f.LogIn();
      } else {
        f.session->StartConnection();
        f.socket.MakeConnected();
        f.Tick(4);  // the login frame is out
      }
      ASSERT_EQ(f.d.session.LoginWait, !c.loggedIn);
      const std::vector<int> toldBefore = f.lobby.posted;
      std::vector<int> atOnce;
      std::vector<int> toldInTheWait;
      f.waits.duringDelay = [&] {
        for (const int m : {lobby_msg::kConnect, lobby_msg::kLoggedIn, lobby_msg::kLeft, lobby_msg::kRoundQuery}) {
          if (f.session->AnswersLobbyAtOnce(m)) atOnce.push_back(m);
          f.session->OnLobbyMessage(m);
        }
        toldInTheWait = f.lobby.posted;
      };
      road.leave(f);
      f.waits.RunAfter();
      ASSERT_FALSE(f.waits.delays.empty());
      EXPECT_EQ(atOnce, c.atOnce);
      EXPECT_EQ(toldInTheWait, Then(toldBefore, c.answers));
    }
  }
}

// The exit confirmed inside another handler's wait (the wall being built)
// is a leave from that moment: the lobby's connect-again that comes before
// the exit has run waits for it, and its question is answered at once. The
// exit's leave frame goes to the table being left, then the connect-again
// opens a connection whose login frame goes and which stays.
TEST(LobbyMessages, AConfirmWaitingForItsHandlerHoldsTheLobbysMessagesUntilTheExitIsDone) {
  testing::SessionFixture f;
  f.LogIn();
  const qsizetype connects = f.socket.connects.size();
  const std::vector<int> toldBefore = f.lobby.posted;
  f.waits.duringDelay = [&] {
    f.session->ConfirmExit();
    f.session->OnLobbyMessage(lobby_msg::kRoundQuery);
    f.session->OnLobbyMessage(lobby_msg::kConnect);
  };
  f.waits.Delay(0.7);  // the handler's wait
  std::vector<int> answered = toldBefore;
  answered.push_back(lobby_msg::kLeft);  // no round runs
  EXPECT_EQ(f.lobby.posted, answered) << "the question is answered inside the wait";
  EXPECT_EQ(f.socket.connects.size(), connects) << "the connect-again ran before the exit";
  EXPECT_EQ(f.SentCount(16), 0);
  // The handler has returned: the exit, then what waited for it.
  f.waits.RunAfter();
  EXPECT_EQ(f.SentCount(16), 1) << "the table being left got no leave frame";
  EXPECT_EQ(f.hooks.tableLeft, 1);
  EXPECT_EQ(f.lobby.restores, 1);
  ASSERT_EQ(f.socket.connects.size(), connects + 1);
  ExpectTheLoginGoesAndTheConnectionStays(f);
  EXPECT_EQ(f.SentCount(16), 0) << "the new connection got a leave frame";
  EXPECT_TRUE(f.ended.empty());
}

// What was folded or dropped while a leave held the lobby's messages is
// said once, with its whole count, when the leave is done.
TEST(LobbyMessages, WhatALeaveFoldedOrDroppedIsSaidOnceWithItsCount) {
  const test::CategoryLog log("mj.session");
  testing::SessionFixture f;
  f.LogIn();
  f.waits.duringDelay = [&] {
    for (int i = 0; i < 992; ++i) f.session->OnLobbyMessage(lobby_msg::kConnect);
    for (int m : OtherMessages(Session::kHeldLobbyMessages + 2)) f.session->OnLobbyMessage(m);
  };
  f.session->ConfirmExit();
  QStringList said;
  for (const QString &line : log.lines()) {
    if (line.contains(QStringLiteral("folded"))) said << line;
  }
  ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
  EXPECT_TRUE(said[0].contains(QStringLiteral("folded: 991"))) << said[0].toStdString();
  EXPECT_TRUE(said[0].contains(QStringLiteral("dropped: 3"))) << said[0].toStdString();
}

// What the lobby asks for inside a leave's wait is done in the order it
// came once the leave is done: a connect-again then a leave ends idle, a
// leave then a connect-again ends connecting. Repeats fold into one, which
// takes the place of the latest; beyond a bound the oldest go, never the
// latest request.
TEST(LobbyMessages, WhatALeaveHoldsIsDoneInOrderWithinABound) {
  using lobby_msg::kConnect;
  using lobby_msg::kLeft;
  const struct {
    const char *name;
    std::vector<int> inTheWait;
    int connects;  // connections opened after the leave
    bool connecting;
    int leaves;  // table resets, the exit's own included
  } cases[] = {
      {"22, then 1024", {kConnect, kLeft}, 1, false, 2},
      {"1024, then 22", {kLeft, kConnect}, 1, true, 2},
      {"a flood of 22", std::vector<int>(Session::kHeldLobbyMessages + 5, kConnect), 1, true, 1},
      {"a flood of 1024", std::vector<int>(Session::kHeldLobbyMessages + 5, kLeft), 0, false, 2},
      {"22, 1024, 22: the last 22 wins", {kConnect, kLeft, kConnect}, 1, true, 2},
      {"1024, 22, 1024: the last 1024 wins", {kLeft, kConnect, kLeft}, 1, false, 2},
      {"the bound full, then 22", Then(OtherMessages(Session::kHeldLobbyMessages + 3), {kConnect}), 1, true, 1},
      {"22, then more than the bound", Then({kConnect}, OtherMessages(Session::kHeldLobbyMessages)), 0, false, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    testing::SessionFixture f;
    f.LogIn();
    const qsizetype connects = f.socket.connects.size();
    f.waits.duringDelay = [&] {
      for (int m : c.inTheWait) f.session->OnLobbyMessage(m);
    };
    f.session->ConfirmExit();
    EXPECT_EQ(f.SentCount(16), 1);
    EXPECT_EQ(f.socket.connects.size(), connects + c.connects);
    EXPECT_EQ(f.socket.state, c.connecting ? kSockConnecting : kSockClosed);
    EXPECT_EQ(f.d.session.LoginPending, c.connecting);
    EXPECT_EQ(f.hooks.tableLeft, c.leaves);
  }
}

// Two connect-agains in a row on a direct connection: the second closes the
// socket the first opened before connecting again, and the login frame held
// since start-up goes once, on the second connection. A connect-again while
// the login's answer is awaited starts over the same way.
TEST(LobbyMessages, ConnectAgainTwiceClosesTheFirstSocketAndSendsTheHeldFrame) {
  testing::SessionFixture f;
  f.LogIn();
  f.session->OnLobbyMessage(1024);  // leave
  ASSERT_EQ(f.socket.state, kSockClosed);
  const int closesBefore = f.socket.closes;
  f.session->OnLobbyMessage(22);
  f.session->OnLobbyMessage(22);
  EXPECT_EQ(f.socket.connects.size(), 3u);
  EXPECT_EQ(f.socket.closes, closesBefore + 1) << "the second closes what the first opened";
  EXPECT_TRUE(f.timers.IsRunning(SessionTimer::Bong));
  f.socket.sent.clear();
  f.socket.MakeConnected();
  f.Tick(4);
  ASSERT_EQ(f.socket.sent.size(), 1);
  EXPECT_EQ(f.Sent()[0][3], 18);  // the login frame held since start-up
  // Its answer awaited: the connection is closed and made again, and the
  // frame goes on the new one.
  f.session->OnLobbyMessage(22);
  EXPECT_EQ(f.socket.connects.size(), 4u);
  EXPECT_EQ(f.socket.closes, closesBefore + 2);
  f.socket.sent.clear();
  f.socket.MakeConnected();
  f.Tick(4);
  ASSERT_EQ(f.socket.sent.size(), 1);
  EXPECT_EQ(f.Sent()[0][3], 18);
}

// On a direct connection the lobby's connect-again starts the rings afresh:
// a frame the old connection delivered but the main loop had not handled
// yet, and a frame queued for it but not sent, are dropped; the new
// connection carries the login frame alone and hands on only what the
// server sends on it.
TEST(LobbyMessages, AConnectAgainOnADirectConnectionDropsWhatTheOldOneLeft) {
  testing::SessionFixture f;
  f.LogIn();
  f.view.lines[0].clear();
  const Frame accepted = testing::ServerFrame(29, {{15, 1}});
  f.socket.Deliver(QByteArray(reinterpret_cast<const char *>(accepted.data()), kFrameSize));
  f.session->OnDataArrival();
  ASSERT_EQ(f.d.net.RecvRing.Waiting(), kFrameSize);
  f.socket.state = kSockClosed;
  f.session->HeartbeatTimer();
  ASSERT_EQ(f.d.net.SendRing.Waiting(), kFrameSize);
  f.session->OnLobbyMessage(lobby_msg::kConnect);
  f.socket.sent.clear();
  f.socket.MakeConnected();
  f.Tick(8);
  ASSERT_EQ(f.socket.sent.size(), 1);
  EXPECT_EQ(f.Sent()[0][3], 18);
  EXPECT_TRUE(f.view.lines[0].isEmpty()) << f.view.lines[0].join(u'|').toStdString();
  // What the server sends on the new connection is handled.
  f.Receive(accepted);
  EXPECT_EQ(f.view.lines[0], QStringList{QStringLiteral("正在重连服务器，请等待...！")});
}

// The lobby's connect-again taken just before the exit's 确定: the exit
// finds a connection that has carried no login frame. The server at its end
// has seated nobody, so no leave frame goes on it; the connection is closed
// and the lobby handed back all the same. Once the login frame has gone, the
// leave frame goes as always.
TEST(LobbyMessages, NoLeaveFrameGoesOnAConnectionBeforeItsLoginFrame) {
  for (const bool loginSent : {false, true}) {
    SCOPED_TRACE(loginSent ? "the login frame has gone" : "before the login frame");
    testing::SessionFixture f;
    f.LogIn();
    f.session->OnLobbyMessage(lobby_msg::kConnect);
    f.socket.sent.clear();
    f.socket.MakeConnected();
    if (loginSent) {
      f.Tick(4);
      ASSERT_EQ(f.SentCount(18), 1);
    }
    f.session->ConfirmExit();
    EXPECT_EQ(f.SentCount(16), loginSent ? 1 : 0);
    if (!loginSent) {
      EXPECT_TRUE(f.Sent().empty()) << "nothing goes on the new connection before its login frame";
    }
    EXPECT_EQ(f.socket.state, kSockClosed);
    EXPECT_EQ(f.hooks.tableLeft, 1);
    EXPECT_EQ(f.lobby.restores, 1);
  }
}

}  // namespace
}  // namespace mj

namespace mj {
namespace {

TEST(Tick, FramesAreTakenOnePerTickAndSentOnePerTick) {
  testing::SessionFixture f;
  f.LogIn();
  // Three frames in one arrival: the first is handled two ticks later, the
  // others one per tick (each hands over its tag).
  QByteArray burst;
  for (int i = 1; i <= 3; ++i) {
    Frame fr = testing::ServerFrame(5, {{260, i}, {261, 0}});
    burst += QByteArray(reinterpret_cast<const char *>(fr.data()), kFrameSize);
  }
  f.socket.Deliver(burst);
  f.session->OnDataArrival();
  std::vector<int> tags;
  for (int t = 0; t < 5; ++t) {
    f.Tick();
    tags.push_back(f.d.SessionTag[0]);
  }
  EXPECT_EQ(tags, (std::vector<int>{0, 1, 2, 3, 3}));

  // Three heartbeats queued at once leave in three consecutive ticks.
  f.socket.sent.clear();
  for (int i = 0; i < 3; ++i) f.session->HeartbeatTimer();
  std::vector<int> sentPerTick;
  for (int t = 0; t < 4; ++t) {
    const auto before = f.socket.sent.size();
    f.Tick();
    sentPerTick.push_back(static_cast<int>(f.socket.sent.size() - before));
  }
  EXPECT_EQ(sentPerTick, (std::vector<int>{1, 1, 1, 0}));
}

}  // namespace
}  // namespace mj
