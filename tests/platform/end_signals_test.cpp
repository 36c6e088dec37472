// The end signals reach the event loop as one call, and the default actions
// come back when the handler goes.
#include "platform/end_signals.h"
#include "support/pump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <csignal>
#include <vector>

namespace mj {
namespace {

void (*CurrentAction(int sig))(int) {
  struct sigaction sa {};
  ::sigaction(sig, nullptr, &sa);
  return sa.sa_handler;
}

TEST(EndSignals, EachSignalEndsOnceInTheEventLoop) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    std::vector<int> calls;
    {
      EndSignals handler([&](int s) { calls.push_back(s); });
      ASSERT_TRUE(handler.Installed());
      ASSERT_EQ(::raise(sig), 0);
      // Nothing runs inside the handler itself.
      EXPECT_TRUE(calls.empty());
      EXPECT_TRUE(test::PumpUntil([&] { return !calls.empty(); }, 5000));
      EXPECT_EQ(calls, std::vector<int>{sig});
      // A second request finds the end under way.
      ASSERT_EQ(::raise(SIGTERM), 0);
      // The byte is in the pipe once raise returns: one pass reads it.
      for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
      EXPECT_EQ(calls.size(), 1u);
    }
    EXPECT_EQ(CurrentAction(sig), SIG_DFL);
  }
}

TEST(EndSignals, OnlyOneHandlerPerProcess) {
  EndSignals first([](int) {});
  EndSignals second([](int) {});
  EXPECT_TRUE(first.Installed());
  EXPECT_FALSE(second.Installed());
}

}  // namespace
}  // namespace mj
