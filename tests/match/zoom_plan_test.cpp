#include "match/zoom_plan.h"

#include <gtest/gtest.h>

#include <vector>

namespace mj {
namespace {

struct PlanCase {
  const char *what;
  double left, top, x0, y0;  // final point and start point; the panel is 620 x 400
  std::vector<ZoomFrame> frames;  // the start, then steps 0 to 9
};

// The panels open centred on the table (1024 x 768 at full scale, 800 x 600
// on small screens) from the match strip (3, 230 times the scale) or the
// rank strip below it (36 pixels and 5 times the scale lower).
const std::vector<PlanCase> kPlans = {
    {"match strip, full scale", 202, 184, 3, 230,
     {{3, 230, 62, 40}, {23, 225, 62, 40}, {43, 221, 124, 80}, {63, 216, 186, 120}, {83, 212, 248, 160},
      {103, 207, 310, 200}, {122, 202, 372, 240}, {142, 198, 434, 280}, {162, 193, 496, 320}, {182, 189, 558, 360},
      {202, 184, 620, 400}}},
    {"rank strip, full scale", 202, 184, 3, 271,
     {{3, 271, 62, 40}, {23, 262, 62, 40}, {43, 254, 124, 80}, {63, 245, 186, 120}, {83, 236, 248, 160},
      {103, 228, 310, 200}, {122, 219, 372, 240}, {142, 210, 434, 280}, {162, 201, 496, 320}, {182, 193, 558, 360},
      {202, 184, 620, 400}}},
    {"match strip, small scale", 90, 100, 2.34375, 179.6875,
     {{2, 180, 62, 40}, {11, 172, 62, 40}, {20, 164, 124, 80}, {29, 156, 186, 120}, {37, 148, 248, 160},
      {46, 140, 310, 200}, {55, 132, 372, 240}, {64, 124, 434, 280}, {72, 116, 496, 320}, {81, 108, 558, 360},
      {90, 100, 620, 400}}},
    {"rank strip, small scale", 90, 100, 2.34375, 219.59375,
     {{2, 220, 62, 40}, {11, 208, 62, 40}, {20, 196, 124, 80}, {29, 184, 186, 120}, {37, 172, 248, 160},
      {46, 160, 310, 200}, {55, 148, 372, 240}, {64, 136, 434, 280}, {72, 124, 496, 320}, {81, 112, 558, 360},
      {90, 100, 620, 400}}},
    // Up and to the left: -5 and -50 a step, at (50, 100) after the tenth.
    {"from (100, 600) to (50, 100)", 50, 100, 100, 600,
     {{100, 600, 62, 40}, {95, 550, 62, 40}, {90, 500, 124, 80}, {85, 450, 186, 120}, {80, 400, 248, 160},
      {75, 350, 310, 200}, {70, 300, 372, 240}, {65, 250, 434, 280}, {60, 200, 496, 320}, {55, 150, 558, 360},
      {50, 100, 620, 400}}},
};

TEST(PlanZoom, TenStepsFromATenthAtTheStripToFullSizeAtTheCentre) {
  for (const PlanCase &c : kPlans) {
    SCOPED_TRACE(c.what);
    const ZoomPlan plan = PlanZoom(620, 400, c.left, c.top, c.x0, c.y0);
    ASSERT_EQ(c.frames.size(), 1u + kZoomSteps);
    EXPECT_EQ(plan.start, c.frames[0]);
    for (int i = 0; i < kZoomSteps; ++i) EXPECT_EQ(plan.steps[i], c.frames[i + 1]) << "step " << i;
  }
}

TEST(ZoomRun, StepsComeAtLeast20MsApart) {
  ZoomRun run;
  run.Start(1000);
  EXPECT_TRUE(run.Busy());
  struct Poll {
    std::int64_t at;
    ZoomRun::Action action;
    int step;
  };
  // A late poll does not bring the next step closer: the gap counts from the
  // step actually made.
  const Poll kPolls[] = {
      {1000, ZoomRun::Action::Wait, -1}, {1019, ZoomRun::Action::Wait, -1}, {1020, ZoomRun::Action::Step, 0},
      {1039, ZoomRun::Action::Wait, -1}, {1055, ZoomRun::Action::Step, 1}, {1074, ZoomRun::Action::Wait, -1},
      {1075, ZoomRun::Action::Step, 2},
  };
  for (const Poll &p : kPolls) {
    const ZoomRun::Next next = run.Poll(p.at, false);
    EXPECT_EQ(next.action, p.action) << "at " << p.at;
    EXPECT_EQ(next.step, p.step) << "at " << p.at;
  }
  EXPECT_EQ(run.MsUntilNext(1075), 20);
  EXPECT_EQ(run.MsUntilNext(1090), 5);
  EXPECT_EQ(run.MsUntilNext(1200), 0);
  std::int64_t now = 1075;
  for (int step = 3; step < kZoomSteps; ++step) {
    EXPECT_TRUE(run.Busy()) << "before step " << step;
    now += kZoomStepGapMs;
    EXPECT_EQ(run.Poll(now, false).step, step);
  }
  EXPECT_FALSE(run.Busy());
  EXPECT_EQ(run.StepsDone(), kZoomSteps);
  EXPECT_EQ(run.Poll(now + 100, false).action, ZoomRun::Action::Wait);
}

TEST(ZoomRun, AStopEndsTheZoomHiddenBeforeAnyDueStep) {
  struct Case {
    const char *what;
    int stepsBefore;     // steps made before the stop is seen
    std::int64_t stopAt;  // ms after the last step (or the start)
  };
  const Case kCases[] = {
      {"already set at the start", 0, 0},
      {"during the first wait", 0, 10},
      {"when a step is due", 3, 20},
      {"before the last step", 9, 25},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.what);
    ZoomRun run;
    run.Start(0);
    std::int64_t now = 0;
    for (int i = 0; i < c.stepsBefore; ++i) {
      now += kZoomStepGapMs;
      ASSERT_EQ(run.Poll(now, false).action, ZoomRun::Action::Step);
    }
    EXPECT_EQ(run.Poll(now + c.stopAt, true).action, ZoomRun::Action::Hide);
    EXPECT_FALSE(run.Busy());
    EXPECT_EQ(run.StepsDone(), c.stepsBefore);
    EXPECT_EQ(run.Poll(now + 100, false).action, ZoomRun::Action::Wait);
  }
}

}  // namespace
}  // namespace mj
