/*
 * Drives a TableRewards object with prize notices, button presses and clock ticks, then checks
 * what is visible, what rolls and which frames leave. Time passes just where a test or the rig
 * adds to clock.ms, and a change that is due by time shows once PeriodicWork runs. Notices enter
 * through PrizePoolMsg: kind 1 carries the own prize, kind 7 four fields split by semicolons, the
 * second being the pool amount and the fourth the jade amount. Outgoing frames are told apart by
 * byte 3.
 */
#include "rewards/table_rewards.h"

#include "rewards/fake_goods.h"
#include "rewards/reward_frames.h"
#include "rewards/reward_test_frames.h"
#include "support/session_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mj {
namespace {

// Keeps each output in its own list, in call order, so a test can tell a notice that reached the
// message log from one that also reached the ticker or went to the wealth text instead.
class RecordingNotices : public PrizeNotices {
 public:
  QStringList lines;
  std::vector<std::pair<QString, std::uint32_t>> ticker;
  QStringList wealth;
  void SysMsg(const QString &text) override { lines << text; }
  void TickerLine(const QString &text, std::uint32_t colour) override { ticker.emplace_back(text, colour); }
  void ShowWealth(const QString &text) override { wealth << text; }
};

using testing::PrizeNoticeFrame;

// A rewards object on a fake clock, goods view and notices.
struct RewardsRig {
  QTemporaryDir dir;
  ClientData d;
  testing::FakeClock clock;
  testing::FakeGoods goods;
  RecordingNotices notices;
  // Declared after the client data, clock, goods and notices it works on, so it is destroyed
  // before them.
  std::unique_ptr<TableRewards> rewards;
  // The chest choice after a hand stands on the table.
  bool chestChoice = false;

