// Between tables: once the table is left, or its connection given up, the
// client looks for its lobby every 2 seconds and ends with 0 when it is
// gone; the lobby's connect-again hands the look back to the main loop.
#include "support/category_log.h"
#include "support/session_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace mj {
namespace {

using testing::ServerFrame;
using testing::SessionFixture;
using testing::TimerRun;

// Every attempt of a row of connections fails until the row gives up (its
// box's OK then restores the lobby, which is there).
void GiveUpTheAttempts(SessionFixture &f) {
  for (int i = 0; i <= kMaxReconnectTries; ++i) {
    f.socket.state = kSockClosed;
    f.session->ReconnectAttemptTimer();
  }
  ASSERT_TRUE(f.view.boxes.contains(session_text::kReconnectFailed));
}

// Seated at a table, the connection lost: the reconnect window counts down.
void LoseTheTable(SessionFixture &f) {
  f.LogIn();
  f.socket.DropConnection();
  f.Tick(40);
  ASSERT_TRUE(f.d.session.ReconnectWindowLoaded);
}

// Seated at a table, then the server's frame ends the game at this table:
// the session is closed and its notice (the other-exit dialog) is up.
void SeatedUntilTheServerEndsTheGame(SessionFixture &f, const Frame &frame) {
  f.LogIn();
  f.Receive(frame);
  ASSERT_EQ(f.view.otherExit.size(), 1);
}

struct Road {
  const char *name;
  std::function<void(SessionFixture &)> take;
};

// Every road that leaves the client running without a table.
const std::vector<Road> &Roads() {
  static const std::vector<Road> roads = {
      {"the lobby's 1024",
       [](SessionFixture &f) {
         f.LogIn();
         f.session->OnLobbyMessage(lobby_msg::kLeft);
       }},
      {"the lobby's 771 with no round",
       [](SessionFixture &f) {
         f.LogIn();
         f.session->OnLobbyMessage(lobby_msg::kLoggedIn);
         ASSERT_EQ(f.lobby.posted.back(), lobby_msg::kLeft) << "the table was left";
       }},
      {"the lobby's 1024 while the connection is lost",
       [](SessionFixture &f) {
         LoseTheTable(f);
         f.session->OnLobbyMessage(lobby_msg::kLeft);
       }},
      {"the exit's confirm",
       [](SessionFixture &f) {
         f.LogIn();
         f.session->ConfirmExit();
         ASSERT_EQ(f.lobby.restores, 1) << "the screen was handed back";
       }},
      {"the server's end of the session (22), its notice still up",
       [](SessionFixture &f) { SeatedUntilTheServerEndsTheGame(f, ServerFrame(22)); }},
      {"the server's end of the session (22), then the notice's OK",
       [](SessionFixture &f) {
         SeatedUntilTheServerEndsTheGame(f, ServerFrame(22));
         f.session->OtherExitOk();
         ASSERT_EQ(f.lobby.restores, 1) << "the screen was handed back";
       }},
      {"the server's end of the session (22), then the notice's cancel",
       [](SessionFixture &f) {
         SeatedUntilTheServerEndsTheGame(f, ServerFrame(22));
         f.session->OtherExitCancel();
       }},
      // Seat 1 leaves; the own seat is 2.
      {"the other players leave (16)",
       [](SessionFixture &f) { SeatedUntilTheServerEndsTheGame(f, ServerFrame(16, {{6, 15 - 1}, {15, 1}})); }},
      {"the player is short of coins (16)",
       [](SessionFixture &f) { SeatedUntilTheServerEndsTheGame(f, ServerFrame(16, {{6, 15 - 2}, {15, 3}})); }},
      {"the reconnection given up",
       [](SessionFixture &f) {
         LoseTheTable(f);
         f.session->ReconnectCountdownTimer();
         GiveUpTheAttempts(f);
       }},
      {"the start-up's connection given up",
       [](SessionFixture &f) {
         f.session->StartConnection();
         f.Tick(4);
         GiveUpTheAttempts(f);
       }},
      {"the lobby's connect-again given up",
       [](SessionFixture &f) {
         f.LogIn();
         f.session->OnLobbyMessage(lobby_msg::kLeft);
         f.session->OnLobbyMessage(lobby_msg::kConnect);
         f.Tick(4);
         GiveUpTheAttempts(f);
       }},
  };
  return roads;
}

// Whatever the road, the client lives on while the lobby is there (the
// main loop stopped or not), and once it is gone ends with 0 within the
// beat's 2 seconds: nothing is asked of the lobby (no restore), nothing
// connects, and none of the session's timers runs afterwards.
TEST(BetweenTables, EveryRoadEndsWithinTwoSecondsOfTheLobbyGoing) {
  for (const Road &road : Roads()) {
    SCOPED_TRACE(road.name);
    SessionFixture f;
    ASSERT_NO_FATAL_FAILURE(road.take(f));
    ASSERT_TRUE(f.ended.empty());
    ASSERT_FALSE(f.session->Ending());
    const std::size_t connects = f.socket.connects.size();
    const test::CategoryLog log("mj.session");
    TimerRun run{f};
    run.Run(10000);
    EXPECT_TRUE(f.ended.empty()) << "ended with the lobby there";

    f.lobby.exists = false;
    int waitedMs = 0;
    for (; waitedMs < 3000 && f.ended.empty(); waitedMs += 50) run.Run(50);
    EXPECT_EQ(f.ended, std::vector<int>{0});
    EXPECT_LE(waitedMs, 2000);
    EXPECT_TRUE(log.lines().contains(QStringLiteral("between tables the lobby is gone")))
        << log.lines().join('\n').toStdString();
    EXPECT_TRUE(f.lobby.toldWhileGone.empty()) << "asked of the lobby: " << f.lobby.toldWhileGone.front().message;
    run.Run(10000);
    EXPECT_EQ(f.ended, std::vector<int>{0});
    EXPECT_EQ(f.socket.connects.size(), connects) << "nothing connects between tables";
    for (const SessionTimer t : kSessionTimers) {
      EXPECT_FALSE(f.timers.IsRunning(t)) << static_cast<int>(t);
    }
  }
}

// Between tables the lobby's connect-again stops the beat: the main loop,
// running again, looks for the lobby while the server is sought, and once
// the login is answered the table plays on without its lobby. Only the
// connection's loss then ends the client.
TEST(BetweenTables, TheLobbysConnectAgainHandsTheLookToTheMainLoop) {
  SessionFixture f;
  f.LogIn();
  f.session->OnLobbyMessage(lobby_msg::kLeft);
  ASSERT_FALSE(f.timers.IsRunning(SessionTimer::Bong));
  TimerRun run{f};
  run.Run(3000);
  f.session->OnLobbyMessage(lobby_msg::kConnect);
  EXPECT_FALSE(f.timers.IsRunning(SessionTimer::LobbyLook));
  ASSERT_TRUE(f.timers.IsRunning(SessionTimer::Bong));
  f.socket.MakeConnected();
  run.Run(300);
  ASSERT_EQ(f.SentCount(18), 2) << "the login frame went on the new connection";
  f.Receive(ServerFrame(18, {{15, 1}}));
  ASSERT_NE(f.d.session.TableJoined, 0);

  f.lobby.exists = false;
  run.Run(10000);
  EXPECT_TRUE(f.ended.empty()) << "a table that was answered plays on without its lobby";
  f.socket.DropConnection();
  run.Run(2000);
  EXPECT_EQ(f.ended, std::vector<int>{0}) << "the loss with the lobby gone";
}

// The beat keeps its rhythm when the lobby asks for the leave again and
// again: the look still comes 2 seconds after the first leave.
TEST(BetweenTables, RepeatedLeavesKeepTheBeatsRhythm) {
  SessionFixture f;
  f.LogIn();
  f.session->OnLobbyMessage(lobby_msg::kLeft);
  TimerRun run{f};
  for (int i = 0; i < 3; ++i) {
    run.Run(600);
    f.session->OnLobbyMessage(lobby_msg::kLeft);
  }
  f.lobby.exists = false;
  run.Run(200);
  EXPECT_EQ(f.ended, std::vector<int>{0});
}

// A client asked to end between tables (a signal) ends with 0 and the beat
// stops with it.
TEST(BetweenTables, AnEndBetweenTablesStopsTheBeat) {
  SessionFixture f;
  f.LogIn();
  f.session->OnLobbyMessage(lobby_msg::kLeft);
  ASSERT_TRUE(f.timers.IsRunning(SessionTimer::LobbyLook));
  f.session->EndOnRequest();
  EXPECT_EQ(f.ended, std::vector<int>{0});
  EXPECT_FALSE(f.timers.IsRunning(SessionTimer::LobbyLook));
}

// An end announced between tables by a box (here with code 5) is the end
// that runs: the lobby going meanwhile starts no second one, and the box's
// OK ends the program with the box's code.
TEST(BetweenTables, AnEndAnnouncedBetweenTablesKeepsItsOwnCode) {
  SessionFixture f;
  f.view.holdBoxes = true;
  f.LogIn();
  f.session->OnLobbyMessage(lobby_msg::kLeft);
  TimerRun run{f};
  run.Run(1000);
  ASSERT_TRUE(f.session->EndAfterBox(BoxMessage{QStringLiteral("ends"), QString()}, 5, [&f] {
    f.session->EndProgram(5);
  }));
  f.lobby.exists = false;
  run.Run(10000);
  EXPECT_TRUE(f.ended.empty()) << "the box's end waits for its OK";
  f.view.AnswerBox();
  EXPECT_EQ(f.ended, std::vector<int>{5});
}

}  // namespace
}  // namespace mj
