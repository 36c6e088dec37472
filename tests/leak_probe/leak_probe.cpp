// A test program that leaks on purpose, for the test that proves the test
// programs' leak check sees the project's own leaks (tests/tools/
// leak_check_test.cpp). It is built like every widget test program (the same
// main, the same suppressions) but is never run as part of the suite itself:
// the checking test starts it with one case chosen by --gtest_filter and
// expects the leak checker's report, or a clean end for the control cases.
#include "session/frame.h"
#include "session/ui/web_ad_pane.h"
#include "support/test_http_server.h"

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

// An advertisement pane on a table shows a loopback page through the
// client's browser module, as the client does, and 'loaded' runs where the
// client's own handling of the page's load runs. The browser's library is
// named whole in the suppressions, so a leak there must still be reported.
// The checking test turns the browser's sandbox off for the probe (its own
// page, on loopback).
void ShowAPane(const std::function<void()> &loaded) {
  TestHttpServer http;
  ASSERT_TRUE(http.Listen());
  http.ServePage(QStringLiteral("/ad.html"), "<html><body style='background:#fc0'>ad</body></html>");
  QWidget table;
  table.resize(400, 300);
  PageMemoryGuard memory{PageMemoryGuard::Ports{}};
  WebAdPane pane(&table, QStringLiteral("WebBrowser1"), memory);
  pane.SetGeometry(QRect(0, 0, 120, 90));
  table.show();
  bool done = false;
  QEventLoop loop;
  pane.onLoaded = [&] {
    if (loaded) loaded();
    done = true;
    loop.quit();
  };
  pane.onFailed = [&] { loop.quit(); };
  ASSERT_TRUE(pane.Navigate(http.Url(QStringLiteral("/ad.html"))));
  pane.Show();
  QTimer::singleShot(120000, &loop, &QEventLoop::quit);
  loop.exec();
  ASSERT_TRUE(done) << "the page did not load";
}

TEST(LeakProbe, ForgetsAFrameWhenAPaneHasLoaded) {
  ShowAPane([] {
    for (int i = 0; i < 4; ++i) LeakProbeForgetsAFrame();
  });
}

// The control: the pane shown and gone with its table, what the browser
// keeps by itself left to it.
TEST(LeakProbe, GivesEverythingBackAfterAPaneHasLoaded) { ShowAPane({}); }

}  // namespace
}  // namespace mj
