#include "platform/system_clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

namespace mj {
namespace {

// A clock that moves on a little at every reading. A wait that goes on
// reading it long after midnight (one that missed the clock going back) is
// cut short: after 1,000 readings past midnight it reads a day and a second,
// a time that ends any wait begun the day before, and says so in
// `pastMidnightCut`, so such a fault fails the test instead of waiting out
// a day of readings.
class SteppingClock : public Clock {
 public:
  double secs = 86399.9;
  std::int64_t ms = 0;
  int readingsPastMidnight = 0;
  bool pastMidnightCut = false;
  double SecondsSinceMidnight() override {
    if (readingsPastMidnight > 0 && ++readingsPastMidnight > 1000) {
      pastMidnightCut = true;
      return 86401.0;
    }
    secs += 0.002;
    if (secs >= 86400.0) {
      secs -= 86400.0;
      readingsPastMidnight = 1;
    }
    return secs;
  }
  std::int64_t MonotonicMs() override { return ms += 2; }
};

TEST(Waits, DelayHandlesEventsButNotTheTickAndEndsAtMidnight) {
  SteppingClock clock;
  EventLoopWaits waits(clock);
  QTimer tick;
  tick.setInterval(0);
  int ticks = 0;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  int other = 0;
  QTimer::singleShot(0, [&] { ++other; });
  waits.SetTickTimer(&tick);
  tick.start();
  // 0.25 s asked 0.1 s before midnight: the clock going back ends the wait.
  waits.Delay(0.25);
  EXPECT_FALSE(clock.pastMidnightCut) << "the wait went on after the clock went back at midnight";
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(other, 1);  // other events were handled
  EXPECT_TRUE(tick.isActive());
  EXPECT_LT(clock.secs, 1.0);
}

TEST(Waits, WaitSecondsLastsItsRoundedMilliseconds) {
  SteppingClock clock;
  EventLoopWaits waits(clock);
  const std::int64_t before = clock.ms;
  waits.WaitSeconds(0.0005);  // rounds to 0 ms
  EXPECT_LE(clock.ms - before, 4);  // two readings, no waiting
  const std::int64_t start = clock.ms;
  waits.WaitSeconds(0.02);
  EXPECT_GE(clock.ms - start, 20);
  EXPECT_LE(clock.ms - start, 24);
}

// A clock whose monotonic reading stands still for its first two readings
// and then moves on 1 ms a reading, so a wait of n whole milliseconds takes
// exactly n + 2 readings.
struct CountingClock : Clock {
  int readings = 0;
  double SecondsSinceMidnight() override { return 0; }
  std::int64_t MonotonicMs() override {
    ++readings;
    return readings <= 2 ? 0 : readings - 2;
  }
};

TEST(Waits, WaitSecondsRoundsToTheNearestMillisecondHalvesToEven) {
  struct Case {
    double seconds;
    int ms;
  };
  const Case cases[] = {{0.0005, 0}, {0.0004, 0}, {0.0006, 1}, {0.0015, 2}, {0.0025, 2}, {0.0035, 4}, {0.02, 20}};
  for (const Case &c : cases) {
    CountingClock clock;
    EventLoopWaits waits(clock);
    waits.WaitSeconds(c.seconds);
    EXPECT_EQ(clock.readings, c.ms + 2) << c.seconds;
  }
}

// A clock that reads what it is set to.
struct SetClock : Clock {
  double secs = 0;
  std::int64_t ms = 0;
  double SecondsSinceMidnight() override { return secs; }
  std::int64_t MonotonicMs() override { return ms; }
};

TEST(TimeLapseClock, PassesRateTimesAsFastAndGoesBackAtMidnight) {
  SetClock base;
  base.secs = 86390.0;
  base.ms = 5000;
  TimeLapseClock fast(base, 4.0);
  EXPECT_EQ(fast.MonotonicMs(), 5000);
  EXPECT_DOUBLE_EQ(fast.SecondsSinceMidnight(), 86390.0);
  base.ms = 5250;
  base.secs = 86390.25;
  EXPECT_EQ(fast.MonotonicMs(), 6000);
  EXPECT_DOUBLE_EQ(fast.SecondsSinceMidnight(), 86391.0);
  base.ms = 7500;  // 10 s on the sped-up clock: past midnight
  EXPECT_DOUBLE_EQ(fast.SecondsSinceMidnight(), 0.0);
  base.ms = 7750;
  EXPECT_DOUBLE_EQ(fast.SecondsSinceMidnight(), 1.0);

  // The countdown and the waits pass sooner, in step.
  SteppingClock stepping;
  TimeLapseClock lapse(stepping, 4.0);
  EventLoopWaits waits(lapse);
  const std::int64_t before = stepping.ms;
  waits.WaitSeconds(0.02);
  EXPECT_GE(stepping.ms - before, 5);
  EXPECT_LE(stepping.ms - before, 10);
}

TEST(TimeLapseClock, AtRateOneReadsTheOtherClockAsItIs) {
  SetClock base;
  base.secs = 100.5;
  base.ms = 42;
  for (double rate : {1.0, 0.0, -2.0}) {  // no rate, or none that can be, reads as it is
    TimeLapseClock same(base, rate);
    base.secs += 3;
    base.ms += 7;
    EXPECT_DOUBLE_EQ(same.SecondsSinceMidnight(), base.secs) << rate;
    EXPECT_EQ(same.MonotonicMs(), base.ms) << rate;
  }
}

// A step asked for inside a Delay waits for the handler that called the
// Delay to return to the main loop; outside a Delay it runs at once. A
// Delay begun before the step's turn holds it until that Delay is over.
TEST(Waits, AStepAskedForInsideADelayRunsOnceTheHandlerHasReturned) {
  SteppingClock clock;
  EventLoopWaits waits(clock);
  QStringList order;
  waits.AfterWaits([&] { order << QStringLiteral("outside"); });
  EXPECT_EQ(order, QStringList{QStringLiteral("outside")});
  order.clear();

  // The handler: a wait in which an event asks for the step, then more of
  // the handler, then a second wait before the main loop.
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(waits.Depth(), 1);
    waits.AfterWaits([&] { order << QStringLiteral("step"); });
  });
  waits.Delay(0.05);
  order << QStringLiteral("rest of the handler");
  waits.Delay(0.05);
  order << QStringLiteral("handler returned");
  EXPECT_EQ(waits.Depth(), 0);
  EXPECT_EQ(order, (QStringList{QStringLiteral("rest of the handler"), QStringLiteral("handler returned")}));
  // The main loop goes on.
  QCoreApplication::processEvents();
  EXPECT_EQ(order, (QStringList{QStringLiteral("rest of the handler"), QStringLiteral("handler returned"),
                                QStringLiteral("step")}));

