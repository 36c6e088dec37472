// The client's end as one state: once an end is announced the session acts
// on nothing more, the first end runs once with its own code and steps, a
// later request to end joins it, and an end asked for inside a wait runs
// once the handler that waited has returned.
#include "platform/system_clock.h"
#include "session/leave.h"
#include "support/command_fixture.h"
#include "support/pump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

namespace mj {
namespace {

using testing::PutText;
using testing::Seated;
using testing::ServerFrame;
using testing::SessionFixture;

int CountSent(const SessionFixture &f, int cmd) {
  int n = 0;
  for (const Frame &frame : f.Sent()) n += frame[frame_pos::kCmd] == cmd ? 1 : 0;
  return n;
}

// The requests to end that may come behind an end announced already.
struct LaterRequest {
  const char *name;
  std::function<void(SessionFixture &)> ask;
};
const LaterRequest kLaterRequests[] = {
    {"a signal", [](SessionFixture &f) { f.session->EndOnRequest(); }},
    {"the exit dialog's confirm", [](SessionFixture &f) { f.session->ConfirmExit(); }},
    {"the box's OK", [](SessionFixture &f) { f.view.AnswerBox(); }},
};

// The reconnection frame goes out on a new connection after the old one was
// lost; the server's answer is then delivered by the test.
void ReconnectAfterALoss(SessionFixture &f) {
  f.LogIn();
  f.socket.DropConnection();
  f.Tick(41);  // the watchdog finds the loss
  f.session->ReconnectCountdownTimer();
  ASSERT_TRUE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
  f.session->ReconnectAttemptTimer();
  f.socket.MakeConnected();
  f.Tick(4);
  ASSERT_EQ(CountSent(f, 28), 1);
}

// 65 seconds behind an ending box: the lobby's connect-again, then the
// ticks, the heartbeat and the reconnection's timers.
void AMinuteBehindTheBox(SessionFixture &f) {
  f.session->OnLobbyMessage(lobby_msg::kConnect);
  for (int second = 0; second < 65; ++second) {
    f.Tick(20);
    f.session->HeartbeatTimer();
    f.session->ReconnectAttemptTimer();
    f.session->ReconnectCountdownTimer();
  }
}

// None of the session's timers runs.
void ExpectNoTimerRuns(const SessionFixture &f) {
  for (const SessionTimer t : kSessionTimers) {
    EXPECT_FALSE(f.timers.IsRunning(t)) << static_cast<int>(t);
  }
}

// The server refuses the reconnection: its box announces the end with 5.
// Behind it the session starts no connection, sends nothing and acts on no
// frame, the lobby's connect-again included; the OK then restores the lobby
// and ends with 5.
TEST(ClientEnd, ARefusedReconnectionActsOnNothingBehindItsBox) {
  SessionFixture f;
  f.view.holdBoxes = true;
  ReconnectAfterALoss(f);
  const qsizetype connects = f.socket.connects.size();
  const std::size_t sent = f.Sent().size();
  const std::vector<int> told = f.lobby.posted;
  f.Receive(ServerFrame(29, {{15, 0}}));
  ASSERT_EQ(f.view.boxes, QStringList{QStringLiteral("重连服务器失败，退出后请重新入座！")});
  EXPECT_TRUE(f.session->Ending());
  // The status line no longer says a reconnection is under way.
  EXPECT_TRUE(f.view.SysMsgText(0).isEmpty());

  // Behind the box: what the server sends (a leaving notice for the own
  // seat, a refused login, a deal), then a minute and more.
  f.Receive(ServerFrame(16, {{6, 15 - f.d.custom[0].seat}, {15, 1}}));
  f.Receive(ServerFrame(18, {{15, 2}}));
  f.Receive(ServerFrame(1));
  AMinuteBehindTheBox(f);
  EXPECT_EQ(f.socket.connects.size(), connects);
  EXPECT_EQ(f.Sent().size(), sent);
  EXPECT_TRUE(f.ended.empty());
  EXPECT_EQ(f.lobby.restores, 0);
  EXPECT_EQ(f.lobby.posted, told) << "the lobby is told nothing behind the box";
  ExpectNoTimerRuns(f);
  EXPECT_EQ(f.view.boxes.size(), 1);

  f.view.AnswerBox();
  EXPECT_EQ(f.lobby.restores, 1);
  EXPECT_EQ(f.ended, std::vector<int>{5});
}

// Behind a box that ends the program the lobby's questions are still
// answered, as they would be at any time: 1125 by whether a round runs,
// 771 by 1126 while the login waits or 1125 while a round runs. What asks
// for more than an answer (a 771 that would leave, 1024, 22) is not acted
// on: no leave frame, no table reset, no connection, nothing told. The OK
// then ends with the box's code.
TEST(ClientEnd, BehindAnEndingBoxTheLobbysQuestionsAreAnsweredAndNothingIsDone) {
  struct Box {
    const char *name;
    std::function<void(SessionFixture &)> open;
    int code;
  };
  const Box boxes[] = {
      {"refused reconnection",
       [](SessionFixture &f) {
         ReconnectAfterALoss(f);
         f.Receive(ServerFrame(29, {{15, 0}}));
       },
       5},
      {"watching ends",
       [](SessionFixture &f) {
         f.LogIn();
         f.session->EndAfterBox(BoxMessage{QStringLiteral("有用户退出，旁观结束！"), QString()}, 0,
                                [&f] { f.session->EndProgram(0); });
       },
       0},
  };
  struct Ask {
    int message;
    bool loginWait, roundRunning;
    std::vector<int> answer;
  };
  const Ask asks[] = {
      {lobby_msg::kRoundQuery, false, false, {lobby_msg::kLeft}},
      {lobby_msg::kRoundQuery, false, true, {lobby_msg::kRoundQuery}},
      {lobby_msg::kRoundQuery, true, false, {lobby_msg::kLeft}},
      {lobby_msg::kLoggedIn, true, false, {lobby_msg::kLoginAwaited}},
      {lobby_msg::kLoggedIn, true, true, {lobby_msg::kLoginAwaited}},
      {lobby_msg::kLoggedIn, false, true, {lobby_msg::kRoundQuery}},
      {lobby_msg::kLoggedIn, false, false, {}},
      {lobby_msg::kLeft, false, false, {}},
      {lobby_msg::kLeft, false, true, {}},
      {lobby_msg::kConnect, false, false, {}},
  };
  for (const Box &box : boxes) {
    for (const Ask &ask : asks) {
      SCOPED_TRACE(std::string(box.name) + ", the lobby's " + std::to_string(ask.message) +
                   (ask.loginWait ? ", login awaited" : "") + (ask.roundRunning ? ", round running" : ""));
      SessionFixture f;
      f.view.holdBoxes = true;
      box.open(f);
      ASSERT_TRUE(f.session->Ending());
      ASSERT_EQ(f.view.held.Size(), 1u);
      f.d.session.LoginWait = ask.loginWait;
      f.d.RoundRunning = ask.roundRunning ? 1 : 0;
      const std::size_t sent = f.Sent().size();
      const qsizetype connects = f.socket.connects.size();
      const int closes = f.socket.closes;
      const std::vector<int> told = f.lobby.posted;
      const std::int16_t joined = f.d.session.TableJoined;

      f.session->OnLobbyMessage(ask.message);
      f.Tick(10);

      const std::vector<int> answers(f.lobby.posted.begin() + static_cast<std::ptrdiff_t>(told.size()),
                                     f.lobby.posted.end());
      EXPECT_EQ(answers, ask.answer);
      for (std::size_t i = told.size(); i < f.lobby.kinds.size(); ++i) {
        EXPECT_EQ(f.lobby.kinds[i], LobbyRecordKind::kAnswer);
      }
      EXPECT_EQ(f.Sent().size(), sent) << "no leave frame";
      EXPECT_EQ(f.hooks.tableLeft, 0) << "the table is not reset";
      EXPECT_EQ(f.view.minimized, 0);
      EXPECT_EQ(f.d.session.TableJoined, joined);
      EXPECT_EQ(f.socket.connects.size(), connects);
      EXPECT_EQ(f.socket.closes, closes);
      EXPECT_EQ(f.view.held.Size(), 1u) << "the box stays";
      EXPECT_TRUE(f.ended.empty());

      f.view.AnswerBox();
      EXPECT_EQ(f.ended, std::vector<int>{box.code});
    }
  }
}

// Whatever asks to end after the first announced end joins it: the first
// end's code and steps run, once.
TEST(ClientEnd, ALaterRequestToEndJoinsTheFirst) {
  struct Case {
    const char *name;
    std::function<void(SessionFixture &)> announce;  // the first end, left waiting for its box
    int code;
    int restores;  // what the first end's steps do to the lobby
  };
  const Case cases[] = {
      {"refused reconnection", [](SessionFixture &f) { f.Receive(ServerFrame(29, {{15, 0}})); }, 5, 1},
      {"a start-up box",
       [](SessionFixture &f) {
         f.session->EndAfterBox(BoxMessage{QStringLiteral("云雀麻将游戏已经运行！"), QStringLiteral("警告")}, 2,
                                [&f] { f.session->EndProgram(2); });
       },
       2, 0},
  };
  for (const Case &c : cases) {
    for (const LaterRequest &later : kLaterRequests) {
      SCOPED_TRACE(std::string(c.name) + ", then " + later.name);
      SessionFixture f;
      f.view.holdBoxes = true;
      if (c.code == 5) f.LogIn();
      const std::size_t sent = f.Sent().size();
      c.announce(f);
      ASSERT_TRUE(f.ended.empty());
      // A second end announced behind the first changes nothing.
      EXPECT_FALSE(f.session->EndAfterBox(BoxMessage{QStringLiteral("有用户退出，旁观结束！"), QString()}, 0,
                                          [&f] { f.session->EndProgram(0); }));
      EXPECT_FALSE(f.session->AnnounceEnd(3));
      later.ask(f);
      f.view.AnswerBox();
      f.session->EndOnRequest();
      EXPECT_EQ(f.ended, std::vector<int>{c.code});
      EXPECT_EQ(f.lobby.restores, c.restores);
      EXPECT_EQ(f.view.boxes.size(), 1);
      // No leave steps: no leave frame, no table reset, no score history
      // removed (the table's own part of leaving).
      EXPECT_EQ(f.Sent().size(), sent);
      EXPECT_EQ(f.hooks.tableLeft, 0);
    }
  }
}

// A signal to a client that never joined a table ends it with nothing to
// leave: no leave frame, no table reset, the lobby untouched.
TEST(ClientEnd, ASignalBeforeAnyTableLeavesNone) {
  SessionFixture f;
  f.session->StartConnection();
  f.socket.MakeConnected();
  f.Tick(4);  // the login frame is out, its answer not yet in
  const std::size_t sent = f.Sent().size();
  f.session->EndOnRequest();
  EXPECT_EQ(f.ended, std::vector<int>{0});
  EXPECT_EQ(f.Sent().size(), sent);
  EXPECT_EQ(f.hooks.tableLeft, 0);
  EXPECT_EQ(f.lobby.restores, 0);
}

// The leave steps of the table left by the lobby (1024), the exit dialog's
// confirm and a signal, one of them asked for inside another's wait after
// its leave frame: one leave frame goes, and an end runs once the handler
// that waited has returned, with its own code.
TEST(ClientEnd, OneLeaveFrameHoweverTheLeavesMeet) {
  struct Road {
    const char *name;
    std::function<void(SessionFixture &)> ask;
    bool ends;
  };
  const Road roads[] = {
      {"the lobby's leave", [](SessionFixture &f) { f.session->OnLobbyMessage(lobby_msg::kLeft); }, false},
      {"the exit dialog's confirm", [](SessionFixture &f) { f.session->ConfirmExit(); }, false},
      {"a signal", [](SessionFixture &f) { f.session->EndOnRequest(); }, true},
  };
  for (const Road &outer : roads) {
    for (const Road &inner : roads) {
      SCOPED_TRACE(std::string(outer.name) + ", then inside its wait " + inner.name);
      SessionFixture f;
      f.LogIn();
      ASSERT_EQ(f.d.session.TableJoined, -1);
      f.waits.duringDelay = [&f, &inner] { inner.ask(f); };
      outer.ask(f);
      // The handler has returned; what waited for it runs now.
      f.waits.RunAfter();
      EXPECT_EQ(CountSent(f, 16), 1);
      EXPECT_EQ(f.ended.size(), outer.ends || inner.ends ? 1u : 0u);
      if (!f.ended.empty()) {
        EXPECT_EQ(f.ended.front(), 0);
      }
    }
  }
}

// An end reached inside a wait of a handler (the wall being built, the
// dice) does not end the program under that handler: the program's end
// runs once the handler has returned, and nothing is handled after it.
TEST(ClientEnd, AnEndInsideAWaitRunsOnceTheHandlerHasReturned) {
  SessionFixture f;
  f.LogIn();
  f.waits.duringDelay = [&f] { f.session->EndOnRequest(); };
  f.waits.Delay(2.0);  // a handler's wait
  EXPECT_TRUE(f.ended.empty()) << "the program ended under the handler";
  EXPECT_TRUE(f.session->Ending());
  // The rest of the handler may still send: its frames are not sent.
  const std::size_t sent = f.Sent().size();
  SendMsg(f.d, HeartbeatMsg(f.d.custom[0].seat));
  f.Tick(4);
  EXPECT_EQ(f.Sent().size(), sent);
  f.waits.RunAfter();
  EXPECT_EQ(f.ended, std::vector<int>{0});
  EXPECT_EQ(CountSent(f, 16), 1);
  // A frame behind the end is not acted on.
  f.Receive(ServerFrame(18, {{15, 2}}));
  EXPECT_EQ(f.ended, std::vector<int>{0});
}

// The exit dialog's confirm given inside a handler's wait leaves nothing
// under that handler: the exit runs once the handler has returned.
TEST(ClientEnd, AConfirmInsideAWaitRunsOnceTheHandlerHasReturned) {
  SessionFixture f;
  f.LogIn();
  f.waits.duringDelay = [&f] { f.session->ConfirmExit(); };
  f.waits.Delay(2.0);  // a handler's wait
  EXPECT_EQ(CountSent(f, 16), 0) << "the exit ran under the handler";
  EXPECT_EQ(f.hooks.tableLeft, 0);
  EXPECT_EQ(f.lobby.restores, 0);
  f.waits.RunAfter();
  EXPECT_EQ(CountSent(f, 16), 1);
  EXPECT_EQ(f.hooks.tableLeft, 1);
  EXPECT_EQ(f.lobby.restores, 1);
  EXPECT_TRUE(f.ended.empty());
}

// The exit confirmed twice inside one handler's wait is one exit: one
// leave frame, one lobby restore, one table reset, once the handler has
// returned.
TEST(ClientEnd, TwoConfirmsInsideOneWaitAreOneExit) {
  SessionFixture f;
  f.LogIn();
  f.waits.duringDelay = [&f] {
    f.session->ConfirmExit();
    f.session->ConfirmExit();
  };
  f.waits.Delay(2.0);  // a handler's wait
  f.waits.RunAfter();
  EXPECT_EQ(CountSent(f, 16), 1);
  EXPECT_EQ(f.lobby.restores, 1);
  EXPECT_EQ(f.hooks.tableLeft, 1);
  EXPECT_TRUE(f.ended.empty());
}

// The exit dialog stays open during the exit's own wait after its leave
// frame: a second 确定 there joins the exit under way. One leave frame, one
// table reset, one lobby restore, and the lobby's 22 that came in the same
// wait connects once the exit is done, on a connection nothing closes.
TEST(ClientEnd, ASecondConfirmInsideTheExitsOwnWaitJoinsIt) {
  SessionFixture f;
  f.LogIn();
  const auto connects = f.socket.connects.size();
  f.waits.duringDelay = [&f] {  // the wait after the leave frame
    f.session->ConfirmExit();
    f.session->OnLobbyMessage(lobby_msg::kConnect);
  };
  f.session->ConfirmExit();
  f.waits.RunAfter();
  EXPECT_EQ(CountSent(f, 16), 1);
  EXPECT_EQ(f.lobby.restores, 1);
  EXPECT_EQ(f.hooks.tableLeft, 1);
  EXPECT_EQ(f.socket.connects.size(), connects + 1) << "the lobby's 22 connects once the exit is done";
  EXPECT_EQ(f.socket.state, kSockConnecting) << "nothing cut the lobby's 22";
  EXPECT_TRUE(f.d.session.LoginPending);
  EXPECT_TRUE(f.ended.empty());
}

// A clock whose time passes a little at every reading, so the real waits
// end without the test sleeping for them.
class SteppingClock : public Clock {
 public:
  double secs = 1000.0;
  std::int64_t ms = 0;
  double SecondsSinceMidnight() override { return secs += 0.002; }
  std::int64_t MonotonicMs() override { return ms += 2; }
};

// However many times the exit is confirmed inside one wait, a signal in the
// same wait still ends the program once the handler has returned: the
// confirms fold into one exit and the end is held apart from the steps that
// wait, so no bound on them drops it. Then the end runs once, with 0.
TEST(ClientEnd, ManyConfirmsAndASignalInsideOneWaitEndOnce) {
  // None: the end alone inside the wait reaches the program's end too.
  for (int confirms : {0, 1, 16, 17, 40}) {
    SCOPED_TRACE(confirms);
    SessionFixture f;
    SteppingClock waitClock;
    EventLoopWaits waits(waitClock);
    f.ports.waits = &waits;
    f.ports.afterWaits = [&waits](std::function<void()> step) { waits.AfterWaits(std::move(step)); };
    f.ports.endAfterWaits = [&waits](std::function<void()> step) { waits.EndAfterWaits(std::move(step)); };
    f.BuildSession();
    f.LogIn();
    QTimer::singleShot(0, [&f, confirms] {
      for (int i = 0; i < confirms; ++i) f.session->ConfirmExit();
      f.session->EndOnRequest();
      f.session->EndOnRequest();  // a second signal joins the first
    });
    waits.Delay(0.05);  // the handler's wait: the requests come inside it
    EXPECT_TRUE(f.ended.empty()) << "the program ended under the handler";
    ASSERT_TRUE(test::PumpUntil([&f] { return !f.ended.empty(); }, 5000)) << "the end was lost";
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(f.ended, std::vector<int>{0});
    EXPECT_EQ(CountSent(f, 16), 1);
    EXPECT_TRUE(f.hooks.videoRetriesStopped);
  }
}

// The announced end stops the video relay's login retries at once: nothing
// is tried behind the end's box.
TEST(ClientEnd, TheAnnouncementStopsTheVideoRetries) {
  SessionFixture f;
  f.LogIn();
  EXPECT_FALSE(f.hooks.videoRetriesStopped);
  ASSERT_TRUE(f.session->EndAfterBox(BoxMessage{QStringLiteral("x"), QString()}, 5, [] {}));
  EXPECT_TRUE(f.hooks.videoRetriesStopped);
}

// A watching client's table ends (a player left; players left or were
// short of coins at the round's end): the box 有用户退出，旁观结束！
// announces the end with 0. Behind it the client acts on no frame, sends
// nothing, opens no connection and tells the lobby nothing, and a second
// end announced meanwhile is refused. A later request to end (a signal, the
// exit dialog's confirm) joins it as the box's OK does: the end with 0,
// once, and no leave steps of its own.
TEST(ClientEnd, TheWatchingEndActsOnNothingBehindItsBox) {
  Frame playerLeft = ServerFrame(21);
  PutText(playerLeft, 16, "A");
  struct Road {
    const char *name;
    Frame frame;
  };
  const Road roads[] = {
      {"a player left", playerLeft},
      {"players left at the round's end", ServerFrame(16, {{6, 14}, {15, 1}})},  // A leaves
      {"players short of coins", ServerFrame(16, {{6, 14}, {15, 3}})},           // A lacks coins
  };
  for (const Road &road : roads) {
    for (const LaterRequest &later : kLaterRequests) {
      SCOPED_TRACE(std::string(road.name) + ", then " + later.name);
      Seated f;
      f.view.holdBoxes = true;
      f.d.IsWatching = -1;
      f.Receive(road.frame);
      ASSERT_EQ(f.view.boxes, QStringList{QStringLiteral("有用户退出，旁观结束！")});
      ASSERT_TRUE(f.ended.empty()) << "the program ends at the box's OK";
      const std::size_t sent = f.Sent().size();
      const qsizetype connects = f.socket.connects.size();
      const std::vector<int> told = f.lobby.posted;
      const std::vector<int> cleared = f.table.panelsCleared;
      const int tableLeft = f.hooks.tableLeft;
      const auto panelsShown = [&f] {
        std::size_t n = 0;
        for (const auto &seat : f.table.panels) n += seat.size();
        return n;
      };
      const std::size_t shown = panelsShown();

      // Behind the box: a player leaves, a profile comes, a deal, then a
      // minute and more.
      Frame otherLeft = ServerFrame(21);
      PutText(otherLeft, 16, "C");
      f.Receive(otherLeft);
      f.Receive(testing::ProfileFrame(1, "A"));
      f.Receive(ServerFrame(1));
      AMinuteBehindTheBox(f);
      EXPECT_EQ(f.table.panelsCleared, cleared) << "a frame was acted on behind the box";
      EXPECT_EQ(panelsShown(), shown) << "a profile was shown behind the box";
      EXPECT_EQ(f.Sent().size(), sent);
      EXPECT_EQ(f.socket.connects.size(), connects);
      EXPECT_EQ(f.lobby.posted, told);
      ExpectNoTimerRuns(f);
      EXPECT_FALSE(f.session->EndAfterBox(BoxMessage{QStringLiteral("重连失败，请检查您的网络！"), QString()}, 5,
                                          [&f] { f.session->EndProgram(5); }));
      EXPECT_TRUE(f.ended.empty());

      later.ask(f);
      EXPECT_EQ(f.ended, std::vector<int>{0});
      f.view.AnswerBox();
      f.session->EndOnRequest();
      EXPECT_EQ(f.ended, std::vector<int>{0});
      EXPECT_EQ(f.view.boxes.size(), 1);
      EXPECT_EQ(f.Sent().size(), sent) << "no leave frame";
      EXPECT_EQ(f.hooks.tableLeft, tableLeft) << "no table reset";
      EXPECT_EQ(f.lobby.restores, 0);
    }
  }
}

// A refused login or reconnection while the lobby is gone: restoring the
// lobby finds no window and ends the program, and the end keeps the
// refusal's own code (3 or 4 for the login, 5 for the reconnection, after
// its box's OK), not 0.
TEST(ClientEnd, ARefusalWithTheLobbyGoneEndsWithItsOwnCode) {
  struct Case {
    const char *name;
    std::function<void(SessionFixture &)> refuse;
    int code;
  };
  const auto loginRefused = [](int result) {
    return [result](SessionFixture &f) {
      f.session->StartConnection();
      f.socket.MakeConnected();
      f.Tick(4);  // the login frame is out
      ASSERT_EQ(CountSent(f, 18), 1);
      f.lobby.exists = false;
      f.Receive(ServerFrame(18, {{15, result}}));
    };
  };
  const Case cases[] = {
      {"login refused: no start", loginRefused(2), 3},
      {"login refused: not verified", loginRefused(0), 4},
      {"reconnection refused",
       [](SessionFixture &f) {
         ReconnectAfterALoss(f);
         f.lobby.exists = false;
         f.Receive(ServerFrame(29, {{15, 0}}));
         ASSERT_TRUE(f.ended.empty()) << "the box's OK ends it";
         f.view.AnswerBox();
       },
       5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture f;
    f.view.holdBoxes = true;
    c.refuse(f);
    EXPECT_EQ(f.ended, std::vector<int>{c.code});
    EXPECT_EQ(f.lobby.restores, 0);
  }
}

}  // namespace
}  // namespace mj
