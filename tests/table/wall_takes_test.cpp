/*
 * Checks how tiles leave the ring of 108 wall positions, from the front, from the tail and as a
 * whole stack for a kong. WallPresent marks what is left, while WallFront and WallBack point to
 * the next tile at either end. A stack is an even position and the odd one after it. Each take
 * clears its marks and moves a pointer that stood there on to a tile still present, so holes left
 * by kongs are passed later without any extra record.
 */
#include "table/wall_takes.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace mj {
namespace {

// All tiles are present at first, so a case lists only its holes.
TableState Wall(int front, int back) {
  TableState t;
  t.WallPresent.fill(1);
  t.WallFront = static_cast<std::int16_t>(front);
  t.WallBack = static_cast<std::int16_t>(back);
  return t;
}

void Take(TableState &t, std::initializer_list<int> positions) {
  for (int p : positions) t.WallPresent[static_cast<std::size_t>(p)] = 0;
}

TEST(WallTakesTest, FrontTakes) {
  struct Case {
    const char *name;
    int front;
    std::initializer_list<int> taken;
    int took, frontAfter;
  };
  // The pointer moves to the next present position upwards, modulo 108: from 106 with 107, 0 and 1
  // gone it comes to rest on 2.
  const Case cases[] = {
      {"plain", 10, {}, 10, 11},
      {"wraps at 107", 107, {}, 107, 0},
      {"passes a kong hole", 9, {10, 11}, 9, 12},
      {"passes a hole across the wrap", 106, {107, 0, 1}, 106, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TableState t = Wall(c.front, 50);
    Take(t, c.taken);
    EXPECT_EQ(TakeFront(t), c.took);
    EXPECT_EQ(t.WallFront, c.frontAfter);
    EXPECT_EQ(t.WallPresent[static_cast<std::size_t>(c.took)], 0);
  }
}

// An even tail steps up one to its stack partner; an odd tail goes back three, to the even tile of
// the stack before: 18, 19, 16, 17, 14.
TEST(WallTakesTest, TailTakesEvenThenOddStackByStackBackwards) {
  TableState t = Wall(20, 18);
  std::vector<int> took;
  std::vector<int> backs;
  for (int i = 0; i < 5; ++i) {
    took.push_back(TakeTail(t));
    backs.push_back(t.WallBack);
  }
  EXPECT_EQ(took, (std::vector<int>{18, 19, 16, 17, 14}));
  EXPECT_EQ(backs, (std::vector<int>{19, 16, 17, 14, 15}));
}

TEST(WallTakesTest, TailTakeCases) {
  struct Case {
    const char *name;
    int front, back;
    std::initializer_list<int> taken;
    int took, backAfter, frontAfter;
  };
  // From 1 the step of three gives -2, which wraps to 106. From 17 it gives 14, whose stack is
  // gone, so the tail goes on to 12. When both pointers stand on 18, the tail's take must push the
  // front to 19 as well, or the front would point at a hole.
  const Case cases[] = {
      {"odd wraps below 0", 50, 1, {}, 1, 106, 50},
      {"odd passes an emptied stack", 50, 17, {14, 15}, 17, 12, 50},
      {"even tail under the front moves the front", 18, 18, {}, 18, 19, 19},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TableState t = Wall(c.front, c.back);
    Take(t, c.taken);
    EXPECT_EQ(TakeTail(t), c.took);
    EXPECT_EQ(t.WallBack, c.backAfter);
    EXPECT_EQ(t.WallFront, c.frontAfter);
  }
}

TEST(WallTakesTest, KongDrawPositions) {
  struct Case {
    const char *name;
    int back, dice;
    std::initializer_list<int> taken;
    int position;
  };
  // The die counts stacks from the tail's own, so the start is back - 2 * (die - 1): 40 with die 3
  // gives 36, and 2 with die 3 gives -2, which wraps to 106. A stack that has lost its even tile
  // does not serve, even if the odd one is left.
  const Case cases[] = {
      {"die 1 on an even tail takes the tail stack", 40, 1, {}, 40},
      {"die 3 counts three stacks back", 40, 3, {}, 36},
      {"wraps below 0", 2, 3, {}, 106},
      {"odd tail after one replacement draw", 41, 1, {40}, 38},
      {"taken stacks are passed", 40, 2, {38, 36, 37}, 34},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TableState t = Wall(10, c.back);
    t.DiceVal = static_cast<std::int16_t>(c.dice);
    Take(t, c.taken);
    EXPECT_EQ(KongDrawPosition(t), c.position);
  }
}

TEST(WallTakesTest, KongTakeMovesAPointerThatStoodOnIt) {
  // The tail stack itself: the tail steps to p + 1, finds it taken and goes
  // back three.
  TableState t = Wall(10, 40);
  // Only the low byte of a tile is kept, so 0x123 is stored as 0x23.
  TakeKong(t, 40, 0x123, 0x45);
  EXPECT_EQ(t.WallBack, 38);
  EXPECT_EQ(t.WallFront, 10);
  EXPECT_EQ(t.WallBreak, (std::array<std::int16_t, 2>{40, 41}));
  EXPECT_EQ(t.GangDrawTiles, (std::array<std::int16_t, 2>{0x23, 0x45}));
  EXPECT_EQ(t.WallPresent[40] + t.WallPresent[41], 0);

  // A stack at the front: the front passes it.
  TableState f = Wall(40, 90);
  TakeKong(f, 40, 0x21, 0x22);
  EXPECT_EQ(f.WallFront, 42);
  EXPECT_EQ(f.WallBack, 90);

  // Elsewhere: a hole that a later front take passes.
  TableState h = Wall(9, 90);
  TakeKong(h, 10, 0x21, 0x22);
  EXPECT_EQ(h.WallFront, 9);
  EXPECT_EQ(TakeFront(h), 9);
  EXPECT_EQ(h.WallFront, 12);
}

TEST(WallTakesTest, AnEmptyWallGivesNothing) {
  TableState t = Wall(30, 31);
  t.WallPresent.fill(0);
  EXPECT_EQ(TakeFront(t), -1);
  EXPECT_EQ(TakeTail(t), -1);
  EXPECT_EQ(KongDrawPosition(t), -1);
  EXPECT_EQ(t.WallFront, 30);
  EXPECT_EQ(t.WallBack, 31);

  // The last tile: taken, then the front comes round to it and stops.
  TableState last = Wall(30, 31);
  last.WallPresent.fill(0);
  last.WallPresent[30] = 1;
  EXPECT_EQ(TakeFront(last), 30);
  EXPECT_EQ(last.WallFront, 30);
  EXPECT_EQ(TakeFront(last), -1);
}

}  // namespace
}  // namespace mj
