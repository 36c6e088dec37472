// Players leaving: command 21 and command 16's leaving and short-of-coins
// notices.
#include "support/command_fixture.h"

#include <gtest/gtest.h>

namespace mj::testing {
namespace {

// Seated, with profiles and the clock at 09:05:07.
struct Table : Seated {
  // Positions 1 to 3 hold the other players, named A, D and C in that order. The username gets a
  // "u" prefix so a test can tell which of the two names a message used. PrevNames has no entry
  // for the local player, hence the index one lower.
  Table() {
    for (int p = 1; p <= 3; ++p) {
      const auto i = static_cast<std::size_t>(p);
      d.Detail[i].username = QStringLiteral("u") + d.custom[i].name;
      d.Detail[i].ucoin = 500;
      d.settle.PrevNames[i - 1] = d.custom[i].name;
    }
    // Set by hand because the seats are filled without joining profiles; one departure must bring
    // it down to 2.
    d.commands.OthersPresent = 3;
    // 32707 seconds. The log lines print it without leading zeros, as 9:5:7.
    clock.secs = 9 * 3600 + 5 * 60 + 7;
  }
  // The leaver's name starts at byte 16. The pairs set single bytes by index: byte 11 picks the
  // countdown's length, byte 8 says the name's first byte was raised by one.
  static Frame Left(const char *name, std::initializer_list<std::pair<int, int>> bytes = {}) {
    Frame f = ServerFrame(21, bytes);
    PutText(f, 16, name);
    return f;
  }
  // The first number the countdown showed from the frame 'since' on (the
  // number its start shows), or -1.
  int FirstShownSince(std::size_t since) const { return view.countdown.size() > since ? view.countdown[since].first : -1; }
  // The frames the client wrote with command c.
  int SentCount(int c) const {
    int n = 0;
    // Byte 3 of a frame is its command. Sent() also holds what earlier steps wrote, so callers
    // compare counts before and after.
    for (const Frame &f : Sent()) n += f[3] == c ? 1 : 0;
    return n;
  }
};

// D sits at position 2, so its records are custom[2] and Detail[2] but PrevNames[1]. Everything a
// departure must undo is switched on first, so each check below sees a change and not a default.
TEST(PlayerLeft, EmptiesTheSeatAndStartsTheRestartCountdown) {
  Table f;
  // With this flag at 0 a departure starts no countdown, as
  // ASecondDepartureStartsTheCountdownAgain shows.
  f.d.session.SeatChangeDone = -1;
  f.d.table.WealthRate = 0;
  f.table.wealthShown = true;  // shown before: hidden now that no factor is in force
  f.d.table.ButtonFlags[2] = true;
  f.result.seatChangeShown = f.result.seatChangeTimer = true;
  f.d.commands.ShuffleOn = f.d.commands.ShuffleShown = -1;
  f.d.commands.CountdownAniOn = -1;
  // Login and seating may have shown numbers already; only entries added from here on belong to
  // the departure.
  const std::size_t shown = f.view.countdown.size();
  f.Receive(Table::Left("D", {{11, 1}}));
  EXPECT_TRUE(f.ended.empty());
  // The seat-change display and the countdown animation stop.
  EXPECT_FALSE(f.result.seatChangeShown);
  EXPECT_FALSE(f.result.seatChangeTimer);
  EXPECT_EQ(f.d.commands.ShuffleOn, 0);
  EXPECT_EQ(f.d.commands.ShuffleShown, 0);
  EXPECT_EQ(f.table.aniStops, 1);
  EXPECT_EQ(f.d.commands.CountdownAniOn, 0);
  EXPECT_FALSE(f.d.table.ButtonFlags[2]);  // the continue button acts again
  EXPECT_EQ(f.table.panelsCleared, std::vector<int>{2});
  EXPECT_TRUE(f.d.custom[2].name.isEmpty());
  EXPECT_TRUE(f.d.Detail[2].username.isEmpty());
  EXPECT_EQ(f.d.Detail[2].ucoin, 0);
  EXPECT_TRUE(f.d.settle.PrevNames[1].isEmpty());
  EXPECT_EQ(f.d.commands.OthersPresent, 2);
  EXPECT_EQ(f.view.lines[0].last(), QStringLiteral("uD退出了游戏 9:5:7"));
  EXPECT_TRUE(f.view.lines[1].isEmpty());
  EXPECT_FALSE(f.table.wealthShown);
  // Every record loses its seat, the remaining players' too, not just the leaver's.
  for (const Player &p : f.d.custom) EXPECT_EQ(p.seat, 0);
  EXPECT_TRUE(f.d.session.RestartOn);
  EXPECT_EQ(f.FirstShownSince(shown), 10);
  EXPECT_EQ(f.table.restartClockFronts, 1) << "the clock brought to the front";
  EXPECT_EQ(f.d.session.CountdownSecs, 9);  // its first step came at once
  EXPECT_EQ(f.d.session.SeatChangeDone, -1);
  EXPECT_TRUE(f.timers.IsRunning(SessionTimer::KeepAlive));
  // Ten seconds later the continue request leaves.
  const int before = f.SentCount(16);
  // At about twenty ticks a second this is twelve seconds, enough to outlast the ten-second
  // countdown and let the queued request be written.
  f.Tick(240);
  EXPECT_EQ(f.SentCount(16), before + 1);
  EXPECT_FALSE(f.d.session.RestartOn);
}

// Byte 11 at 1 gives 10 seconds, the other values tried give 15, and the boss key shortens it to
// 1. A name nobody bears, Z, empties no seat but still starts the countdown.
TEST(PlayerLeft, CountdownLengthAndNameByte) {
  struct Case {
    const char *name;
    int byte8, byte11, bossKey;
    int emptied;  // position, or 0
    int secs;
  };
  // In the second case byte 8 is 1, so the received 'B' (66) is lowered to 'A' (65) and position 1
  // is emptied.
  for (const Case c : {Case{"A", 0, 0, 0, 1, 15}, Case{"B", 1, 0, 0, 1, 15},  // 'B' sent for 'A'
                       Case{"C", 0, 2, 0, 3, 15}, Case{"C", 0, 1, -1, 3, 1}, Case{"Z", 0, 1, 0, 0, 10}}) {
    Table f;
    f.d.session.SeatChangeDone = -1;
    f.d.session.BossKey = static_cast<std::int16_t>(c.bossKey);
    const std::size_t shown = f.view.countdown.size();
    f.Receive(Table::Left(c.name, {{8, c.byte8}, {11, c.byte11}}));
    EXPECT_EQ(f.table.panelsCleared, c.emptied ? std::vector<int>{c.emptied} : std::vector<int>{}) << c.name;
    EXPECT_EQ(f.FirstShownSince(shown), c.secs) << c.name;
    EXPECT_TRUE(f.d.session.RestartOn);
  }
}

// The local player is called "ab". That name ends the program with code 0 before any seat is
// touched: a handled departure would have set every seat to 0, so the seat still being nonzero
// proves the early exit.
TEST(PlayerLeft, TheOwnNameEndsAtOnce) {
  Table f;
  f.Receive(Table::Left("ab"));
  EXPECT_EQ(f.ended, std::vector<int>{0});
  EXPECT_TRUE(f.table.panelsCleared.empty());
  EXPECT_EQ(f.lobby.restores, 0);
  EXPECT_NE(f.d.custom[1].seat, 0);
}

TEST(PlayerLeft, ARaisedFirstByteOfZeroIsDropped) {
  Table f;
  f.d.session.SeatChangeDone = -1;
  // The name is written from byte 17, leaving byte 16 at zero. With byte 8 set, that zero would
  // have to be lowered by one, so the whole frame is dropped although a valid "A" follows.
  Frame fr = ServerFrame(21, {{8, 1}, {11, 1}});
  PutText(fr, 17, "A");
  f.Receive(fr);
  EXPECT_FALSE(f.d.session.RestartOn);
  EXPECT_EQ(f.table.restartClockFronts, 0);
  EXPECT_NE(f.d.custom[1].seat, 0);
  EXPECT_TRUE(f.ended.empty());
}

// The first frame arrives with SeatChangeDone at 0 and starts nothing. The test does not touch the
// flag again, so the second countdown depends on what the first departure left behind.
TEST(PlayerLeft, ASecondDepartureStartsTheCountdownAgain) {
  Table f;
  f.d.session.SeatChangeDone = 0;
  f.d.session.TableCleared = -1;
  f.Receive(Table::Left("A"));
  EXPECT_FALSE(f.d.session.RestartOn);  // the flag was not set
  EXPECT_EQ(f.d.session.TableCleared, 0);  // the emptied seat alone asks for a new clear
  // Measured after the first departure, so only the second one's numbers are read.
  const std::size_t shown = f.view.countdown.size();
  f.Receive(Table::Left("C", {{11, 1}}));
  EXPECT_TRUE(f.d.session.RestartOn);
  EXPECT_EQ(f.FirstShownSince(shown), 10);
}

TEST(PlayerLeft, WatchingEmptiesTheSeatThenEndsWithABox) {
  Table f;
  // Keeps the box open until AnswerBox, which lets the test look at the state between the message
  // and the program's end.
  f.view.holdBoxes = true;
  f.d.IsWatching = -1;
  // Would start the countdown for a player at the table; RestartOn staying false below is
  // therefore due to watching alone.
  f.d.session.SeatChangeDone = -1;
  f.Receive(Table::Left("A"));
  EXPECT_EQ(f.table.panelsCleared, std::vector<int>{1});
  EXPECT_FALSE(f.d.session.RestartOn);
  EXPECT_EQ(f.view.boxes.last(), QStringLiteral("有用户退出，旁观结束！"));
  EXPECT_TRUE(f.ended.empty()) << "the program ends after the box's OK";
  f.view.AnswerBox();
  EXPECT_EQ(f.ended, std::vector<int>{0});
}

// C leaves position 3 while the plug-in is active. The peer list has its own order and is searched
// by name, so entry 2 is dropped, not entry 3.
TEST(PlayerLeft, PluginAndPeersLetTheSeatGo) {
  Table f;
  f.props.state = 1;
  f.d.session.RoundStartSeen = 1;
  f.d.session.RoundPlayed = -1;
  f.peers.names[2] = QStringLiteral("C");
  f.d.table.WealthRate = 100;
  // C's 400 becomes 0, and a zero must not count as the smallest factor: of 100, 300 and 200 the
  // badge shows 100, in the smaller 13-point font used from 100 up.
  f.d.table.SeatWealth = {100, 300, 200, 400};
  f.Receive(Table::Left("C"));
  EXPECT_EQ(f.props.cleared, std::vector<int>{3});
  EXPECT_EQ(f.props.ainits, QStringList{QStringLiteral("doziza.xml")});
  EXPECT_EQ(f.props.states,
            (std::vector<std::tuple<int, bool, int>>{{1, false, 2}, {2, false, 2}, {3, false, 2}}));
  EXPECT_EQ(f.d.session.RoundPlayed, 0);
  EXPECT_EQ(f.peers.calls, std::vector<QString>{QStringLiteral("drop 2")});
  EXPECT_EQ(f.d.table.SeatWealth[3], 0);
  EXPECT_EQ(f.table.wealth, 100);
  EXPECT_EQ(f.table.wealthPoints, 13);
  EXPECT_EQ(f.table.videoHidden, std::vector<int>{3});
}

// ----------------------------------------------------- command 16

Frame RoundEndFrame(int seatByte, int kind, int byte11 = 0) {
  // Byte 6 holds the seat bits of those who stay, so the bits missing from 15 are the players
  // concerned: 11 is 15 without 4, 13 is 15 without 2, and 15 itself names nobody. Byte 15 is the
  // kind of notice.
  return ServerFrame(16, {{6, seatByte}, {11, byte11}, {15, kind}});
}

TEST(LeavingNotice, SeatByte15ChangesNothing) {
  Table f;
  f.d.session.RestartOn = true;
  // A countdown already running must survive a notice that names nobody.
  f.d.session.CountdownSecs = 15;
  f.Receive(RoundEndFrame(15, 1));
  EXPECT_TRUE(f.d.session.RestartOn);
  EXPECT_TRUE(f.table.panelsCleared.empty());
}

// With the local seat moved to bit 1, bit 4 is two seats away and falls on position 2. The message
// must therefore take the username from Detail[2], not from record 3, where C sits in the usual
// seating.
TEST(LeavingNotice, AnotherSeatLeavingEndsTheGameHere) {
  Table f;
  f.d.custom[0].seat = 1;  // C (bit 4) sits opposite
  f.d.Detail[2].username = QStringLiteral("Cc");
  f.props.state = 1;
  f.Receive(RoundEndFrame(11, 1));
  EXPECT_TRUE(f.ended.empty());
  EXPECT_EQ(f.table.panelsCleared, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(f.view.lines[0].last(), QStringLiteral("Cc,退出了游戏！ 9:5:7"));
  EXPECT_EQ(f.view.lines[1].last(), QStringLiteral("请您退出重新开始游戏."));
  EXPECT_EQ(f.view.otherExit.last(), QStringLiteral("玩家Cc,退出了游戏！游戏结束！"));
  EXPECT_EQ(f.waits.waits, std::vector<double>{2});
  EXPECT_EQ(f.d.commands.OthersPresent, 2);
  // Command 21 zeroes the leaver's coins; this path clears the panels but leaves the amounts.
  EXPECT_EQ(f.d.Detail[1].ucoin, 500);  // coins kept
  EXPECT_EQ(f.props.exits, 0);
  EXPECT_FALSE(f.d.session.RestartOn);
  EXPECT_EQ(f.d.RoundRunning, 0);
}

// The local player among those leaving: the plug-in (when active) is shut
// down with 0, the socket is closed again and the program ends with 0.
// Nothing else follows: the lobby's window is neither restored nor
// minimised and the lobby is told nothing, no leave frame goes, the seats
// and the table stay as they are, whether the lobby is there or gone.
TEST(LeavingNotice, TheLocalPlayerLeavingEndsAndLeavesTheLobbyAlone) {
  struct Case {
    const char *name;
    int props;
    bool lobby;
    // Codes the plug-in was shut down with; empty when it was not active.
    std::vector<int> exitCodes;
  };
  const Case cases[] = {
      {"plug-in active", 1, true, {0}},
      {"no plug-in", 0, true, {}},
      {"the lobby gone", 1, false, {0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Table f;
    f.props.state = c.props;
    f.lobby.exists = c.lobby;
    // Login has already used the lobby, the socket and the send queue, so the checks compare with
    // these snapshots and not with zero.
    const std::vector<int> told = f.lobby.posted;
    const int closes = f.socket.closes;
    const std::size_t sent = f.Sent().size();
    f.Receive(RoundEndFrame(13, 1));  // bit 2, the own seat, leaves
    EXPECT_EQ(f.ended, std::vector<int>{0});
    EXPECT_EQ(f.props.exitCodes, c.exitCodes);
    EXPECT_EQ(f.socket.closes, closes + 2) << "closed at the notice, then again at the end";
    EXPECT_EQ(f.lobby.restores, 0);
    EXPECT_EQ(f.lobby.minimizes, 0);
    EXPECT_EQ(f.lobby.posted, told);
    EXPECT_EQ(f.Sent().size(), sent);
    EXPECT_EQ(f.hooks.tableLeft, 0);
    EXPECT_TRUE(f.table.panelsCleared.empty());
    EXPECT_TRUE(f.view.otherExit.isEmpty());
    EXPECT_TRUE(f.view.boxes.isEmpty());
  }
}

TEST(ShortOfCoins, OthersAreOnlyNamed) {
  Table f;
  f.Receive(RoundEndFrame(10, 3));  // bits 1 and 4 lack coins: A, C
  EXPECT_EQ(f.view.lines[0].last(), QStringLiteral("玩家uA，uC金币不够，退出游戏！"));
  EXPECT_TRUE(f.view.otherExit.isEmpty());
  EXPECT_TRUE(f.table.panelsCleared.empty());
  EXPECT_EQ(f.result.scoreShows, 1);
  EXPECT_TRUE(f.ended.empty());
  EXPECT_EQ(f.d.session.TableJoined, -1);
}

// Byte 11 picks the advice in the message: 2 suggests another room, 1 the relief coins. When
// PropRoundOn is 1 the plug-in still holds a round's result, so its exit is put off by setting
// PropLeaving to -1; otherwise it exits at once.
TEST(ShortOfCoins, TheLocalPlayerLeavesTheTable) {
  struct Case {
    int byte11;
    std::int16_t resultPending;
    const char *text;
    int exits;
  };
  for (const Case c : {Case{2, 0, "您的金币不够，请更换房间或充值后继续游戏！", 1},
                       Case{1, 1, "您的金币不够，请领取低保或充值后继续游戏！", 0}}) {
    Table f;
    f.props.state = 1;
    f.d.table.PropRoundOn = c.resultPending;
    f.result.seatChangeShown = f.result.seatChangeTimer = true;
    f.d.commands.ShuffleOn = -1;
    f.Receive(RoundEndFrame(5, 4, c.byte11));  // bits 2 (own) and 8 lack coins
    // The seat-change display is withdrawn.
    EXPECT_FALSE(f.result.seatChangeShown);
    EXPECT_FALSE(f.result.seatChangeTimer);
    EXPECT_EQ(f.d.commands.ShuffleOn, 0);
    EXPECT_EQ(f.view.otherExit.last(), QString::fromUtf8(c.text));
    EXPECT_EQ(f.props.exits, c.exits);
    EXPECT_EQ(f.d.table.PropLeaving, c.resultPending == 1 ? -1 : 0);
    EXPECT_EQ(f.table.panelsCleared, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(f.view.lines[0].last().isEmpty());  // the seat clearing empties the line again
    // The local player is out, so all three other positions are emptied, including A and C, who
    // had enough coins.
    EXPECT_EQ(f.d.commands.OthersPresent, 0);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(f.d.Detail[static_cast<std::size_t>(i)].ucoin, 0);
      EXPECT_TRUE(f.d.settle.PrevNames[static_cast<std::size_t>(i - 1)].isEmpty());
    }
    EXPECT_EQ(f.d.session.TableJoined, 0);
    EXPECT_FALSE(f.d.session.WatchdogOn);
    EXPECT_TRUE(f.ended.empty());
  }
}

// 15 names nobody, so the line lacks its list of players, yet a watching client still gets the box
// and ends. Boxes are not held here, so the end follows within Receive.
TEST(ShortOfCoins, WatchingEndsEvenWhenNobodyIsNamed) {
  Table f;
  f.d.IsWatching = -1;
  f.Receive(RoundEndFrame(15, 5));
  EXPECT_EQ(f.view.lines[0].last(), QStringLiteral("金币不够，退出游戏！"));
  EXPECT_EQ(f.view.boxes.last(), QStringLiteral("有用户退出，旁观结束！"));
  EXPECT_EQ(f.ended, std::vector<int>{0});
}

// Kinds 0 and 2 share command 16 but are no departures: even with a seat byte of 15 they must not
// reach the exit message or the end.
TEST(RoundEndKinds, ContinueAndNewBankerStayWithTheSettlement) {
  Table f;
  f.Receive(RoundEndFrame(15, 0));
  f.Receive(RoundEndFrame(15, 2));
  EXPECT_TRUE(f.view.otherExit.isEmpty());
  EXPECT_TRUE(f.ended.empty());
}

}  // namespace
}  // namespace mj::testing
