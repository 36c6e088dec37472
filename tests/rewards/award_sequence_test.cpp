/*
 * Checks when the award sequence ends and sends its continue, first on AwardSequence with
 * hand-made times, then through TableRewards and the send ring. Finishing starts the sequence, and
 * repeated ticks carry it on: 2000 ms without a pool award, 4000 ms with one pending. Later ticks
 * must send nothing more.
 */
#include "rewards/table_rewards.h"

#include "support/session_fixture.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(AwardSequence, PhasesAreAtLeastTwoSecondsApart) {
  struct Case {
    bool poolPending;
    std::int64_t sendsAt;
  };
  for (const Case &c : {Case{false, 2000}, Case{true, 4000}}) {
    AwardSequence seq;
    AwardState award;
    award.AwardPending = c.poolPending;
    seq.Finish(1000);
    std::int64_t sent = -1;
    for (std::int64_t t = 1000; t <= 8000 && sent < 0; t += 50) {
      // sent stays -1 if no continue comes within 7000 ms, which fails the comparison below.
      if (seq.Tick(t, award) == AwardSequence::Step::SendContinue) sent = t - 1000;
    }
    EXPECT_EQ(sent, c.sendsAt);
    EXPECT_FALSE(seq.AwardSequenceOn);
    EXPECT_FALSE(award.AwardPending);
    EXPECT_EQ(seq.Tick(100000, award), AwardSequence::Step::None);  // once only
  }
}

TEST(AwardSequence, TableRewardsSendTheContinueOnceAtTheEnd) {
  ClientData d;
  d.custom[0].seat = 4;
  testing::FakeClock clock;
  clock.ms = 500;
  TableRewards rewards(d, clock);
  rewards.PeriodicWork();  // idle: nothing
  EXPECT_EQ(d.net.SendRing.Waiting(), 0);
  EXPECT_TRUE(rewards.FinishAwardAnimations());
  // 50 ms short of the 2000, so the ring must still be empty.
  clock.ms += 1950;
  rewards.PeriodicWork();
  EXPECT_EQ(d.net.SendRing.Waiting(), 0);
  clock.ms += 50;
  rewards.PeriodicWork();
  ASSERT_EQ(d.net.SendRing.Waiting(), kFrameSize);
  clock.ms += 5000;
  rewards.PeriodicWork();
  EXPECT_EQ(d.net.SendRing.Waiting(), kFrameSize);
}

}  // namespace
}  // namespace mj
