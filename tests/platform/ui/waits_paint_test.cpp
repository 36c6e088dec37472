// The blocking wait on a real window: it paints, and nothing else runs.
#include "platform/system_clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>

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

  // A timer and a queued call made before the wait, both due during it.
  QTimer timer;
  timer.setSingleShot(true);
  timer.setInterval(1);
  int fired = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
  timer.start();
  int queued = 0;
  QMetaObject::invokeMethod(&w, [&] { ++queued; }, Qt::QueuedConnection);
  const int paintsBefore = w.paints;
  w.update();  // an animation step moved something

  TickingClock clock;
  EventLoopWaits waits(clock);
  waits.WaitSeconds(0.03);  // about 15 rounds of a millisecond's sleep
  EXPECT_GT(w.paints, paintsBefore);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(queued, 0);

  // Back in the event loop they run.
  RunEventsUntil([&] { return fired > 0 && queued > 0; });
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(queued, 1);
}

}  // namespace
}  // namespace mj
