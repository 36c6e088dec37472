// The chat-log button's blink after a message arrives.
#include "session/chat_relay.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(ChatBlink, TheButtonAlternatesEndingLitThenTurnsPlain) {
  std::int16_t count = 8;  // as a received message sets it
  std::vector<int> entries;
  for (int step = 0; step < 10; ++step) entries.push_back(ChatButtonBlinkStep(count));
  EXPECT_EQ(entries, (std::vector<int>{2, 3, 2, 3, 2, 3, 2, 3, 2, 2}));
  EXPECT_EQ(count, 0);
  std::int16_t negative = -3;
  EXPECT_EQ(ChatButtonBlinkStep(negative), 2);
  EXPECT_EQ(negative, -3);
}

}  // namespace
}  // namespace mj
