// The dispatcher at a round's end: results and settlement details, the
// continue query, the new banker, the restart countdown and the continue
// button, through to the next round's start.
#include "support/command_fixture.h"

#include "rewards/table_rewards.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace mj {
namespace {

using testing::CommandFixture;
using testing::SecondsUntil;
using testing::ServerFrame;

class RecordingRewards : public NoRewards {
 public:
  std::vector<std::array<int, 3>> cmd93;
  std::vector<bool> stakes;
  void SendCmd93(int k, std::int32_t g, std::int32_t c) override { cmd93.push_back({k, g, c}); }
  void SendRoundStake(bool flag) override { stakes.push_back(flag); }
};

// The table's hooks as the application forwards them to the settlement.
class SettlementHooks : public testing::CountingHooks {
 public:
  Dispatcher *dispatcher = nullptr;
  void RestartCountdownEnded() override {
    ++restartEnded;
    dispatcher->settlement().RestartCountdownEnded();
  }
  void RestartContinueSent() override { dispatcher->settlement().RestartContinueSent(); }
  void StopSeatChange() override {
    ++seatChangeStops;
    dispatcher->settlement().StopSeatChange();
  }
};

struct RoundEndFixture : CommandFixture {
  SettlementHooks settleHooks;
  RecordingRewards rewards;
  QTemporaryDir dir;

  RoundEndFixture() {
    DispatcherPorts p = Ports();
    p.result = &result;
    p.rewards = &rewards;
    p.historyPath = [this] { return dir.filePath(QStringLiteral("info.mh")); };
    dispatcher = std::make_unique<Dispatcher>(*session, p);
    settleHooks.dispatcher = dispatcher.get();
    ports.hooks = &settleHooks;
    LogIn();
    // Seat bits: the local player sits at 2; positions 1, 2, 3 are 1, 8, 4.
    const std::array<std::uint8_t, 4> seats{2, 1, 8, 4};
    for (std::size_t i = 0; i < 4; ++i) {
      d.custom[i].seat = seats[i];
      d.custom[i].name = QStringLiteral("p%1").arg(i);
      d.commands.ScoreSeat[i].name = QStringLiteral("p%1").arg(i);
      d.commands.ScoreSeat[i].faceIndex = QString::number(i + 3);
    }
    d.commands.ScoreSeat[3].faceIndex = QStringLiteral("77");  // bad: avatar 0
    d.session.RoundNo = 1;
    d.session.SeatChangeDone = -1;
    d.session.TableCleared = -1;
    d.RoundRunning = -1;
  }

