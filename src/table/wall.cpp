/*
 * Plans the wall's layout and build animation as plain data and resets the wall's part of the
 * table state. PlanWall returns rectangles and stacking steps, PlanWallAnimation returns copy
 * steps, and neither touches the table, so the caller applies them in order. Both derive the side
 * boundaries from the same stack shift. SetTileSizes has to run before PlanWall at the same scale,
 * because PlanWall reads the stored sizes. Positions go in pairs: even is a stack's upper tile,
 * odd its lower.
 */
#include "table/wall.h"

#include "table/table_math.h"

#include <algorithm>

namespace mj {

namespace {
constexpr double kDesignW[4] = {36, 48, 30, 48};
constexpr double kDesignH[4] = {50, 35, 36, 35};
// Lower tile below the upper one, per side (design pixels).
constexpr double kLowerBy[4] = {22, 20, 16, 20};
// Seat origins: hand row x0, y0 and discard row x1, y1 (design pixels).
constexpr double kOrigin[4][4] = {{50, 574, 358, 438}, {150, 170, 287, 238}, {820, 120, 635, 238}, {945, 530, 758, 438}};
}  // namespace

// The shift counts tiles, so 2 is one stack. At 0 the bottom and top hold 14 stacks and the left
// and right 13; at 2 it is the other way round.
int StackShift(std::uint8_t ownSeat) { return (ownSeat == 1 || ownSeat == 4) ? 0 : 2; }

int WallSideFirst(int side, int stackShift) {
  switch (side) {
    case 0: return 0;
    case 1: return 28 - stackShift;
    case 2: return 54;
    default: return 82 - stackShift;
  }
}

int WallSideOf(int position, int stackShift) {
  for (int side = 3; side > 0; --side) {
    // Starts are tested from the highest down, so the first match is the holder: at shift 2,
    // position 53 fails 80 and 54, passes 26 and gives side 1. Out-of-range positions are not
    // rejected; 108 gives 3 and -1 gives 0.
    if (position >= WallSideFirst(side, stackShift)) return side;
  }
  return 0;
}

int OwnRowTop(double scaleY) { return static_cast<int>(tablemath::RoundHalfEven(kOrigin[0][1] * scaleY)); }

void SetTileSizes(TableState &t) {
  for (std::size_t s = 0; s < 4; ++s) {
    t.TileW[s] = static_cast<std::int16_t>(tablemath::RoundHalfEven(kDesignW[s] * t.scale.x));
    t.TileH[s] = static_cast<std::int16_t>(tablemath::RoundHalfEven(kDesignH[s] * t.scale.y));
  }
}

WallPlan PlanWall(const TableState &t, std::uint8_t ownSeat) {
  const double X = t.scale.x;
  const double Y = t.scale.y;
  WallPlan w;
  const int sh = StackShift(ownSeat);
  w.stackShift = sh;
  auto &r = w.rect;
  auto at = [&r](int p) -> QRectF & { return r[static_cast<std::size_t>(p)]; };
  w.order.reserve(2 * kWallTiles);  // about one step a tile
  auto front = [&w](int p) { w.order.push_back({p, true}); };
  auto back = [&w](int p) { w.order.push_back({p, false}); };

  // Sizes: each picture takes the size of the side that holds it.
  for (int p = 0; p < kWallTiles; ++p) {
    // Sizes must be set before any placing, because the bottom and top rows step by the previous
    // picture's width.
    const auto s = static_cast<std::size_t>(WallSideOf(p, sh));
    at(p).setSize(QSizeF(t.TileW[s], t.TileH[s]));
  }
  auto place = [&](int p, double left, double top) { at(p).moveTo(left, top); };
  auto placeLower = [&](int lower, int upper, int side) {
    place(lower, at(upper).left(), at(upper).top() + kLowerBy[side] * Y);
  };

  // The first stack of each side.
  place(0, 809 * X, 476 * Y);
  placeLower(1, 0, 0);
  place(28 - sh, 164 * X, 476 * Y);
  placeLower(29 - sh, 28 - sh, 1);
  place(54, 236 * X, 192 * Y);
  placeLower(55, 54, 2);
  place(82 - sh, 748 * X, 192 * Y);
  front(82 - sh);
  placeLower(83 - sh, 82 - sh, 3);

  // Bottom side leftwards, top side rightwards.
  for (int i = 1; i <= 13 - sh / 2; ++i) {
    const int b = 2 * i;
    place(b, at(b - 2).left() - at(b - 2).width(), at(b - 2).top());
    placeLower(b + 1, b, 0);
    front(b);
    back(b + 1);
    const int u = 54 + 2 * i;
    place(u, at(u - 2).left() + at(u - 2).width(), at(u - 2).top());
    placeLower(u + 1, u, 2);
    front(u);
    back(u + 1);
  }
  // Left side upwards, right side downwards.
  for (int i = 1; i <= 12 + sh / 2; ++i) {
    const int a = 28 + 2 * i - sh;
    const int b = 82 + 2 * i - sh;
    // Stacks step only 15 design pixels while these tiles are 35 high, so neighbours overlap and
    // the stacking order decides what is seen.
    place(a, at(a - 2).left() + 4 * X, at(a - 2).top() - 15 * Y);
    placeLower(a + 1, a, 1);
    place(b, at(b - 2).left() + 4 * X, at(b - 2).top() + 15 * Y);
    placeLower(b + 1, b, 3);
    front(b + 1);
    front(b);
  }
  // The left side's stacks nearer the bottom in front of those above them.
  front(0);
  front(2);
  // Covers 53 down to 26 at either shift. At shift 0 the left side starts at 28, so the last pass
  // raises the bottom side's final stack, 26 and 27.
  for (int i = 0; i <= 13; ++i) {
    front(53 - 2 * i);
    front(52 - 2 * i);
  }
  // These come last because each back step goes behind all earlier ones: 57 ends up behind 55, and
  // both behind the rest of the top side.
  back(55);
  back(57);

  for (std::size_t p = 0; p < 4; ++p) {
    const auto x1 = static_cast<std::int16_t>(tablemath::RoundHalfEven(kOrigin[p][2] * X));
    const auto y1 = static_cast<std::int16_t>(tablemath::RoundHalfEven(kOrigin[p][3] * Y));
    w.origins[p] = SeatRows{static_cast<std::int16_t>(tablemath::RoundHalfEven(kOrigin[p][0] * X)),
                            static_cast<std::int16_t>(tablemath::RoundHalfEven(kOrigin[p][1] * Y)),
                            x1, y1, x1, y1};
  }
  return w;
}

void ResetWallTakes(TableState &t) {
  t.DrawCount = 0;
  // Empty is -1 here because 0 is a real wall position. WallFront and WallBack are left alone by
  // this reset.
  t.WallBreak.fill(-1);
  t.GangDrawTiles.fill(-1);
  t.TailTakeCount = 0;
  // The face-up tile a seat layout laid on the old wall's tail is one of
  // the new wall's tiles now.
  t.TailCount = -1;
  t.BirdSeat.fill(-1);
  t.BirdTiles.fill(0);
  t.WallPresent.fill(1);
  t.DrawMark.fill(0);
}

void ResetWallRoundState(TableState &t) {
  t.PropLeaving = 0;
  t.PropRoundOn = 0;
  t.ChestPhase = 0;
  t.PropRoundGuard = 0;
  t.DiceVal = 0;
  ResetWallTakes(t);
  t.HasOpeningWin = 0;
  t.OpeningWinFlag2 = 0;
}

std::vector<WallBuildStep> PlanWallAnimation(std::uint8_t ownSeat) {
  const int sh = StackShift(ownSeat);
  std::vector<WallBuildStep> steps;
  steps.push_back({{{1, -1}, {0, -1}, {29 - sh, -1}, {28 - sh, -1}, {55, -1}, {54, -1}, {82 - sh, -1}, {83 - sh, -1}}});
  // The bounds match PlanWall's. Either shift gives 26 steps that show each position once: 8
  // pictures in the first step, then 25 times 4.
  for (int i = 1; i <= 13 - sh / 2; ++i) {
    steps.push_back({{{2 * i + 1, 1}, {2 * i, 0}, {55 + 2 * i, 55}, {54 + 2 * i, 54}}});
  }
  for (int i = 1; i <= 12 + sh / 2; ++i) {
    steps.push_back({{{29 - sh + 2 * i, 29 - sh},
                      {28 - sh + 2 * i, 28 - sh},
                      {83 - sh + 2 * i, 83 - sh},
                      {82 - sh + 2 * i, 82 - sh}}});
  }
  return steps;
}

void ClearWallAnimationLists(TableState &t) {
  t.StackImgA.fill(0);
  t.StackImgB.fill(0);
  t.StackImgC.fill(0);
  t.StackCount = 0;
  t.EndTiles.fill(0);
  t.EndTileSlot.fill(0);
  t.EndTileCount = 0;
}

}  // namespace mj