  RewardsRig() {
    clock.ms = 100000;
    // Seat 2 and the tag {7, 9} are values the frame tests look for again in the bytes sent.
    d.custom[0].seat = 2;
    d.SessionTag = {7, 9};
    RewardsPorts ports;
    ports.goods = &goods;
    ports.notices = &notices;
    ports.userInfoPath = dir.filePath(QStringLiteral("userinfo.ini"));
    ports.random = [] { return 0.0; };
    // Reads the flag at each call, so a test can begin or end the choice midway. The captured
    // pointer ties the ports to this rig, which must therefore stay where it was built.
    ports.chestChoiceOn = [this] { return chestChoice; };
    rewards = std::make_unique<TableRewards>(d, clock, ports);
  }
  std::vector<Frame> Sent() { return testing::TakeSent(d); }
  // Ticks of 50 ms until the continue leaves; its time after now, or -1.
  std::int64_t ContinueAfter(std::int64_t limitMs = 20000) {
    const std::int64_t start = clock.ms;
    // The tick runs before the clock moves, so a continue due at once would give 0. Results are
    // multiples of 50 ms, and the clock stays at the moment the frame was found.
    for (; clock.ms - start <= limitMs; clock.ms += 50) {
      rewards->PeriodicWork();
      for (const Frame &f : Sent()) {
        if (f[3] == 16) return clock.ms - start;
      }
    }
    return -1;
  }
};

// Deriving from the rig gives each test a new one with its members in direct reach.
struct TableRewardsTest : ::testing::Test, RewardsRig {};

// Kind 5 puts the game's name in place of each marker, and kind 6 drops a leading "XX1XX" but
// keeps a text with a single "XX" whole. The kinds in the loop pass their text on unchanged,
// markers included.
TEST_F(TableRewardsTest, NoticesByKind) {
  rewards->PrizePoolMsg(PrizeNoticeFrame(5, QStringLiteral("欢迎XX游戏XX和XX游戏XX")));
  rewards->PrizePoolMsg(PrizeNoticeFrame(6, QStringLiteral("XX1XX你好"), {255, 0, 0}));
  rewards->PrizePoolMsg(PrizeNoticeFrame(6, QStringLiteral("XX只有一个"), {0, 0, 0}));
  rewards->PrizePoolMsg(PrizeNoticeFrame(8, QStringLiteral("x3")));
  for (int kind : {0, 2, 3, 4, 9}) rewards->PrizePoolMsg(PrizeNoticeFrame(kind, QStringLiteral("XX游戏XX") + QString::number(kind)));
  EXPECT_EQ(notices.lines, (QStringList{QStringLiteral("欢迎云雀和云雀"), QStringLiteral("你好"), QStringLiteral("XX只有一个"),
                                        QStringLiteral("XX游戏XX0"), QStringLiteral("XX游戏XX2"), QStringLiteral("XX游戏XX3"),
                                        QStringLiteral("XX游戏XX4"), QStringLiteral("XX游戏XX9")}));
  ASSERT_EQ(notices.ticker.size(), 2u);
  // The first colour component lands in the low byte, so {255, 0, 0} arrives as 255.
  EXPECT_EQ(notices.ticker[0], std::make_pair(QStringLiteral("你好"), 255u));
  EXPECT_EQ(notices.ticker[1], std::make_pair(QStringLiteral("XX只有一个"), 0u));
  EXPECT_EQ(notices.wealth, QStringList{QStringLiteral("x3")});
  EXPECT_EQ(d.settle.doubling.WealthText, QStringLiteral("x3"));
}

TEST_F(TableRewardsTest, BadNoticesChangeNothing) {
  // A valid prize of 100 comes first, so that a bad notice which reset the amount to 0 would be
  // noticed as well as one which replaced it.
  rewards->PrizePoolMsg(PrizeNoticeFrame(1, QStringLiteral("100")));
  for (const auto &[kind, text] : std::vector<std::pair<int, const char *>>{
           {1, "abc"}, {1, "1234567890123"}, {1, "999999999999999999999999999999"}, {1, "1e308"},
           {7, "0;5000;0"}, {7, "0;x;0;0"}, {7, "0;123456789012;0;0"}, {7, "0;999999999999999999999999999999;0;0"}}) {
    rewards->PrizePoolMsg(PrizeNoticeFrame(kind, QString::fromUtf8(text)));
    EXPECT_EQ(rewards->myPrize().NewMyPrize, 100) << text;
    EXPECT_FALSE(rewards->award().AwardPending) << text;
    EXPECT_EQ(rewards->pool().NewPrizePool, 0) << text;
  }
  EXPECT_TRUE(notices.lines.isEmpty());
}

// The first amount is taken over without a roll; a later, different one starts it.
TEST_F(TableRewardsTest, OwnPrizeRollsOnTheTick) {
  rewards->PrizePoolMsg(PrizeNoticeFrame(1, QStringLiteral("120000")));
  EXPECT_FALSE(rewards->myPrize().MyPrizeRolling);
  rewards->PrizePoolMsg(PrizeNoticeFrame(1, QStringLiteral("150000")));
  EXPECT_TRUE(rewards->myPrize().MyPrizeRolling);
  // The bound of 400 ticks, 20 seconds on the fake clock, ends the loop if the roll never
  // finishes.
  for (int i = 0; i < 400 && rewards->myPrize().MyPrizeRolling; ++i) {
    rewards->PeriodicWork();
    clock.ms += 50;
  }
  EXPECT_FALSE(rewards->myPrize().MyPrizeRolling);
  // The places are filled from the right with the units at index 11, so the six digits of 150000
  // begin at index 6.
  EXPECT_EQ(rewards->myPrize().labels[6].caption, QStringLiteral("1"));
  EXPECT_EQ(rewards->myPrize().labels[7].caption, QStringLiteral("5"));
}

TEST_F(TableRewardsTest, AwardWithoutPoolStopsTheBarsRoll) {
  rewards->PrizePoolMsg(PrizeNoticeFrame(1, QStringLiteral("120000")));
  rewards->PrizePoolMsg(PrizeNoticeFrame(1, QStringLiteral("150000")));
  // A pool field of 800 announces no award, unlike the 5000 used in other tests, but the notice
  // still ends the own prize's roll.
  rewards->PrizePoolMsg(PrizeNoticeFrame(7, QStringLiteral("0;800;0;0")));
  EXPECT_FALSE(rewards->myPrize().MyPrizeRolling);
  EXPECT_FALSE(rewards->award().AwardPending);
  EXPECT_EQ(rewards->pool().NewPrizePool, 0);
  EXPECT_FALSE(rewards->award().JadeAwardVisible);
}

TEST_F(TableRewardsTest, JadeAndPool) {
  rewards->PrizePoolMsg(PrizeNoticeFrame(7, QStringLiteral("0;5000;0;2000")));
  EXPECT_EQ(rewards->award().JadeAwardText, QStringLiteral("2000"));
  EXPECT_TRUE(rewards->award().JadeAwardVisible);
  EXPECT_TRUE(rewards->award().AwardPending);
  EXPECT_FALSE(rewards->pool().PoolRolling);  // it rolls once the jade has gone
  // The jade's five seconds count from the notice here, since it was shown at once. The tick that
  // hides it also starts the pool.
  clock.ms += 5000;
  rewards->PeriodicWork();
  EXPECT_FALSE(rewards->award().JadeAwardVisible);
  EXPECT_TRUE(rewards->pool().PoolRolling);
  // The pool's step comes before the jade's in a tick: it first moves on
  // the tick after the one that started it.
  EXPECT_EQ(rewards->pool().PoolPhase, PoolRoller::kStart);
  clock.ms += 50;
  rewards->PeriodicWork();
  EXPECT_EQ(rewards->pool().PoolPhase, PoolRoller::kRolling);
  EXPECT_TRUE(rewards->pool().digits[10].visible);
}

// A jade award that comes during the chest choice would cover the chests
// and their prompt: it waits until the choice is over, then plays its whole
// time, and the pool rolls after it.
TEST_F(TableRewardsTest, AJadeAwardDuringTheChestChoiceWaitsForItsEnd) {
  chestChoice = true;
  rewards->PrizePoolMsg(PrizeNoticeFrame(7, QStringLiteral("0;5000;0;2000")));
  EXPECT_TRUE(rewards->award().AwardPending);
  // These 200 ticks cover 10 seconds, twice the award's showing time, so an award whose time ran
  // while it waited would be over before the choice ends.
  for (int i = 0; i < 200; ++i) {
    clock.ms += 50;
    rewards->PeriodicWork();
    ASSERT_FALSE(rewards->award().JadeAwardVisible) << i;
    ASSERT_FALSE(rewards->jade().finish.visible || rewards->jade().banner.visible) << i;
    ASSERT_FALSE(rewards->pool().PoolRolling) << i;
  }
  chestChoice = false;
  clock.ms += 50;
  rewards->PeriodicWork();
  EXPECT_TRUE(rewards->award().JadeAwardVisible);
  EXPECT_TRUE(rewards->jade().finish.visible);
  EXPECT_TRUE(rewards->jade().banner.visible);
  EXPECT_EQ(rewards->jade().digits.size(), 4u);
  // The five seconds now count from the tick that first showed the award: 4950 ms is still inside
  // them, and the next 50 ms ends them.
  clock.ms += 4950;
  rewards->PeriodicWork();
  EXPECT_TRUE(rewards->award().JadeAwardVisible) << "its whole five seconds";
  clock.ms += 50;
  rewards->PeriodicWork();
  EXPECT_FALSE(rewards->award().JadeAwardVisible);
  EXPECT_TRUE(rewards->pool().PoolRolling);
  // Leaving the table drops an award still waiting.
  chestChoice = true;
  // This jade award has no pool beside it. LeaveTable must drop it while the choice is still on,
  // or the tick after the choice would put it up.
  rewards->PrizePoolMsg(PrizeNoticeFrame(7, QStringLiteral("0;0;0;30")));
  rewards->LeaveTable();
  chestChoice = false;
  clock.ms += 50;
  rewards->PeriodicWork();
  EXPECT_FALSE(rewards->award().JadeAwardVisible);
}

// When the continue leaves after the button, by what was announced and
// when the button came.
TEST_F(TableRewardsTest, ContinueLeavesAfterTwoOrFourSeconds) {
  struct Case {
    const char *what;
    const char *award;  // nullptr: none
    std::int64_t pressAfter;
    std::int64_t leavesAfter;
  };
  // Two seconds is the usual wait. A jade still on screen with a pool behind it takes two seconds
  // to clear and the pool's final digits two more, giving 4000. Pressed at 5500 the jade has
  // already gone at 5000, so the wait is 2000 again.
  for (const Case &c : {Case{"nothing announced", nullptr, 0, 2000},
                        Case{"a pool, no jade on screen", "0;5000;0;0", 0, 2000},
                        Case{"jade on screen with a pool", "0;5000;0;2000", 1000, 4000},
                        Case{"jade on screen, no pool", "0;0;0;2000", 1000, 2000},
                        Case{"the pool rolling", "0;5000;0;2000", 5500, 2000}}) {
    // Each case needs its own rig, because the pending award, the clock and the sent frames would
    // otherwise carry over.
    RewardsRig fresh;
    auto &r = *fresh.rewards;
    if (c.award != nullptr) r.PrizePoolMsg(PrizeNoticeFrame(7, QString::fromUtf8(c.award)));
    for (std::int64_t t = 0; t < c.pressAfter; t += 50) {
      r.PeriodicWork();
      fresh.clock.ms += 50;
    }
    EXPECT_TRUE(r.FinishAwardAnimations()) << c.what;
    EXPECT_EQ(fresh.ContinueAfter(), c.leavesAfter) << c.what;
    // By the time the continue has left, the award is settled and the pool's frame is off the
    // table.
    EXPECT_FALSE(r.award().AwardPending) << c.what;
    EXPECT_FALSE(r.pool().frame.visible) << c.what;
  }
}

TEST_F(TableRewardsTest, APressWithAPendingPoolShowsItsFinalDigitsAtOnce) {
  rewards->PrizePoolMsg(PrizeNoticeFrame(7, QStringLiteral("0;150000;0;0")));
  rewards->FinishAwardAnimations();
  EXPECT_FALSE(rewards->award().AwardPending);
  EXPECT_TRUE(rewards->pool().frame.visible);
  // Eleven places with the units at index 10 put the first of six digits at index 5; the unused
  // place before it stays hidden. No tick runs between the press and these checks.
  EXPECT_EQ(rewards->pool().digits[5].cell, 1);
  EXPECT_EQ(rewards->pool().digits[6].cell, 5);
  EXPECT_TRUE(rewards->pool().digits[5].visible);
  EXPECT_FALSE(rewards->pool().digits[4].visible);
}

TEST_F(TableRewardsTest, TheContinueCarriesTheSeatAtThePress) {
  rewards->FinishAwardAnimations();
  // The seat changes between the press and the sending, so a frame that read it only when sent
  // would carry 0 in the low four bits of byte 6 instead of 2.
  d.custom[0].seat = 0;
  clock.ms += 2000;
  rewards->PeriodicWork();
  const std::vector<Frame> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][3], 16);
  EXPECT_EQ(sent[0][6] & 0x0F, 2);
}

