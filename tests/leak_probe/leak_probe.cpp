// A test program that leaks on purpose, for the test that proves the test
// programs' leak check sees the project's own leaks (tests/tools/
// leak_check_test.cpp). It is built like every widget test program (the same
// main, the same suppressions) but is never run as part of the suite itself:
// the checking test starts it with one case chosen by --gtest_filter and
// expects the leak checker's report, or a clean end for the control case.
#include "session/frame.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace mj {
namespace {

// The project's own allocations, each forgotten by the code that made it.
// Kept out of line so the report names them.
[[gnu::noinline]] void LeakProbeForgetsAFrame() {
  auto *frame = new Frame{};
  (*frame)[frame_pos::kCmd] = 18;
  // The only pointer goes out of reach here.
  asm volatile("" : : "r"(frame) : "memory");
}

[[gnu::noinline]] void LeakProbeForgetsATimer() {
  // An object made without a parent and never deleted.
  auto *timer = new QTimer;
  timer->setObjectName(QStringLiteral("LeakProbeTimer"));
  asm volatile("" : : "r"(timer) : "memory");
}

// Runs 'work' from a queued timer slot inside a running event loop, as the
// client's own code runs, and returns once it has run.
void RunUnderTheEventLoop(const std::function<void()> &work) {
  QEventLoop loop;
  QTimer::singleShot(0, &loop, [&] {
    work();
    loop.quit();
  });
  loop.exec();
}

TEST(LeakProbe, ForgetsAFrameInATimerSlot) {
  RunUnderTheEventLoop([] {
    for (int i = 0; i < 4; ++i) LeakProbeForgetsAFrame();
  });
}

TEST(LeakProbe, ForgetsAnObjectInATimerSlot) { RunUnderTheEventLoop([] { LeakProbeForgetsATimer(); }); }

// The control: the same work with what it made given back (a frame freed,
// a widget deleted later by the event loop), which the check must pass.
TEST(LeakProbe, GivesEverythingBack) {
  QPointer<QLabel> label;
  RunUnderTheEventLoop([&] {
    delete new Frame{};
    label = new QLabel(QStringLiteral("kept"));
    label->deleteLater();
  });
  RunUnderTheEventLoop([] {});
  EXPECT_TRUE(label.isNull());
}

}  // namespace
}  // namespace mj
