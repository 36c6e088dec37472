// The countdown animation's place at both layout scales.
#include "commands/countdown_ani.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(CountdownAni, PlacedAtBothScales) {
  EXPECT_EQ(CountdownAniRect(Scale{1.0, 1.0}), (AniRect{370, 458, 111, 133}));
  EXPECT_EQ(CountdownAniRect(Scale{0.78125, 0.78125}), (AniRect{289, 358, 87, 104}));
}

}  // namespace
}  // namespace mj
