// The blocking wait on a real window: it paints, and nothing else runs.
#include "platform/settling_windows.h"
#include "platform/system_clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QExposeEvent>
#include <QWindow>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <tuple>

namespace mj {
namespace {

// A clock whose milliseconds move on by one at every reading.
class TickingClock : public Clock {
 public:
  std::int64_t ms = 0;
  double SecondsSinceMidnight() override { return static_cast<double>(ms) / 1000.0; }
  std::int64_t MonotonicMs() override { return ++ms; }
};

class CountingWidget : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent *) override { ++paints; }
};

// Runs the event loop until done() or a bounded number of rounds.
template <typename Done>
void RunEventsUntil(Done done) {
  for (int i = 0; i < 500 && !done(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
}

TEST(WaitSeconds, TheWindowPaintsButNoTimerOrQueuedCallRuns) {
  CountingWidget w;
  w.resize(60, 40);
  w.show();
  RunEventsUntil([&] { return w.paints > 0; });
  ASSERT_GT(w.paints, 0);

  // Timers and queued calls armed before the wait, all due during it: a
  // 0 ms timer (which a plain event pass would run at once), a 1 ms timer,
  // a zero single shot and a queued call.
  struct Armed {
    const char *what;
    int runs = 0;
  };
  std::array<Armed, 4> armed{{{"a 0 ms timer"}, {"a 1 ms timer"}, {"a zero single shot"}, {"a queued call"}}};
  QTimer zero;
  QTimer oneMs;
  for (auto [timer, ms, slot] : {std::tuple{&zero, 0, 0}, std::tuple{&oneMs, 1, 1}}) {
    timer->setSingleShot(true);
    timer->setInterval(ms);
    QObject::connect(timer, &QTimer::timeout, [&armed, s = slot] { ++armed[static_cast<std::size_t>(s)].runs; });
    timer->start();
  }
  QTimer::singleShot(0, &w, [&] { ++armed[2].runs; });
  QMetaObject::invokeMethod(&w, [&] { ++armed[3].runs; }, Qt::QueuedConnection);
  const int paintsBefore = w.paints;
  w.update();  // an animation step moved something

  TickingClock clock;
  EventLoopWaits waits(clock);
  waits.WaitSeconds(0.03);  // about 15 rounds of a millisecond's sleep
  EXPECT_GT(w.paints, paintsBefore);
  for (const Armed &a : armed) EXPECT_EQ(a.runs, 0) << a.what << " ran inside the wait";

  // Back in the event loop each runs once.
  RunEventsUntil([&] { return std::all_of(armed.begin(), armed.end(), [](const Armed &a) { return a.runs > 0; }); });
  for (const Armed &a : armed) EXPECT_EQ(a.runs, 1) << a.what;
}

// A box shown just before a blocking wait (the exit confirmation opened
// during the deal) is on screen whole within the wait, not after it; the
// wait still runs no timer. Once the window is whole, the wait is the
// paint-only wait again.
TEST(WaitSeconds, AWindowShownJustBeforeTheWaitIsPaintedWithinIt) {
  SystemClock real;
  SettlingWindows settling([&real] { return real.MonotonicMs(); });
  settling.Watch();
  CountingWidget box;
  box.resize(120, 80);
  box.show();  // no event has run since
  ASSERT_TRUE(settling.Any());

  int timerRuns = 0;
  QTimer zero;
  zero.setSingleShot(true);
  zero.setInterval(0);
  QObject::connect(&zero, &QTimer::timeout, [&] { ++timerRuns; });
  zero.start();

  TickingClock clock;
  EventLoopWaits waits(clock);
  waits.SetWindowsSettling([&] { return settling.Any(); });
  waits.WaitSeconds(0.2);
  EXPECT_TRUE(box.windowHandle()->isExposed());
  EXPECT_GT(box.paints, 0) << "the box was not painted inside the wait";
  EXPECT_FALSE(settling.Any());
  EXPECT_EQ(timerRuns, 0) << "a timer ran inside the wait";

  int queuedRuns = 0;
  QMetaObject::invokeMethod(&box, [&] { ++queuedRuns; }, Qt::QueuedConnection);
  waits.WaitSeconds(0.02);
  EXPECT_EQ(queuedRuns, 0) << "the box was whole, yet a queued call ran inside the wait";
  RunEventsUntil([&] { return queuedRuns > 0 && timerRuns > 0; });
  EXPECT_EQ(queuedRuns, 1);
  EXPECT_EQ(timerRuns, 1);
}

// A window waits until the window system's exposures have covered it since
// it was shown or resized, or until its time is up.
TEST(SettlingWindows, AWindowWaitsUntilItsExposuresCoverItOrItsTimeIsUp) {
  std::int64_t now = 1000;
  SettlingWindows settling([&now] { return now; });
  settling.Watch();
  QWidget w;
  w.resize(100, 60);
  w.show();
  RunEventsUntil([&] { return w.windowHandle()->isExposed() && !settling.Any(); });
  ASSERT_FALSE(settling.Any()) << "a window shown and exposed whole";

  // Resized: only the exposures that come after count, and half is not all.
  w.resize(200, 60);
  RunEventsUntil([&] { return w.windowHandle()->size() == QSize(200, 60); });
  QResizeEvent resized(QSize(200, 60), QSize(100, 60));
  QCoreApplication::sendEvent(w.windowHandle(), &resized);
  EXPECT_TRUE(settling.Any());
  QExposeEvent left(QRegion(0, 0, 100, 60));
  QCoreApplication::sendEvent(w.windowHandle(), &left);
  EXPECT_TRUE(settling.Any()) << "half of the window is not on screen yet";
  QExposeEvent right(QRegion(100, 0, 100, 60));
  QCoreApplication::sendEvent(w.windowHandle(), &right);
  EXPECT_FALSE(settling.Any());

  // A window system that never covers it: the wait gives up on it in time.
  QCoreApplication::sendEvent(w.windowHandle(), &resized);
  EXPECT_TRUE(settling.Any());
  now += SettlingWindows::kSettleMs + 1;
  EXPECT_FALSE(settling.Any());

  // A hidden window waits for nothing.
  now += 10;
  QCoreApplication::sendEvent(w.windowHandle(), &resized);
  w.hide();
  EXPECT_FALSE(settling.Any());
}

}  // namespace
}  // namespace mj