  void Result(int seat, std::int64_t coins) {
    Frame f = ServerFrame(9, {{6, seat}, {11, coins < 0 ? 0 : 1}});
    const std::uint64_t m = static_cast<std::uint64_t>(coins < 0 ? -coins : coins);
    for (int k = 0; k < 8; ++k) f[static_cast<std::size_t>(16 + k)] = static_cast<std::uint8_t>(m >> (8 * k));
    Receive(f);
  }
  // A settlement detail: unit coins, base 100, the final score in cells
  // 13-21 (frame bytes 27-35).
  void Detail(int seat, std::int64_t fin) {
    Frame f = ServerFrame(17, {{6, seat}, {11, 100}, {15, 1}});
    const std::uint64_t m = static_cast<std::uint64_t>(fin < 0 ? -fin : fin);
    for (int k = 0; k < 8; ++k) f[static_cast<std::size_t>(27 + k)] = static_cast<std::uint8_t>(m >> (8 * k));
    f[35] = fin < 0 ? 3 : 0;
    Receive(f);
  }
  void WinRound() {
    Result(2, 300);
    Result(1, -100);
    Result(8, -100);
    Result(4, -100);
    Detail(2, 300);
    Detail(1, -100);
    Detail(8, -100);
    Detail(4, -100);
  }
  void ContinueQuery(int byte11, int byte13, std::array<int, 4> wealth = {}) {
    Receive(ServerFrame(16, {{11, byte11}, {13, byte13}, {15, 0}, {16, wealth[0]}, {17, wealth[1]}, {18, wealth[2]},
                             {19, wealth[3]}}));
  }
  int ContinuesSent() const {
    int n = 0;
    for (const Frame &f : Sent()) n += f[3] == 16 && f[15] == 1 ? 1 : 0;
    return n;
  }
  // The seat byte of the last continue sent (-1: none).
  int ContinueSeat() const {
    int seat = -1;
    for (const Frame &f : Sent()) {
      if (f[3] == 16 && f[15] == 1) seat = f[6];
    }
    return seat;
  }
  void RunOutRestartCountdown() {
    for (int i = 0; i < 17 * 20; ++i) Tick();
  }
};

TEST(RoundEnd, FullResultAfterTheFourthSettlement) {
  RoundEndFixture f;
  f.Result(2, 300);
  f.Result(1, -100);
  f.Result(8, -100);
  EXPECT_EQ(f.d.ResultShown, -1);
  f.Result(4, -100);
  EXPECT_EQ(f.d.table.HasOpeningWin, 1);
  EXPECT_EQ(f.rewards.stakes, (std::vector<bool>{false}));
  EXPECT_EQ(f.result.stakeReady, 1);
  EXPECT_EQ(f.result.scoreShows, 0);
  for (int seat : {2, 1, 8}) f.Detail(seat, seat == 2 ? 300 : -100);
  EXPECT_EQ(f.result.scoreShows, 0);
  f.Detail(4, -100);
  EXPECT_EQ(f.result.scoreShows, 1);
  EXPECT_EQ(f.result.lastLists.State[4], (QStringList{QStringLiteral("最终分：300金币")}));
  EXPECT_EQ(f.result.lastLists.State[6], (QStringList{QStringLiteral("最终分：-100金币")}));
  EXPECT_EQ(f.result.names[1], QStringLiteral("p1"));
  EXPECT_EQ(f.result.faces, (std::array<int, 4>{3, 4, 5, 0}));
  EXPECT_EQ(f.result.rows.Num, (QStringList{QStringLiteral("           1")}));
  EXPECT_EQ(f.d.ResultShown, 0);
  EXPECT_EQ(f.d.RoundRunning, 0);
  EXPECT_EQ(f.d.session.TableCleared, 0);
  EXPECT_FALSE(f.d.table.ButtonFlags[2]);
  EXPECT_TRUE(f.d.session.RestartOn);
  EXPECT_EQ(f.result.restartClockSecs, 15);
  EXPECT_EQ(f.d.session.CountdownSecs, 14);  // its first step came at once
  EXPECT_EQ(f.view.lines[0].last(), QStringLiteral("请点击【继续】按钮继续游戏！"));
  EXPECT_EQ(f.view.lines[1].last(), QStringLiteral("游戏将在15秒内开始"));
  EXPECT_TRUE(QFile::exists(f.dir.filePath(QStringLiteral("info.mh"))));
}

// The result screen's restart countdown runs 3 seconds while the automatic
// play is on, 15 otherwise; a drawn round's keeps its 15.
TEST(RoundEnd, RestartCountdownLengthFollowsTheAutomaticPlay) {
  struct Case {
    const char *what;
    std::int16_t trustee;
    bool drawn;
    int secs;
  };
  for (const Case &c : {Case{"a win", 0, false, 15}, Case{"a win, automatic play", -1, false, 3},
                        Case{"a drawn round, automatic play", -1, true, 15}}) {
    RoundEndFixture f;
    f.d.session.TrusteeFlag = c.trustee;
    if (c.drawn) {
      for (int seat : {2, 1, 8, 4}) f.Result(seat, 0);
    } else {
      f.WinRound();
    }
    ASSERT_TRUE(f.d.session.RestartOn) << c.what;
    EXPECT_EQ(f.result.restartClockSecs, c.secs) << c.what;
    // The first step came in the tick that started it (the clock's last
    // step lay far back); the continue goes out when the countdown has run
    // out, not before.
    EXPECT_EQ(f.d.session.CountdownSecs, c.secs - 1) << c.what;
    f.Tick(20 * (c.secs - 2));
    EXPECT_EQ(f.ContinuesSent(), 0) << c.what;
    f.Tick(20 * 2 + 2);
    EXPECT_EQ(f.ContinuesSent(), 1) << c.what;
  }
}

// The restart countdown steps when the clock has moved a second or more
// since its last step, and its start leaves that clock as it is. So when
// the last step lies more than a second back, the first step comes at once
// and the continue goes the countdown's seconds after its start, within a
// tick, on every road to it: the drawn round, the full result, the result
// the props plug-in held (with or without its chests) and a player's
// departure. The fake clock moves 1/16 s a tick, which it adds exactly, so
// a second is exactly sixteen ticks.
TEST(RoundEnd, TheContinueGoesTheCountdownsSecondsAfterItsStart) {
  enum class Road { Drawn, Won, HeldDrawn, HeldWon, Departure };
  struct Case {
    const char *what;
    Road road;
    std::int16_t trustee;
    int secs;
  };
  constexpr double kTick = 1.0 / 16;
  for (const Case &c : {Case{"drawn", Road::Drawn, 0, 15}, Case{"won", Road::Won, 0, 15},
                        Case{"won, automatic play", Road::Won, -1, 3}, Case{"drawn, held", Road::HeldDrawn, 0, 15},
                        Case{"won, held", Road::HeldWon, 0, 15}, Case{"a departure", Road::Departure, 0, 10}}) {
    for (const double lastStepAgo : {1.5, 30.0}) {
      SCOPED_TRACE(::testing::Message() << c.what << ", last step " << lastStepAgo << " s back");
      RoundEndFixture f;
      f.d.session.TrusteeFlag = c.trustee;
      const auto tick = [&f] {
        f.clock.Advance(kTick);
        f.session->Tick();
      };
      // The last frame of the road is delivered here, tick by tick, until
      // it has started the countdown.
      const auto deliverLast = [&](const Frame &last) {
        f.d.session.RestartClock = f.clock.secs - lastStepAgo;
        f.socket.Deliver(QByteArray(reinterpret_cast<const char *>(last.data()), kFrameSize));
        f.session->OnDataArrival();
        for (int i = 0; i < 4 && !f.d.session.RestartOn; ++i) tick();
      };
      bool inTick = true;  // started inside a tick, which steps it at once
      switch (c.road) {
        case Road::Drawn:
        case Road::HeldDrawn:
        case Road::HeldWon: {
          if (c.road != Road::Drawn) f.props.state = 1;
          const bool won = c.road == Road::HeldWon;
          if (won) {
            f.WinRound();
          } else {
            for (int seat : {2, 1, 8}) f.Result(seat, 0);
          }
          if (c.road == Road::Drawn) {
            Frame last = ServerFrame(9, {{6, 4}, {11, 1}});
            deliverLast(last);
            break;
          }
          if (!won) f.Result(4, 0);
          ASSERT_EQ(f.d.settle.ResultPending, 1);
          ASSERT_FALSE(f.d.session.RestartOn);
          // The plug-in hands the result back between two ticks.
          f.d.session.RestartClock = f.clock.secs - lastStepAgo;
          if (won) {
            f.dispatcher->settlement().ShowRoundResult();
          } else {
            f.dispatcher->settlement().ShowDrawnResult();
          }
          inTick = false;
          break;
        }
        case Road::Won: {
          f.Result(2, 300);
          f.Result(1, -100);
          f.Result(8, -100);
          f.Result(4, -100);
          f.Detail(2, 300);
          f.Detail(1, -100);
          f.Detail(8, -100);
          Frame last = ServerFrame(17, {{6, 4}, {11, 100}, {15, 1}});
          last[27] = 100;
          last[35] = 3;
          deliverLast(last);
          break;
        }
        case Road::Departure: {
          f.d.custom[3].name = QStringLiteral("D");
          Frame last = ServerFrame(21, {{11, 1}});
          last[16] = 'D';
          deliverLast(last);
          break;
        }
      }
      ASSERT_TRUE(f.d.session.RestartOn) << "the countdown did not start";
      const double startAt = f.clock.secs;
      if (inTick) {
        EXPECT_EQ(f.d.session.CountdownSecs, c.secs - 1);
      } else {
        EXPECT_EQ(f.d.session.CountdownSecs, c.secs);
        tick();
        EXPECT_EQ(f.d.session.CountdownSecs, c.secs - 1) << "the first step did not come at once";
      }
      const double ranOut =
          SecondsUntil(f.clock, startAt, 16 * (c.secs + 3), tick, [&f] { return !f.d.session.RestartOn; });
      EXPECT_GE(ranOut, c.secs);
      EXPECT_LE(ranOut, c.secs + kTick);
      EXPECT_EQ(f.ContinuesSent(), 0);  // queued in that tick, written in the next
      tick();
      EXPECT_EQ(f.ContinuesSent(), 1);
    }
  }
}

TEST(RoundEnd, OpeningHandSettlementShowsTheBriefScreen) {
  RoundEndFixture f;
  f.d.settle.score.State[6] = {QStringLiteral("left from before")};
  for (int seat : {2, 1, 8, 4}) {
    Frame d = ServerFrame(17, {{6, seat}, {11, 100}, {15, 1}, {18, seat == 1 ? 0x01 : 0}});
    f.Receive(d);
  }
  EXPECT_EQ(f.result.scoreShows, 1);
  EXPECT_TRUE(f.result.lastLists.State[1].contains(QStringLiteral("板板胡")));
  EXPECT_FALSE(f.result.lastLists.State[6].contains(QStringLiteral("left from before")));
  EXPECT_FALSE(f.d.session.RestartOn);  // no countdown on the brief screen
  EXPECT_TRUE(f.result.rows.Num.isEmpty());
  EXPECT_EQ(f.d.table.OpeningWinFlag2, 1);
  EXPECT_EQ(f.d.table.HasOpeningWin, 0);
  // The round's results and final settlement follow as usual; the opening
  // win's score now has its line.
  f.WinRound();
  EXPECT_EQ(f.result.scoreShows, 2);
  EXPECT_EQ(f.result.rows.Num.size(), 1);
}

// Each result frame holds the props frames back, marks the result shown
// and empties that seat's two lists; the fourth restores a window hidden by
// the boss key.
TEST(RoundEnd, ResultFramesHoldThePropsFramesAndEmptyTheSeatsLists) {
  RoundEndFixture f;
  f.d.net.HeldFrame1[3] = 45;
  f.d.net.HeldFrame2[3] = 44;
  f.d.commands.CanBuyNow = -1;
  f.d.settle.score.State[0] = {QStringLiteral("old")};
  f.d.settle.score.State[4] = {QStringLiteral("old")};
  f.d.settle.score.State[1] = {QStringLiteral("other")};
  f.d.session.BossKey = -1;
  f.Result(2, 300);
  EXPECT_EQ(f.d.net.HoldFlag1, -1);
  EXPECT_EQ(f.d.net.HoldFlag2, -1);
  EXPECT_EQ(f.d.net.HeldFrame1, Frame{});
  EXPECT_EQ(f.d.net.HeldFrame2, Frame{});
  EXPECT_EQ(f.d.ResultShown, -1);
  EXPECT_EQ(f.d.commands.CanBuyNow, 0);
  EXPECT_TRUE(f.d.settle.score.State[0].isEmpty());
  EXPECT_TRUE(f.d.settle.score.State[4].isEmpty());
  EXPECT_EQ(f.d.settle.score.State[1], QStringList{QStringLiteral("other")});
  const int restores = f.table.windowRestores;
  for (int seat : {1, 8, 4}) f.Result(seat, seat == 1 ? -300 : 0);
  EXPECT_EQ(f.table.windowRestores, restores + 1);
}

// A drawn round after an opening-hand win shows no drawn screen of its own;
// the result is no longer held as shown.
TEST(RoundEnd, DrawnRoundAfterAnOpeningWinShowsNothingMore) {
  RoundEndFixture f;
  f.d.table.OpeningWinFlag2 = 1;
  for (int seat : {2, 1, 8, 4}) f.Result(seat, 0);
  EXPECT_EQ(f.d.ResultShown, 0);
  EXPECT_TRUE(f.result.rows.Num.isEmpty());
  EXPECT_FALSE(f.d.session.RestartOn);
}

TEST(RoundEnd, RoundStartsDoublingReachesTheResult) {
  RoundEndFixture f;
  // Round start: banker seat 2, second dice 1 and 2, dice doubling on.
  f.Receive(ServerFrame(4, {{6, 2}, {9, 3}, {11, 4}, {13, 1}, {15, 2}, {16, 1}}));
  EXPECT_EQ(f.d.settle.RoundUnsaved, -1);
  f.WinRound();
  EXPECT_EQ(f.d.settle.RoundUnsaved, 0);
  EXPECT_TRUE(f.result.lastLists.State[0].contains(QStringLiteral("骰子加倍 ×3")));
}

TEST(RoundEnd, DrawnRound) {
  for (bool watching : {false, true}) {
    RoundEndFixture f;
    f.d.IsWatching = watching ? -1 : 0;
    for (int seat : {2, 1, 8, 4}) f.Result(seat, 0);
    EXPECT_EQ(f.result.scoreShows, 1);
    EXPECT_EQ(f.result.lastLists.State[0], (QStringList{QStringLiteral("      黄  庄")}));
    EXPECT_EQ(f.result.lastLists.State[7], (QStringList{QStringLiteral("最终分：0金币")}));
    EXPECT_EQ(f.result.rows.Grade[2], (QStringList{QStringLiteral("        0金币")}));
    EXPECT_EQ(f.d.RoundRunning, 0);
    EXPECT_EQ(f.d.ResultShown, 0);
    EXPECT_EQ(f.d.session.RestartOn, !watching);
    EXPECT_EQ(f.result.restartClocks, watching ? 0 : 1);
  }
}

// With the props plug-in running the fourth result goes to the plug-in: the
// hand-over flag is set and the plug-in holds the result until it is shown;
// the display then marks it shown, or runs the stop that waited for it.
TEST(RoundEnd, ThePropsPlugInHoldsTheResult) {
  struct Case {
    const char *name;
    bool drawn;
    bool leaving;
  };
  for (const Case c : {Case{"won", false, false}, Case{"drawn", true, false}, Case{"won, leaving", false, true},
                       Case{"drawn, leaving", true, true}}) {
    SCOPED_TRACE(c.name);
    RoundEndFixture f;
    f.props.state = 1;
    if (c.drawn) {
      for (int seat : {2, 1, 8, 4}) f.Result(seat, 0);
    } else {
      f.WinRound();
    }
    EXPECT_EQ(f.result.scoreShows, 0);
    EXPECT_EQ(f.d.settle.ResultPending, 1);
    EXPECT_EQ(f.d.table.PropRoundOn, 1);
    EXPECT_EQ(f.d.table.ChestPhase, c.drawn ? -1 : 0);
    if (c.leaving) f.d.table.PropLeaving = -1;
    RoundSettlement &settle = f.dispatcher->settlement();
    if (c.drawn) {
      settle.ShowDrawnResult();
    } else {
      settle.ShowRoundResult();
    }
    EXPECT_EQ(f.d.RoundRunning, 0);
    EXPECT_EQ(f.d.table.PropRoundOn, c.leaving ? 0 : 2);
    EXPECT_EQ(f.props.exits, c.leaving ? 1 : 0);
  }
}

// A drawn round the plug-in held: the chest coins reach the seats' cash
// lines, and the result window shows unless the boss key hid the windows.
TEST(RoundEnd, ADrawnRoundsChestCoinsReachTheCashLines) {
  for (const bool bossKey : {false, true}) {
    SCOPED_TRACE(bossKey);
    RoundEndFixture f;
    f.props.state = 1;
    for (int seat : {2, 1, 8, 4}) f.Result(seat, 0);
    ASSERT_EQ(f.d.settle.ResultPending, 1);
    const double before = f.d.Detail[2].ucoin;
    f.d.settle.ScoreTexts[2] = QStringLiteral("宝箱");
    f.d.settle.ScoreAmounts[2] = 300;
    f.d.session.BossKey = bossKey ? -1 : 0;
    f.dispatcher->settlement().ShowDrawnResult();
    EXPECT_EQ(f.d.Detail[2].ucoin, before + 300);
    EXPECT_EQ(f.result.cash[2], AmountText(before + 300) + QStringLiteral("金币"));
    EXPECT_EQ(f.result.scoreShows, bossKey ? 0 : 1);
  }
}

TEST(RoundEnd, WithoutThePlugInTheResultIsShownAndMarkedShown) {
  RoundEndFixture f;
  f.props.state = 0;
  f.WinRound();
  EXPECT_EQ(f.result.scoreShows, 1);
  EXPECT_EQ(f.d.settle.ResultPending, 0);
  EXPECT_EQ(f.d.table.PropRoundOn, 2);
}

TEST(RoundEnd, ThreeResultsChangeOnlyCoinsAndLists) {
  RoundEndFixture f;
  f.Result(2, 0);
  f.Result(1, 0);
  f.Result(8, 0);
  EXPECT_EQ(f.result.scoreShows, 0);
  EXPECT_EQ(f.d.ResultCount, 3);
  EXPECT_FALSE(f.d.session.RestartOn);
  EXPECT_EQ(f.d.ResultShown, -1);
}

TEST(RoundEnd, PurchaseOrderedDuringTheRoundIsSentAtItsEnd) {
  RoundEndFixture f;
  f.d.settle.g_can_buy_flg = -1;
  f.d.settle.g_buy_smoke_num = 5;
  f.d.session.StakeDone = -1;
  f.WinRound();
  EXPECT_EQ(f.rewards.cmd93, (std::vector<std::array<int, 3>>{{2, 3, 5}}));
  EXPECT_TRUE(f.rewards.stakes.empty());  // the stake was sent already
  EXPECT_EQ(f.d.session.StakeDone, 0);
  EXPECT_EQ(f.d.settle.g_can_buy_flg, 0);
}

TEST(RoundEnd, ContinueQueryLatch) {
  RoundEndFixture f;
  f.d.table.WealthRate = 5;
  f.d.commands.CanBuyNow = -1;
  f.ContinueQuery(1, 0, {120, 0, 0, 0});
  EXPECT_EQ(f.d.session.SeatChangeDone, 0);
  EXPECT_EQ(f.d.RoundRunning, 0);
  EXPECT_EQ(f.d.commands.CanBuyNow, 0);
  EXPECT_EQ(f.d.commands.ContinueQuery, -1);
  EXPECT_EQ(f.d.commands.ShuffleOn, -1);
  EXPECT_EQ(f.result.placed, 1);
  EXPECT_TRUE(f.result.seatChange.isEmpty());  // shown only when the player continues
  EXPECT_EQ(f.table.wealth, 120);
  EXPECT_EQ(f.table.wealthPoints, 13);
  EXPECT_EQ(f.table.aniStops, 1);
  EXPECT_EQ(f.result.exitResets, 1);
  // A second query in the same round refreshes only the wealth badge.
  f.d.RoundRunning = -1;
  f.d.commands.CanBuyNow = -1;
  f.ContinueQuery(0, 1, {2, 0, 0, 0});
  EXPECT_EQ(f.d.RoundRunning, -1);
  EXPECT_EQ(f.d.commands.CanBuyNow, -1);
  EXPECT_EQ(f.result.placed, 1);
  EXPECT_TRUE(f.result.seatChange.isEmpty());
  EXPECT_EQ(f.table.wealth, 2);
  EXPECT_EQ(f.table.wealthPoints, 18);
  // A factor of exactly 100 takes the smaller font.
  f.ContinueQuery(0, 0, {100, 0, 0, 0});
  EXPECT_EQ(f.table.wealthPoints, 13);
  // The factor reads low byte first and unsigned.
  f.ContinueQuery(0, 0, {0x01, 0x02, 0x03, 0x80});
  EXPECT_EQ(f.table.wealth, 0x80030201LL);
}

TEST(RoundEnd, ContinueQueryWhileWatchingAndWithoutWealth) {
  RoundEndFixture f;
  f.d.IsWatching = -1;
  f.d.table.WealthRate = 0;
  f.table.wealthShown = true;
  f.ContinueQuery(1, 1, {9, 0, 0, 0});
  EXPECT_EQ(f.d.session.SeatChangeDone, 0);
  EXPECT_EQ(f.d.RoundRunning, 0);
  EXPECT_EQ(f.d.commands.ContinueQuery, 0);
  EXPECT_EQ(f.result.placed, 0);
  EXPECT_TRUE(f.result.seatChange.isEmpty());
  EXPECT_FALSE(f.table.wealthShown);
  EXPECT_EQ(f.d.table.WealthRate, 0);
}

TEST(RoundEnd, ContinueQueryShowsTheSeatChangeAtOnce) {
  {
    RoundEndFixture other;
    other.ContinueQuery(0, 2);  // only 1 shows it at once
    EXPECT_TRUE(other.result.seatChange.isEmpty());
    EXPECT_EQ(other.d.commands.ShuffleShown, 0);
  }
  RoundEndFixture f;
  f.ContinueQuery(0, 1);
  EXPECT_EQ(f.result.seatChange, (QStringList{QStringLiteral("正在随机换座中..")}));
  EXPECT_EQ(f.d.commands.ShuffleShown, -1);
  EXPECT_EQ(f.d.commands.ContinueQuery, 0);
  // The caption's timer cycles the four texts.
  for (int i = 0; i < 5; ++i) f.dispatcher->settlement().ShuffleTick();
  EXPECT_EQ(f.result.captions, (QStringList{QStringLiteral("正在随机换座中.."), QStringLiteral("正在随机换座中..."),
                                            QStringLiteral("正在随机换座中...."), QStringLiteral("正在随机换座中....."),
                                            QStringLiteral("正在随机换座中..")}));
}

TEST(RoundEnd, TheSeatChangeDisplayStopsWhenTheTableChanges) {
  struct Case {
    const char *what;
    std::function<void(RoundEndFixture &)> event;
  };
  const Case cases[] = {
      {"a player left", [](RoundEndFixture &f) { f.Receive(ServerFrame(21, {{16, 'p'}, {17, '1'}})); }},
      {"a profile arrived", [](RoundEndFixture &f) { f.Receive(testing::ProfileFrame(1, "p1")); }},
      {"a player is short of coins",
       [](RoundEndFixture &f) { f.Receive(ServerFrame(16, {{6, 14}, {15, 3}})); }},
      {"the session closed", [](RoundEndFixture &f) { f.session->CloseGameSession(); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RoundEndFixture f;
    f.ContinueQuery(0, 1);
    ASSERT_TRUE(f.result.seatChangeShown);
    ASSERT_TRUE(f.result.seatChangeTimer);
    c.event(f);
    EXPECT_FALSE(f.result.seatChangeShown);
    EXPECT_FALSE(f.result.seatChangeTimer);
    EXPECT_EQ(f.d.commands.ShuffleShown, 0);
    EXPECT_EQ(f.d.commands.ShuffleOn, 0);
    EXPECT_TRUE(f.ended.empty());
  }
}

TEST(RoundEnd, LeavingTheTableLeavesNoResultsToTheNextTable) {
  RoundEndFixture f;
  f.WinRound();
  ASSERT_EQ(f.result.rows.Num.size(), 1);
  ASSERT_TRUE(f.result.scoreVisible);
  f.dispatcher->settlement().LeaveTable();
  EXPECT_FALSE(f.result.scoreVisible);
  EXPECT_TRUE(f.result.rows.Num.isEmpty());
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(f.result.rows.Grade[i].isEmpty()) << i;
    EXPECT_TRUE(f.result.rows.sumScore[i].isEmpty()) << i;
    EXPECT_TRUE(f.result.lastLists.State[i].isEmpty()) << i;
    EXPECT_TRUE(f.result.lastLists.State[i + 4].isEmpty()) << i;
    EXPECT_TRUE(f.result.names[i].isEmpty()) << i;
    EXPECT_EQ(f.result.faces[i], -1) << i;
  }
  // The next table's first round is the history's first row.
  f.WinRound();
  EXPECT_EQ(f.result.rows.Num.size(), 1);
}

TEST(RoundEnd, NewBanker) {
  RoundEndFixture f;
  f.d.session.SeatChangeDone = 0;
  f.d.commands.CanBuyNow = 0;
  f.Receive(ServerFrame(16, {{6, 0x18}, {15, 2}, {268, 1}, {269, 2}}));
  EXPECT_EQ(f.result.winds, (QStringList{QStringLiteral("东")}));
  EXPECT_EQ(f.d.custom[2].isBanker, -1);
  EXPECT_EQ(f.d.custom[0].isBanker, 0);
  EXPECT_EQ(f.d.MyUid, 513u);
  EXPECT_EQ(f.d.session.SeatChangeDone, -1);
  EXPECT_EQ(f.d.commands.CanBuyNow, -1);
  EXPECT_EQ(f.result.hidden, 1);
  EXPECT_EQ(f.result.tableBack, 1);
  EXPECT_EQ(f.d.settle.PrevNames, (std::array<QString, 3>{QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3")}));
  // Seat byte 0 names 北 and marks no seat here.
  f.Receive(ServerFrame(16, {{6, 0}, {15, 2}}));
  EXPECT_EQ(f.result.winds.last(), QStringLiteral("北"));
  // With the boss key on the window stays where it is.
  f.d.session.BossKey = -1;
  f.Receive(ServerFrame(16, {{6, 0x18}, {15, 2}}));
  EXPECT_EQ(f.result.tableBack, 2);  // the two frames before
  // After a departure every seat is 0: only the first record that bears the
  // seat becomes the banker.
  for (Player &p : f.d.custom) {
    p.seat = 0;
    p.isBanker = 0;
  }
  f.Receive(ServerFrame(16, {{6, 0}, {15, 2}}));
  EXPECT_EQ(f.d.custom[0].isBanker, -1);
  for (std::size_t k = 1; k < 4; ++k) EXPECT_EQ(f.d.custom[k].isBanker, 0) << k;
}

TEST(RoundEnd, RoundEndThroughTheNextRoundStart) {
  RoundEndFixture f;
  f.WinRound();
  f.ContinueQuery(1, 0);
  ASSERT_TRUE(f.d.session.RestartOn);
  EXPECT_EQ(f.ContinuesSent(), 0);
  f.Tick(20 * 10);
  EXPECT_EQ(f.ContinuesSent(), 0);
  // Its first step came at once: ten seconds on it shows 4.
  ASSERT_FALSE(f.view.countdown.empty());
  EXPECT_EQ(f.view.countdown.back().first, 4);
  EXPECT_TRUE(f.view.countdown.back().second);  // red from 5 down
  EXPECT_TRUE(f.result.scoreVisible);
  f.RunOutRestartCountdown();
  // The continue goes out as if pressed: the result windows close with it.
  EXPECT_FALSE(f.result.scoreVisible);
  EXPECT_EQ(f.ContinuesSent(), 1);
  EXPECT_EQ(f.ContinueSeat(), 2);  // sent before the seat change clears the seats
  EXPECT_FALSE(f.d.session.RestartOn);
  EXPECT_EQ(f.d.session.TableCleared, -1);
  EXPECT_TRUE(f.d.table.ButtonFlags[2]);
  ASSERT_FALSE(f.result.buttonPictures.empty());
  EXPECT_EQ(f.result.buttonPictures.back(), 6);
  ASSERT_FALSE(f.rewards.stakes.empty());
  EXPECT_EQ(f.rewards.stakes.back(), true);
  // The server asked for a re-seating: the seats wait for the roster.
  EXPECT_EQ(f.result.seatChange.size(), 1);
  EXPECT_EQ(f.d.custom[1].seat, 0);
  EXPECT_EQ(f.d.commands.ShuffleOn, 0);
  EXPECT_EQ(f.d.commands.ShuffleShown, -1);
  // The new banker, then the next round's start reaches its handler.
  f.Receive(ServerFrame(16, {{6, 2}, {15, 2}}));
  EXPECT_EQ(f.result.hidden, 1);
  const int roundBefore = f.d.session.RoundNo;
  f.Receive(ServerFrame(4, {{6, 2}}));
  EXPECT_EQ(f.d.session.RoundNo, roundBefore + 1);
  EXPECT_EQ(f.d.RoundRunning, -1);
}

TEST(RoundEnd, TheRestartCountdownsEndClearsTheTableOnceAndSkipsAStakeSentAlready) {
  struct Case {
    const char *what;
    std::int16_t tableCleared, stakeDone;
    int resets;
    std::vector<bool> stakes;
  };
  const Case cases[] = {
      {"neither done yet", 0, 0, 1, {true}},
      {"the table cleared already", -1, 0, 0, {true}},
      {"the stake sent already", 0, -1, 1, {}},
  };
  for (const Case &cs : cases) {
    RoundEndFixture f;
    f.WinRound();
    f.ContinueQuery(0, 0);
    f.d.session.TableCleared = cs.tableCleared;
    f.d.session.StakeDone = cs.stakeDone;
    f.settleHooks.resets = 0;
    f.rewards.stakes.clear();
    f.RunOutRestartCountdown();
    EXPECT_EQ(f.ContinuesSent(), 1) << cs.what;
    EXPECT_EQ(f.settleHooks.resets, cs.resets) << cs.what;
    EXPECT_EQ(f.d.session.TableCleared, -1) << cs.what;
    EXPECT_EQ(f.rewards.stakes, cs.stakes) << cs.what;
    EXPECT_EQ(f.d.session.StakeDone, 0) << cs.what;
  }
}

TEST(RoundEnd, ContinueButton) {
  RoundEndFixture f;
  f.WinRound();
  f.ContinueQuery(0, 0);
  f.settleHooks.resets = 0;
  f.d.session.StartHint = -1;
  const int clockHides = f.result.clockHides;
  f.dispatcher->settlement().ContinueButton();
  f.Tick(2);
  EXPECT_EQ(f.ContinuesSent(), 1);
  EXPECT_FALSE(f.d.session.RestartOn);
  EXPECT_GT(f.result.clockHides, clockHides);
  EXPECT_EQ(f.d.session.StartHint, 0);
  ASSERT_FALSE(f.result.buttonPictures.empty());
  EXPECT_EQ(f.result.buttonPictures.back(), 6);
  EXPECT_TRUE(f.d.table.ButtonFlags[2]);
  EXPECT_EQ(f.settleHooks.resets, 1);
  EXPECT_EQ(f.d.session.TableCleared, -1);
  EXPECT_EQ(f.result.readyMarks, 1);
  EXPECT_EQ(f.result.windowsHidden, 1);
  EXPECT_TRUE(f.result.seatChange.isEmpty());  // no re-seating asked
  // A second press is locked out.
  f.dispatcher->settlement().ContinueButton();
  f.Tick(2);
  EXPECT_EQ(f.ContinuesSent(), 1);
  EXPECT_EQ(f.settleHooks.resets, 1);
  // Connect-again accepts it again; leaving locks it.
  f.dispatcher->settlement().NewRoundButtonReset();
  EXPECT_FALSE(f.d.table.ButtonFlags[2]);
  ASSERT_FALSE(f.result.buttonPictures.empty());
  EXPECT_EQ(f.result.buttonPictures.back(), 4);
  f.session->LeaveTableReset();
  EXPECT_TRUE(f.d.table.ButtonFlags[2]);
}

// The table is cleared and the wall built for the next round only when
// nothing has done so yet.
TEST(RoundEnd, ContinueButtonClearsTheTableOnce) {
  for (const std::int16_t cleared : {0, -1}) {
    RoundEndFixture f;
    f.WinRound();
    f.ContinueQuery(0, 0);
    f.d.session.TableCleared = cleared;
    f.settleHooks.resets = 0;
    f.dispatcher->settlement().ContinueButton();
    EXPECT_EQ(f.settleHooks.resets, cleared == 0 ? 1 : 0) << cleared;
    EXPECT_EQ(f.d.session.TableCleared, -1) << cleared;
  }
}

TEST(RoundEnd, ContinueButtonWithAReseating) {
  RoundEndFixture f;
  f.WinRound();
  f.ContinueQuery(1, 0);
  f.dispatcher->settlement().ContinueButton();
  f.Tick(2);
  EXPECT_EQ(f.ContinueSeat(), 2);
  EXPECT_EQ(f.result.seatChange.size(), 1);
  EXPECT_EQ(f.d.custom[0].seat, 0);
  EXPECT_EQ(f.d.commands.ShuffleShown, -1);
  EXPECT_EQ(f.d.commands.ShuffleOn, 0);
}

// The table's rewards: the press arms the award sequence, whose end (on the
// main loop, by the monotonic clock) sends the continue.
class SequenceHooks : public SettlementHooks {
 public:
  TableRewards *rewards = nullptr;
  void PeriodicWork() override { rewards->PeriodicWork(); }
};

struct SequenceFixture : RoundEndFixture {
  SequenceHooks seqHooks;
  TableRewards tableRewards{d, clock};
  SequenceFixture() {
    DispatcherPorts p = Ports();
    p.result = &result;
    p.rewards = &tableRewards;
    dispatcher = std::make_unique<Dispatcher>(*session, p);
    seqHooks.dispatcher = dispatcher.get();
    seqHooks.rewards = &tableRewards;
    ports.hooks = &seqHooks;
  }
};

TEST(RoundEnd, ContinueButtonSendsTwoSecondsLaterOnce) {
  struct Case {
    const char *what;
    int byte11;  // the continue query's random seat change
    bool free;
    bool closed;
  };
  const Case cases[] = {{"free", 0, true, false}, {"with a seat change", 1, true, false},
                        {"locked", 0, false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SequenceFixture f;
    f.WinRound();
    f.ContinueQuery(c.byte11, 0);
    if (!c.free) f.d.table.ButtonFlags[2] = true;
    const std::int64_t pressed = f.clock.ms;
    f.dispatcher->settlement().ContinueButton();
    int sentAt = -1;
    for (int i = 0; i < 100 && sentAt < 0; ++i) {
      f.Tick();
      if (f.ContinuesSent() > 0) sentAt = static_cast<int>(f.clock.ms - pressed);
    }
    if (!c.free) {
      EXPECT_EQ(sentAt, -1);
      continue;
    }
    // Sent on the first tick 2000 ms after the press, the send step of the
    // next tick writing it out.
    EXPECT_GE(sentAt, 2000);
    EXPECT_LE(sentAt, 2100);
    EXPECT_EQ(f.ContinueSeat(), 2);  // the seat of the press, not the cleared one
    EXPECT_EQ(f.result.seatChange.size(), c.byte11 == 1 ? 1 : 0);
    f.Tick(100);
    EXPECT_EQ(f.ContinuesSent(), 1);
  }
}

TEST(RoundEnd, ContinueButtonStakeOnlyUnlessAlreadySent) {
  for (bool stakeDone : {false, true}) {
    RoundEndFixture f;
    f.WinRound();
    f.ContinueQuery(0, 0);
    f.d.session.StakeDone = stakeDone ? -1 : 0;
    f.rewards.stakes.clear();
    f.dispatcher->settlement().ContinueButton();
    EXPECT_EQ(f.rewards.stakes, stakeDone ? std::vector<bool>{} : std::vector<bool>{true});
    EXPECT_EQ(f.d.session.StakeDone, 0);
  }
}

// The seat change needs both the query's random change and its start flag.
TEST(RoundEnd, ContinueButtonSeatChangeOnlyWithBothFlags) {
  struct Case {
    std::int16_t shuffleOn, pending;
    bool shown;
  };
  for (const Case &c : {Case{-1, -1, true}, Case{-1, 0, false}, Case{0, -1, false}}) {
    RoundEndFixture f;
    f.WinRound();
    f.d.commands.ShuffleOn = c.shuffleOn;
    f.d.commands.ContinueQuery = c.pending;
    f.dispatcher->settlement().ContinueButton();
    EXPECT_EQ(f.result.seatChange.size(), c.shown ? 1 : 0);
    EXPECT_EQ(f.d.custom[0].seat, c.shown ? 0 : 2);
  }
}

TEST(RoundEnd, ContinueAfterAClosedSessionLeavesTheTable) {
  for (bool lobbyThere : {true, false}) {
    SequenceFixture f;
    f.d.session.SessionClosed = -1;
    f.lobby.exists = lobbyThere;
    f.dispatcher->settlement().ContinueButton();
    EXPECT_EQ(f.lobby.restores, lobbyThere ? 1 : 0);
    EXPECT_EQ(f.ended.size(), lobbyThere ? 0u : 1u);
    EXPECT_EQ(f.d.session.TableCleared, 0);
    f.Tick(60);
    EXPECT_EQ(f.ContinuesSent(), 0);
  }
}

TEST(RoundEnd, HistoryRowShowsItsRoundAgain) {
  RoundEndFixture f;
  f.WinRound();
  const ResultLists first = f.d.settle.score;
  f.d.session.RoundNo = 2;
  for (int seat : {2, 1, 8, 4}) f.Result(seat, 0);
  EXPECT_EQ(f.result.rows.Num.size(), 2);
  EXPECT_EQ(f.d.settle.score.State[0], (QStringList{QStringLiteral("      黄  庄")}));
  f.dispatcher->settlement().ShowHistoryRound(0);
  EXPECT_EQ(f.result.lastLists.State[4], first.State[4]);
  EXPECT_EQ(f.result.lastLists.State[0].first(), first.State[0].first().trimmed());
  // The current-result button during a round loads the round before.
  f.d.settle.RoundUnsaved = -1;
  f.d.session.RoundNo = 2;
  f.dispatcher->settlement().ShowCurrentResult();
  EXPECT_EQ(f.result.lastLists.State[4], first.State[4]);
}

}  // namespace
}  // namespace mj

namespace mj {
namespace {

// The picture, its caption 6 pixels below its top, and the second pane
// under it, as wide and twice as high: all of it on the table (1024 x 768
// at scale 1, 800 x 600 on small screens).
TEST(SeatChangePlace, BothScales) {
  const SeatChangePlace big = PlanSeatChange(Scale{}, QPoint(900, 300));
  EXPECT_EQ(big.clock, QPoint(900, 500));
  EXPECT_EQ(big.number, QPoint(948, 505));
  EXPECT_EQ(big.picture, QRect(136, 520, 400, 80));
  EXPECT_EQ(big.caption, QRect(136, 526, 400, 24));
  EXPECT_EQ(big.adPane, QRect(136, 600, 400, 160));
  EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(big.adPane));
  const SeatChangePlace small = PlanSeatChange(Scale{0.78125, 0.78125}, QPoint(703, 234));
  EXPECT_EQ(small.clock, QPoint(703, 390));
  EXPECT_EQ(small.number, QPoint(741, 394));
  EXPECT_EQ(small.picture, QRect(106, 406, 312, 62));
  EXPECT_EQ(small.caption, QRect(106, 411, 312, 24));
  EXPECT_EQ(small.adPane, QRect(106, 468, 312, 124));
  EXPECT_TRUE(QRect(0, 0, 800, 600).contains(small.adPane));
}

}  // namespace
}  // namespace mj