TEST_F(TableRewardsTest, PrizeInformationAskedOnlyInOrdinaryRooms) {
  rewards->Send95();
  // With this match type the second call sends nothing, which is why two calls leave a single
  // frame.
  goods.matchType = 2;
  rewards->Send95();
  const std::vector<Frame> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][3], 95);
  EXPECT_EQ(sent[0][260], 7);
  EXPECT_EQ(sent[0][261], 9);
}

TEST_F(TableRewardsTest, PrizeListButtonAsksAndTheAnswerIsKept) {
  rewards->PrizeListButton();
  std::vector<Frame> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][3], 94);
  EXPECT_TRUE(rewards->lists().popupVisible);
  Frame answer{};
  answer[3] = 94;
  // Byte 16 decides whether the answer is kept: 4 stores the row and 3 leaves the list as it was.
  // Byte 18 is the row's index and byte 19 holds its key.
  answer[16] = 4;
  answer[18] = 1;
  answer[19] = 42;  // key 42, everything else empty
  rewards->PrizeListMsg(answer);
  EXPECT_EQ(rewards->lists().MyPrizeList[1].key, 42);
  answer[16] = 3;
  answer[19] = 50;
  rewards->PrizeListMsg(answer);
  EXPECT_EQ(rewards->lists().MyPrizeList[1].key, 42);
}

