// The periodic work of the main loop's tick over the real table window's
// hooks: the tournament clock runs before the award steps.
#include "match/match_senders.h"
#include "rewards/table_rewards.h"
#include "support/chat_form_fixture.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

// A sign-up the tournament clock makes in the same tick as the award
// sequence's continue leaves first.
TEST(PeriodicWork, TheTournamentClockQueuesBeforeTheAwardSteps) {
  testing::ChatFormFixture f;
  TableRewards rewards(f.d, f.clock);
  f.appHooks->rewards = &rewards;
  f.LogIn();
  bool signUpDue = false;
  f.appHooks->matchClock = [&] {
    if (!signUpDue) return;
    signUpDue = false;
    ASSERT_TRUE(SendCmd72(f.d, 70));
  };
  ASSERT_TRUE(rewards.FinishAwardAnimations());
  const std::int64_t continueDue = f.clock.ms + 2000;
  while (f.clock.ms + 50 < continueDue) f.Tick();
  f.socket.sent.clear();
  signUpDue = true;
  f.Tick(3);
  std::vector<int> commands;
  for (const Frame &frame : f.Sent()) commands.push_back(frame[3]);
  EXPECT_EQ(commands, (std::vector<int>{72, 16}));
}

}  // namespace
}  // namespace mj
