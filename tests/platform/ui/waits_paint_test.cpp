// The blocking wait on a real window: it paints, and nothing else runs.
#include "platform/system_clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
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

}  // namespace
}  // namespace mj