  // Bounded: steps beyond the limit are dropped, the others run in order.
  std::vector<int> ran;
  QTimer::singleShot(0, [&] {
    for (int i = 0; i < static_cast<int>(EventLoopWaits::kMaxAfterSteps) + 5; ++i) {
      waits.AfterWaits([&ran, i] { ran.push_back(i); });
    }
  });
  waits.Delay(0.05);
  QCoreApplication::processEvents();
  ASSERT_EQ(ran.size(), EventLoopWaits::kMaxAfterSteps);
  for (std::size_t i = 0; i < ran.size(); ++i) EXPECT_EQ(ran[i], static_cast<int>(i));
}

// The client's end waits in a slot of its own: steps that fill the bound
// cannot drop it, it runs after them, and a step that begins a wait of its
// own holds it until that wait is over.
// An end asked for inside a wait, with no other step waiting, runs once
// the handler that waited has returned, and only then.
TEST(Waits, AnEndAloneInsideADelayRunsOnceTheHandlerHasReturned) {
  SteppingClock clock;
  EventLoopWaits waits(clock);
  int ends = 0;
  QTimer::singleShot(0, [&] { waits.EndAfterWaits([&] { ++ends; }); });
  waits.Delay(0.05);
  EXPECT_EQ(ends, 0) << "the end ran under the handler";
  QCoreApplication::processEvents();
  EXPECT_EQ(ends, 1);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(ends, 1);
}

TEST(Waits, TheEndIsHeldApartFromTheBoundAndRunsLast) {
  SteppingClock clock;
  EventLoopWaits waits(clock);
  QStringList order;
  QTimer::singleShot(0, [&] {
    waits.EndAfterWaits([&] { order << QStringLiteral("end"); });
    waits.AfterWaits([&] {
      order << QStringLiteral("waiting step");
      waits.Delay(0.01);
      order << QStringLiteral("its wait over");
    });
    for (std::size_t i = 0; i < EventLoopWaits::kMaxAfterSteps + 5; ++i) waits.AfterWaits([] {});
  });
  waits.Delay(0.05);
  EXPECT_TRUE(order.isEmpty());
  QCoreApplication::processEvents();
  EXPECT_EQ(order, (QStringList{QStringLiteral("waiting step"), QStringLiteral("its wait over"), QStringLiteral("end")}));
  // Outside a wait it runs at once.
  order.clear();
  waits.EndAfterWaits([&] { order << QStringLiteral("end"); });
  EXPECT_EQ(order, QStringList{QStringLiteral("end")});
}

}  // namespace
}  // namespace mj