TEST_F(TableRewardsTest, LeavingTheTableStopsEverything) {
  rewards->PrizePoolMsg(PrizeNoticeFrame(1, QStringLiteral("120000")));
  rewards->PrizePoolMsg(PrizeNoticeFrame(1, QStringLiteral("150000")));
  rewards->PrizePoolMsg(PrizeNoticeFrame(7, QStringLiteral("0;5000;0;2000")));
  clock.ms += 5000;
  rewards->PeriodicWork();
  ASSERT_TRUE(rewards->pool().PoolRolling);
  rewards->PrizeListButton();
  rewards->rules().ButtonClicked(100);
  // The price changes after the rules were opened, so finding 150 in the text shows that leaving
  // writes it anew.
  goods.price[kCigaretteId] = 150;
  rewards->LeaveTable();
  EXPECT_FALSE(rewards->rules().visible);
  EXPECT_TRUE(rewards->rules().text.endsWith(QStringLiteral("150金币。")));
  EXPECT_FALSE(rewards->pool().PoolRolling);
  EXPECT_FALSE(rewards->myPrize().MyPrizeRolling);
  EXPECT_FALSE(rewards->pool().frame.visible);
  EXPECT_EQ(rewards->myPrize().NewMyPrize, 0);
  EXPECT_EQ(rewards->pool().NewPrizePool, 0);
  EXPECT_FALSE(rewards->award().AwardPending);
  EXPECT_FALSE(rewards->award().JadeAwardVisible);
  // The list counts as never opened again, so the next table starts afresh.
  EXPECT_TRUE(rewards->lists().PrizeListFirstOpen);
  EXPECT_FALSE(rewards->lists().popupVisible);
}

TEST_F(TableRewardsTest, StakeCallsReachTheStakeArea) {
  goods.owned[kCigaretteId] = 10;
  // The calls go through the base interface, as a caller that knows just the hooks would make
  // them.
  RewardsHooks &hooks = *rewards;
  hooks.SendRoundStake(false);
  hooks.SendCmd93(kBuyOrder, kCigaretteId, 8);
  const std::vector<Frame> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0][16], kStakeOrder);
  // Byte 21 carries the count: one for the round's stake, although ten are owned, and the
  // requested eight for the purchase.
  EXPECT_EQ(sent[0][21], 1);
  EXPECT_EQ(sent[1][16], kBuyOrder);
  EXPECT_EQ(sent[1][21], 8);
  rewards->stake().SetChipText(QStringLiteral("3"));
  rewards->stake().ApplyChip();
  EXPECT_TRUE(rewards->stake().chipApplied());
  rewards->StakeButtonReady();
  EXPECT_FALSE(rewards->stake().chipApplied());
}

}  // namespace
}  // namespace mj
