// The end signals reach the event loop as one call, and the default actions
// come back when the handler goes, unless the process is on its way out.
#include "platform/end_signals.h"
#include "support/category_log.h"
#include "support/pump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <csignal>
#include <string>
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

// Signals that arrive together are all said before the end runs: the end
// may run to the program's exit, after which nothing is said.
TEST(EndSignals, ABatchIsSaidBeforeTheEndRunsOnce) {
  const test::CategoryLog log("mj.platform.signals");
  std::vector<int> calls;
  qsizetype saidBeforeTheEnd = -1;
  {
    EndSignals handler([&](int s) {
      calls.push_back(s);
      saidBeforeTheEnd = log.lines().size();
    });
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_EQ(::raise(SIGINT), 0);
    ASSERT_EQ(::raise(SIGHUP), 0);
    EXPECT_TRUE(test::PumpUntil([&] { return !calls.empty(); }, 5000));
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  EXPECT_EQ(calls, std::vector<int>{SIGTERM});
  EXPECT_EQ(saidBeforeTheEnd, 3);
  EXPECT_EQ(log.lines().size(), 3);
}

// On the way out the signals are ignored until the process has exited: a
// signal then neither kills the process nor runs anything, and the action
// stays ignored after the handler has gone.
TEST(EndSignals, IgnoredOnTheWayOut) {
  int calls = 0;
  {
    EndSignals handler([&](int) { ++calls; });
    handler.IgnoreFromNow();
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
      EXPECT_EQ(CurrentAction(sig), SIG_IGN);
      ASSERT_EQ(::raise(sig), 0);  // would end this test program if not ignored
    }
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  EXPECT_EQ(calls, 0);
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    EXPECT_EQ(CurrentAction(sig), SIG_IGN);
    ::signal(sig, SIG_DFL);
  }
}

// The handlers go in before anything can read them, at the program's first
// step: a signal then, blocked since the process began or not, waits in the
// pipe, and the reader made later runs the end for it once set.
TEST(EndSignals, ASignalBeforeTheReaderWaitsForIt) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  ASSERT_EQ(::sigprocmask(SIG_BLOCK, &set, nullptr), 0);
  ASSERT_EQ(::raise(SIGTERM), 0);  // pending while blocked
  ASSERT_TRUE(EndSignals::InstallEarly());
  ASSERT_EQ(::raise(SIGHUP), 0);  // would end this test program if not handled
  std::vector<int> calls;
  {
    EndSignals handler;
    ASSERT_TRUE(handler.Installed());
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(calls.empty());
    handler.SetOnEnd([&](int s) { calls.push_back(s); });
    EXPECT_TRUE(calls.empty()) << "the end ran inside the caller";
    EXPECT_TRUE(test::PumpUntil([&] { return !calls.empty(); }, 5000));
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  EXPECT_EQ(calls, std::vector<int>{SIGTERM});
  EXPECT_EQ(CurrentAction(SIGTERM), SIG_DFL);
}

// The end may stop the signals from inside its own call (the whole end can
// run there): the call goes on with what it holds.
TEST(EndSignals, TheEndMayIgnoreTheSignalsInsideItsOwnCall) {
  const std::string words(200, 'w');  // held on the heap by the call
  std::string said;
  EndSignals *self = nullptr;
  {
    EndSignals handler([&self, &said, words](int) {
      self->IgnoreFromNow();
      said = words;
    });
    self = &handler;
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_TRUE(test::PumpUntil([&] { return !said.empty(); }, 5000));
    EXPECT_EQ(said, words);
    EXPECT_EQ(CurrentAction(SIGTERM), SIG_IGN);
  }
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::signal(sig, SIG_DFL);
}

TEST(EndSignals, OnlyOneHandlerPerProcess) {
  EndSignals first([](int) {});
  EndSignals second([](int) {});
  EXPECT_TRUE(first.Installed());
  EXPECT_FALSE(second.Installed());
}

}  // namespace
}  // namespace mj
