// The panel zoom on a real widget, offscreen: the timer is stepped by hand
// and the clock is a fake, so nothing sleeps.
#include "match/ui/zoom_show.h"

#include "support/session_fixture.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>
#include <optional>

namespace mj {
namespace {

QRect RectOf(const ZoomFrame &f) { return QRect(f.left, f.top, f.width, f.height); }

// The zoom never waits on a real timer: it gets the fake clock, the timer and the leaving flag by
// reference, and a test calls Tick itself through Shot. The done callback leaves its count and
// last result in doneCalls and doneShown.
class ZoomShowTest : public ::testing::Test {
 protected:
  ZoomShowTest() {
    table.resize(1024, 768);
    panel = new QWidget(&table);
    // A control created later lies above the panel until the zoom raises it.
    other = new QWidget(&table);
    table.show();
  }

  void Start() {
    zoom.Start(panel, plan, [this](bool shown) {
      ++doneCalls;
      doneShown = shown;
    });
  }
  // Lets the clock run to the timer's next shot and fires it.
  void Shot() {
    // A failed ASSERT here returns from Shot only; the calling test runs on.
    ASSERT_TRUE(timer.isActive());
    // The interval is read afresh at each shot, because an early tick shortens it to what is left
    // of the gap.
    clock.ms += timer.interval();
    zoom.Tick();
  }

  testing::FakeClock clock;
  QTimer timer;
  bool leaving = false;
  // Declared after clock and timer, which it is built from; members are initialised in this order.
  ZoomShow zoom{clock, timer, [this] { return leaving; }};
  QWidget table;
  QWidget *panel = nullptr;
  QWidget *other = nullptr;
  const ZoomPlan plan = PlanZoom(620, 400, 202, 184, 3, 230);
  int doneCalls = 0;
  // Empty until the first callback, so comparing it with false also proves that a callback came.
  std::optional<bool> doneShown;
};

TEST_F(ZoomShowTest, GrowsStepByStepOnTheTimerAndEndsShownAtFullSize) {
  // Shown first, so that the hidden panel after Start is the zoom's doing.
  panel->show();
  Start();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(panel->geometry(), RectOf(plan.start));
  // Qt keeps a raised widget last among its parent's children; without the raise that would be the
  // later created `other`.
  EXPECT_EQ(table.children().last(), panel) << "brought to the front";
  EXPECT_TRUE(zoom.Busy());
  EXPECT_EQ(timer.interval(), kZoomStepGapMs);
  for (int i = 0; i < kZoomSteps; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(zoom.Busy());
    Shot();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), RectOf(plan.steps[i]));
  }
  EXPECT_FALSE(zoom.Busy());
  EXPECT_FALSE(timer.isActive());
  EXPECT_EQ(panel->geometry(), QRect(202, 184, 620, 400));
  EXPECT_EQ(doneCalls, 1);
  EXPECT_EQ(doneShown, true);
}

TEST_F(ZoomShowTest, AnEarlyShotWaitsForTheRestOfTheGap) {
  Start();
  // 15 of the 20 ms have passed, so the tick makes no step and sets the timer to the remaining 5.
  clock.ms += 15;
  zoom.Tick();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(panel->geometry(), RectOf(plan.start));
  EXPECT_TRUE(timer.isActive());
  EXPECT_EQ(timer.interval(), 5);
  Shot();
  EXPECT_EQ(panel->geometry(), RectOf(plan.steps[0]));
}

TEST_F(ZoomShowTest, LeavingTheTableHidesThePanelAndEndsTheZoom) {
  for (int stepsBefore : {0, 4}) {
    SCOPED_TRACE(stepsBefore);
    doneCalls = 0;
    leaving = false;
    Start();
    for (int i = 0; i < stepsBefore; ++i) Shot();
    leaving = true;
    Shot();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(zoom.Busy());
    EXPECT_FALSE(timer.isActive());
    // The panel keeps the geometry of its last step: after four shots that is steps[3], and with
    // none it is the start frame.
    EXPECT_EQ(panel->geometry(), stepsBefore == 0 ? RectOf(plan.start) : RectOf(plan.steps[stepsBefore - 1]));
    EXPECT_EQ(doneCalls, 1);
    EXPECT_EQ(doneShown, false);
  }
}

TEST_F(ZoomShowTest, StopAndARestartEndTheRunningZoomHidden) {
  Start();
  Shot();
  zoom.Stop();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(zoom.Busy());
  EXPECT_EQ(doneShown, false);
  zoom.Stop();
  EXPECT_EQ(doneCalls, 1) << "a second stop reports nothing";

  // The other panel's zoom replaces a running one, which ends hidden.
  Start();
  Shot();
  // No callback is passed for this zoom, so the second report counted below comes from the
  // replaced one.
  zoom.Start(other, plan);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(doneCalls, 2);
  for (int i = 0; i < kZoomSteps; ++i) Shot();
  EXPECT_TRUE(other->isVisible());
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(other->geometry(), QRect(202, 184, 620, 400));
}

TEST_F(ZoomShowTest, APanelDeletedUnderTheZoomEndsItQuietly) {
  Start();
  Shot();
  // Deleting the child also takes it out of the table's children, so the table won't delete it
  // again.
  delete panel;
  panel = nullptr;
  Shot();
  EXPECT_FALSE(zoom.Busy());
  EXPECT_FALSE(timer.isActive());
  EXPECT_EQ(doneShown, false);
}

}  // namespace
}  // namespace mj
