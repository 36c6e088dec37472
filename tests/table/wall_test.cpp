/*
 * Checks the geometry and bookkeeping of a new wall: which positions belong to which side, where
 * each picture lies, how the pictures overlap, and in what steps the wall appears. The sides run 0
 * bottom, 1 left, 2 top, 3 right, and the own seat decides which pair has 14 stacks and which 13.
 * StackShift expresses that choice, and the side lookups, the plan and the animation all have to
 * agree on it. Positions need the scale and the tile sizes set first, which StateAt does.
 */
#include "table/wall.h"

#include "support/z_order.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>

namespace mj {
namespace {

// The scale has to be set before SetTileSizes, which derives TileW and TileH from it.
TableState StateAt(double scale) {
  TableState t;
  t.scale = Scale{scale, scale};
  SetTileSizes(t);
  return t;
}

// A later place in the list means nearer the front. An image that is not in the list gives
// order.size(), which would pass for the frontmost.
int IndexIn(const std::vector<int> &order, int image) {
  return static_cast<int>(std::find(order.begin(), order.end(), image) - order.begin());
}

// A shift of 2 moves the starts of the left and right sides from 28 and 82 to 26 and 80, while the
// top stays at 54. Either way the sides add up to 54 stacks: 14 + 13 + 14 + 13 or 13 + 14 + 13 +
// 14.
TEST(WallTest, SideLengthsDependOnTheOwnSeat) {
  struct Case {
    std::uint8_t seat;
    int shift;
    int stacks[4];
    int first[4];
  };
  const Case cases[] = {
      {1, 0, {14, 13, 14, 13}, {0, 28, 54, 82}}, {4, 0, {14, 13, 14, 13}, {0, 28, 54, 82}},
      {2, 2, {13, 14, 13, 14}, {0, 26, 54, 80}}, {8, 2, {13, 14, 13, 14}, {0, 26, 54, 80}},
      {0, 2, {13, 14, 13, 14}, {0, 26, 54, 80}},  // no seat yet
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(int{c.seat});
    const int sh = StackShift(c.seat);
    EXPECT_EQ(sh, c.shift);
    int next = 0;
    for (int side = 0; side < 4; ++side) {
      // Each side runs on from the one before for its stacks of two.
      EXPECT_EQ(WallSideFirst(side, sh), next);
      EXPECT_EQ(WallSideFirst(side, sh), c.first[side]);
      EXPECT_EQ(WallSideOf(c.first[side], sh), side);
      next = c.first[side] + 2 * c.stacks[side];
      // The last tile of a side must still belong to it, which catches a boundary that is off by
      // one stack.
      EXPECT_EQ(WallSideOf(next - 1, sh), side);
    }
    EXPECT_EQ(next, kWallTiles);
  }
}

TEST(WallTest, TileSizesAtBothScales) {
  const TableState full = StateAt(1.0);
  EXPECT_EQ(full.TileW, (std::array<std::int16_t, 4>{36, 48, 30, 48}));
  EXPECT_EQ(full.TileH, (std::array<std::int16_t, 4>{50, 35, 36, 35}));
  const TableState small = StateAt(0.78125);
  EXPECT_EQ(small.TileW, (std::array<std::int16_t, 4>{28, 38, 23, 38}));  // 37.5 rounds to even
  EXPECT_EQ(small.TileH, (std::array<std::int16_t, 4>{39, 27, 28, 27}));
}

// The same position can change sides with the seat, and its size has to follow. Position 26 is in
// the last bottom stack for seat 1, but starts the left side for seat 2 and so measures 48 by 35.
TEST(WallTest, BoundaryPicturesTakeTheirSidesSize) {
  const TableState t = StateAt(1.0);
  const WallPlan a = PlanWall(t, 1);
  EXPECT_EQ(a.rect[27].size(), QSizeF(36, 50));
  EXPECT_EQ(a.rect[81].size(), QSizeF(30, 36));
  const WallPlan b = PlanWall(t, 2);
  EXPECT_EQ(b.rect[26].size(), QSizeF(48, 35));
  EXPECT_EQ(b.rect[80].size(), QSizeF(48, 35));
}

// Bottom stacks step 36 to the left and top stacks 30 to the right, one tile width each. The
// slanted sides step by 4 across and 15 down or up: left stack 12 lies at 164 + 12 * 4 = 212 and
// 476 - 12 * 15 = 296.
TEST(WallTest, PositionsAtFullScale) {
  const TableState t = StateAt(1.0);
  const WallPlan w = PlanWall(t, 1);
  EXPECT_EQ(w.rect[0].topLeft(), QPointF(809, 476));
  EXPECT_EQ(w.rect[1].topLeft(), QPointF(809, 498));
  EXPECT_EQ(w.rect[26].topLeft(), QPointF(341, 476));
  EXPECT_EQ(w.rect[27].topLeft(), QPointF(341, 498));
  EXPECT_EQ(w.rect[28].topLeft(), QPointF(164, 476));
  EXPECT_EQ(w.rect[29].topLeft(), QPointF(164, 496));
  EXPECT_EQ(w.rect[52].topLeft(), QPointF(212, 296));
  EXPECT_EQ(w.rect[54].topLeft(), QPointF(236, 192));
  EXPECT_EQ(w.rect[55].topLeft(), QPointF(236, 208));
  EXPECT_EQ(w.rect[80].topLeft(), QPointF(236 + 13 * 30, 192));
  EXPECT_EQ(w.rect[82].topLeft(), QPointF(748, 192));
  EXPECT_EQ(w.rect[106].topLeft(), QPointF(796, 372));
  EXPECT_EQ(w.rect[107].topLeft(), QPointF(796, 392));

  // Seat 8 keeps the four starting points; only the number of stacks on each side differs.
  const WallPlan v = PlanWall(t, 8);
  EXPECT_EQ(v.rect[24].topLeft(), QPointF(809 - 12 * 36, 476));
  EXPECT_EQ(v.rect[26].topLeft(), QPointF(164, 476));
  EXPECT_EQ(v.rect[52].topLeft(), QPointF(164 + 13 * 4, 476 - 13 * 15));
  EXPECT_EQ(v.rect[78].topLeft(), QPointF(236 + 12 * 30, 192));
  EXPECT_EQ(v.rect[80].topLeft(), QPointF(748, 192));
  EXPECT_EQ(v.rect[106].topLeft(), QPointF(748 + 13 * 4, 192 + 13 * 15));
}

// Starting points, slants and stack offsets are scaled without rounding, as in 809 * 0.78125 =
// 632.03125. The step along the bottom and top is the rounded tile width, 28 and not 28.125, so
// neighbouring tiles meet without a gap or an overlap.
TEST(WallTest, PositionsAtSmallScaleStayUnrounded) {
  const TableState t = StateAt(0.78125);
  const WallPlan w = PlanWall(t, 1);
  EXPECT_EQ(w.rect[0], QRectF(632.03125, 371.875, 28, 39));
  EXPECT_EQ(w.rect[1].topLeft(), QPointF(632.03125, 371.875 + 22 * 0.78125));
  EXPECT_EQ(w.rect[2].topLeft(), QPointF(632.03125 - 28, 371.875));
  EXPECT_EQ(w.rect[30].topLeft(), QPointF(128.125 + 3.125, 371.875 - 11.71875));
  EXPECT_EQ(w.rect[56].topLeft(), QPointF(184.375 + 23, 150));
}

TEST(WallTest, EveryStackHasItsLowerTileBelowTheUpper) {
  for (const std::uint8_t seat : {std::uint8_t{1}, std::uint8_t{2}}) {
    for (const double scale : {1.0, 0.78125}) {
      const TableState t = StateAt(scale);
      const WallPlan w = PlanWall(t, seat);
      // Offsets at full scale by side, in the order bottom, left, top, right. The even position of
      // a stack is the upper tile.
      const double lowerBy[4] = {22, 20, 16, 20};
      for (int k = 0; k < 54; ++k) {
        const QRectF &up = w.rect[static_cast<std::size_t>(2 * k)];
        const QRectF &low = w.rect[static_cast<std::size_t>(2 * k + 1)];
        const int side = WallSideOf(2 * k, w.stackShift);
        EXPECT_EQ(low.left(), up.left());
        EXPECT_DOUBLE_EQ(low.top() - up.top(), lowerBy[side] * scale) << k;
      }
    }
  }
}

TEST(WallTest, StackingOrder) {
  for (const std::uint8_t seat : {std::uint8_t{1}, std::uint8_t{8}}) {
    SCOPED_TRACE(int{seat});
    const WallPlan w = PlanWall(StateAt(1.0), seat);
    const int sh = w.stackShift;
    std::vector<int> order(kWallTiles);
    std::iota(order.begin(), order.end(), 0);
    // The plan gives its stacking as a list of moves, so it is played on the pictures in plain
    // number order and only the final order is judged.
    test::ApplyZOps(order, w.order);
    // Each upper tile lies in front of its lower tile.
    for (int k = 0; k < 54; ++k) {
      EXPECT_GT(IndexIn(order, 2 * k), IndexIn(order, 2 * k + 1)) << "stack " << k;
    }
    // The left side's stacks nearer the bottom in front of those above;
    // the right side's lower stacks in front of those above them.
    for (int a = 28 - sh; a + 2 <= 52; a += 2) {
      EXPECT_GT(IndexIn(order, a), IndexIn(order, a + 2)) << a;
    }
    for (int b = 82 - sh; b + 2 <= 106; b += 2) {
      EXPECT_LT(IndexIn(order, b), IndexIn(order, b + 2)) << b;
    }
    // The top side's first two lower tiles end up behind everything.
    EXPECT_EQ(IndexIn(order, 57), 0);
    EXPECT_EQ(IndexIn(order, 55), 1);
  }
}

// Unlike the wall positions, these are rounded to whole pixels: 50 * 0.78125 = 39.06 becomes 39,
// and 358 * 0.78125 = 279.69 becomes 280.
TEST(WallTest, SeatOriginsAtBothScales) {
  const WallPlan full = PlanWall(StateAt(1.0), 1);
  EXPECT_EQ(full.origins[0], (SeatRows{50, 574, 358, 438, 358, 438}));
  EXPECT_EQ(full.origins[1], (SeatRows{150, 170, 287, 238, 287, 238}));
  EXPECT_EQ(full.origins[2], (SeatRows{820, 120, 635, 238, 635, 238}));
  EXPECT_EQ(full.origins[3], (SeatRows{945, 530, 758, 438, 758, 438}));
  const WallPlan small = PlanWall(StateAt(0.78125), 1);
  EXPECT_EQ(small.origins[0], (SeatRows{39, 448, 280, 342, 280, 342}));
  EXPECT_EQ(small.origins[2], (SeatRows{641, 94, 496, 186, 496, 186}));
}

// Every field first gets a value that differs from its reset value, so one that the reset forgets
// shows up. The empty value is not the same for all: WallBreak, GangDrawTiles, TailCount and
// BirdSeat go to -1, but BirdTiles goes to 0.
TEST(WallTest, ResetRoundState) {
  TableState t;
  t.WallPresent.fill(0);
  t.WallFront = 12;
  t.WallBack = 10;
  t.DrawCount = 4;
  t.DiceVal = 7;
  t.WallBreak = {3, 4};
  t.GangDrawTiles = {0x23, 0x24};
  t.TailTakeCount = 3;
  t.TailCount = 35;
  t.BirdTiles = {5, 6};
  t.DrawMark.fill(1);
  t.HasOpeningWin = 1;
  t.OpeningWinFlag2 = 1;
  t.BirdSeat = {2, 3};
  t.PropLeaving = 1;
  t.PropRoundOn = 2;
  t.ChestPhase = 1;
  t.PropRoundGuard = 1;
  ResetWallRoundState(t);
  for (auto v : t.WallPresent) EXPECT_EQ(v, 1);
  EXPECT_EQ(t.WallFront, 12);  // the pointers belong to the round start
  EXPECT_EQ(t.WallBack, 10);
  EXPECT_EQ(t.DrawCount, 0);
  EXPECT_EQ(t.DiceVal, 0);
  EXPECT_EQ(t.WallBreak, (std::array<std::int16_t, 2>{-1, -1}));
  EXPECT_EQ(t.GangDrawTiles, (std::array<std::int16_t, 2>{-1, -1}));
  EXPECT_EQ(t.TailTakeCount, 0);
  EXPECT_EQ(t.TailCount, -1);  // no face-up tile on the new wall's tail
  EXPECT_EQ(t.BirdTiles, (std::array<std::int16_t, 2>{0, 0}));
  EXPECT_EQ(t.DrawMark, (std::array<std::uint8_t, 4>{}));
  EXPECT_EQ(t.HasOpeningWin, 0);
  EXPECT_EQ(t.OpeningWinFlag2, 0);
  EXPECT_EQ(t.BirdSeat, (std::array<std::int16_t, 2>{-1, -1}));
  EXPECT_EQ(t.PropLeaving, 0);
  EXPECT_EQ(t.PropRoundOn, 0);
  EXPECT_EQ(t.ChestPhase, 0);
  EXPECT_EQ(t.PropRoundGuard, 0);
}

// Step 0 shows pictures that have no source. After it come the steps for the bottom and top, then
// those for the left and right. Seat 1 has 14 stacks at the bottom and top, so 13 follow the
// first, and 13 at the sides, so 12 follow: 26 steps with step 0.
TEST(WallAnimationTest, StepsShowEveryPictureOnceFromItsSidesFirstStack) {
  struct Case {
    std::uint8_t seat;
    int bottomTopSteps;
    int leftRightSteps;
  };
  for (const Case c : {Case{1, 13, 12}, Case{4, 13, 12}, Case{2, 12, 13}, Case{8, 12, 13}}) {
    SCOPED_TRACE(int{c.seat});
    const int sh = StackShift(c.seat);
    const auto steps = PlanWallAnimation(c.seat);
    ASSERT_EQ(static_cast<int>(steps.size()), 1 + c.bottomTopSteps + c.leftRightSteps);
    // A multiset, so that a position shown twice is counted twice and fails the check at the end.
    std::multiset<int> shown;
    for (std::size_t n = 0; n < steps.size(); ++n) {
      for (const WallShow &s : steps[n].shows) {
        shown.insert(s.position);
        if (n == 0) {
          EXPECT_EQ(s.source, -1);
          continue;
        }
        // Upper from upper, lower from lower, on the same side.
        EXPECT_EQ(s.position % 2, s.source % 2);
        EXPECT_EQ(WallSideOf(s.position, sh), WallSideOf(s.source, sh));
        // The distance from the side's start is 0 for an upper source and 1 for a lower one, which
        // pins the source to the side's first stack.
        EXPECT_EQ(s.source - WallSideFirst(WallSideOf(s.source, sh), sh), s.source % 2);
        const bool bottomOrTop = WallSideOf(s.position, sh) % 2 == 0;
        EXPECT_EQ(bottomOrTop, static_cast<int>(n) <= c.bottomTopSteps) << n;
      }
    }
    ASSERT_EQ(shown.size(), 108u);
    for (int p = 0; p < 108; ++p) EXPECT_EQ(shown.count(p), 1u) << p;
  }
}

// The arrays are cleared over their full length, not just up to the old counts of 4 and 2, so no
// stale entry is left behind.
TEST(WallAnimationTest, ClearsTheClaimAndEndTileLists) {
  TableState t;
  t.StackImgA.fill(3);
  t.StackImgB.fill(5);
  t.StackImgC.fill(2);
  t.StackCount = 4;
  t.EndTiles.fill(9);
  t.EndTileSlot.fill(7);
  t.EndTileCount = 2;
  ClearWallAnimationLists(t);
  EXPECT_EQ(t.StackCount, 0);
  EXPECT_EQ(t.EndTileCount, 0);
  EXPECT_EQ(t.StackImgA, (std::array<std::int16_t, 16>{}));
  EXPECT_EQ(t.StackImgB, (std::array<std::int16_t, 16>{}));
  EXPECT_EQ(t.StackImgC, (std::array<std::uint8_t, 16>{}));
  EXPECT_EQ(t.EndTiles, (std::array<std::int16_t, 5>{}));
  EXPECT_EQ(t.EndTileSlot, (std::array<std::int16_t, 5>{}));
}

}  // namespace
}  // namespace mj
